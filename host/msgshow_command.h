// velhost msgshow ID: the message display as a person sees it. The host window shows message ID
// drawn by VELMSG.SYS (drawn again whenever the window is painted) until it is closed or Esc is
// pressed; the transcript gets "msgshow ID -> LENGTH".
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace velhost {

// A message id as typed: 0 to 65535 in decimal or 0x hexadecimal.
bool ParseMessageId(const char *text, uint16_t *id);

// Draws the message into `host` and runs the host's loop until the user closes it (or, headless,
// until no more input can come). Gives the length VELMSGSHOW gave, or -1 when VELMSG.SYS cannot
// be loaded or lacks its export (said on standard error).
int RunMessageShow(plat::HWND host, uint16_t id);

}  // namespace velhost
