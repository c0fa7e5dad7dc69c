// A module that asks the help loader for help, so that the loader searches this module's own
// directory first.
#include "catalogue/errorbox/errorbox.h"

VEL_EXPORT int16_t CALLSHOWHELP(plat::HWND window) { return errorbox::ShowHelp(window, 0, 5, 3); }
