// The host's own main window: the owner of every dialog a call opens.
#pragma once
#include "platform/platform.h"

namespace velhost {

plat::HWND CreateHostWindow();

}  // namespace velhost
