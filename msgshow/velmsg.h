// VELMSG.SYS, for its callers: the one export, by name or by ordinal 1.
//
//   VELMSGSHOW(window, query, messageId, ignored) -> characters of the text
//     query 0:     the text of messageId is drawn centred in the window; its length is kept and
//                  given back
//     query not 0: nothing is drawn; gives the length kept by the last drawing (0 before it)
//
//   message 0    the library's notice (one line)
//   message 101  "At X = 1.0000, Y = 1.0000"
//   any other    "Invalid Message ID"
#pragma once
#include <cstdint>

#include "platform/api.h"

inline constexpr uint16_t kVelMsgShowOrdinal = 1;
using VelMsgShowProc = uint16_t (*)(plat::HWND window, uint16_t query, uint16_t messageId, int32_t ignored);

VEL_EXPORT uint16_t VELMSGSHOW(plat::HWND window, uint16_t query, uint16_t messageId, int32_t ignored);
