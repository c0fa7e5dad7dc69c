// A stand-in VELHELP.SYS for the help loader's tests: it shows nothing and remembers how it was
// called.
#include "platform/platform.h"

namespace {
int32_t gCalls = 0;
int32_t gLast[4] = {};
}  // namespace

VEL_EXPORT int16_t VELHELP(plat::HWND window, uint16_t type, uint16_t topic, int32_t file) {
    ++gCalls;
    gLast[0] = window;
    gLast[1] = type;
    gLast[2] = topic;
    gLast[3] = file;
    return 1;
}

// The number of calls and the arguments of the last one.
VEL_EXPORT int32_t FAKEHELPCALLS(int32_t *last) {
    for (int i = 0; i < 4; ++i) last[i] = gLast[i];
    return gCalls;
}
