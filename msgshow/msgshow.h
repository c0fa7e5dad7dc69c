// The message display: a few fixed texts, drawn one at a time centred in a window of the host's.
//
// The room keeps one value, the length of the text it drew last (0 before the first drawing),
// for as long as the library stays loaded. The export VELMSGSHOW (velmsg.h) is its door.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace msgshow {

// Message ids with a text of their own; every other id draws the invalid-id text.
inline constexpr uint16_t kNoticeMessage = 0;
inline constexpr uint16_t kPositionMessage = 101;

// The text drawn for a message id.
std::string_view MessageText(uint16_t messageId);

// Draws the message's text on one line, centred in the window's client area, with the window
// context's own font, colours and background mode; keeps and gives its length. A handle that is
// not a window draws nothing, gives 0 and keeps the last length as it was.
uint16_t DrawMessage(plat::HWND window, uint16_t messageId);

// The length of the text drawn last; 0 before the first drawing.
uint16_t LastDrawnLength();

}  // namespace msgshow
