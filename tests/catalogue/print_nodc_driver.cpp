// A printer driver whose set-up is always confirmed but whose context can never be made: ENABLE
// refuses both the information and the device block.
#include <cstdint>

#include "platform/platform.h"

VEL_EXPORT int16_t ENABLE(void *, uint16_t, const char *, const char *, const void *) { return 0; }
VEL_EXPORT int16_t DISABLE(void *) { return 1; }
VEL_EXPORT int16_t CONTROL(void *, uint16_t, const void *, void *) { return -1; }
VEL_EXPORT int16_t DEVICEMODE(plat::HWND, plat::HINSTANCE, const char *, const char *) { return 1; }
