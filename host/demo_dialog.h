// The platform's own demonstration: one dialog with every kind of control, a menu and a message
// box, so that a person can see the toolkit work.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace velhost {

// Runs the demo modally over `owner`; gives its end code (1 OK, 2 Cancel, -1 when it cannot run).
int16_t RunDemoDialog(plat::HWND owner);

}  // namespace velhost
