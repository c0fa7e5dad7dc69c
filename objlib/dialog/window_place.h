// Placing the library's boxes: the main box in the middle of the screen, its own boxes over it,
// each kept on the screen.
#pragma once
#include "platform/platform.h"

namespace objlib {

void CentreOnScreen(plat::HWND window);
void CentreOver(plat::HWND window, plat::HWND over);

}  // namespace objlib
