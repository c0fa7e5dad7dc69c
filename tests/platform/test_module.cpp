// A small module for the loader tests: keeps its instance handle and a call counter.
#include "platform/platform.h"

namespace {
plat::HINSTANCE gInstance = 0;
int gCalls = -1;
}  // namespace

VEL_EXPORT int LIBMAIN(plat::HINSTANCE instance) {
    gInstance = instance;
    gCalls = 0;
    return 0;
}

VEL_EXPORT int TESTMODINSTANCE() { return gInstance; }
VEL_EXPORT int TESTMODCOUNT() { return ++gCalls; }

VEL_EXPORT const plat::ModuleOrdinal VEL_ORDINALS[] = {{7, "TESTMODCOUNT"}, {9, "TESTMODINSTANCE"}, {0, nullptr}};
