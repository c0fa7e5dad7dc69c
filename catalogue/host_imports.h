// The host's services the catalogue imports by ordinal from the module VELHOST.
//
// ImageServiceBlock, registered with ordinal 52 when the main window starts (182 bytes), all
// zero except:
//   0    2    0xABCD
//   100  22   the words 0xFFFF, 0, 0, 0xFFFF, 0x00FF, 0x00FF, 0, 0x8080, 0x0080, 0xC0C0, 0x00C0
//   134  1    bit 3 set
//   180  2    0xCDEF
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace catalogue {

inline constexpr size_t kImageServiceBlockSize = 182;

// Loads VELHOST for the life of the main window (0 when it is not there: then nothing is drawn).
plat::HINSTANCE LoadHost();
void FreeHost(plat::HINSTANCE host);
// Ordinal 52: the result is not used.
void HostImageService(plat::HINSTANCE host, uint16_t flag, uint16_t code, uint16_t value, const void *pointer);
// Ordinal 90: draws a picture file into the box; false when nothing was drawn.
bool HostDrawPicture(plat::HINSTANCE host, plat::HWND box, plat::HDC dc, const char *path, const int16_t place[4]);
// The block of ordinal 52's first call.
const uint8_t *ImageServiceBlock();

}  // namespace catalogue
