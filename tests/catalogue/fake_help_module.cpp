// A stand-in VELHELP.SYS for the help loader's tests: it shows nothing and remembers how it was
// called.
#include "platform/platform.h"

namespace {
int32_t gCalls = 0;
int32_t gLast[4] = {};
}  // namespace

// The entry in its fixed C form. A file value that does not fit 32 bits is kept as -1, so that a
// test sees a caller that left the upper half of it unset.
VEL_EXPORT int16_t VELHELP(uint16_t window, int16_t type, int16_t topic, intptr_t file) {
    ++gCalls;
    gLast[0] = window;
    gLast[1] = type;
    gLast[2] = topic;
    gLast[3] = file == static_cast<int32_t>(file) ? static_cast<int32_t>(file) : -1;
    return 1;
}

// The number of calls and the arguments of the last one.
VEL_EXPORT int32_t FAKEHELPCALLS(int32_t *last) {
    for (int i = 0; i < 4; ++i) last[i] = gLast[i];
    return gCalls;
}
