// A stand-in VELHOST for the error box's tests: ordinal 80 answers as the test sets it and
// remembers how it was called; the DOS error texts are its string table.
#include "catalogue/errorbox/errorbox.h"

namespace {
int16_t gAnswer = 0;
int32_t gCalls = 0;
int32_t gLast[5] = {};
}  // namespace

VEL_EXPORT int16_t FAKEHOSTMESSAGE(plat::HWND window, uint16_t number, uint16_t title, uint16_t flags, int32_t zero) {
    ++gCalls;
    gLast[0] = window;
    gLast[1] = number;
    gLast[2] = title;
    gLast[3] = flags;
    gLast[4] = zero;
    return gAnswer;
}

VEL_EXPORT void FAKEHOSTANSWER(int16_t answer) { gAnswer = answer; }

VEL_EXPORT int32_t FAKEHOSTCALLS(int32_t *last) {
    for (int i = 0; i < 5; ++i) last[i] = gLast[i];
    return gCalls;
}

extern "C" {
VEL_EXPORT const plat::ModuleOrdinal VEL_ORDINALS[] = {{80, "FAKEHOSTMESSAGE"}, {0, nullptr}};
VEL_EXPORT const plat::StringResource VEL_STRINGS[] = {VEL_DOS_ERROR_STRINGS, {0, nullptr}};
}
