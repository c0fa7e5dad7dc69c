// VELLIBS.SYS, the object library manager, as its callers see it.
//
// VELLIBSYS runs the object library dialog over the owner window. When the user opens or adds
// an object the result's low word is an open file (read and write) positioned at the object's
// data and its high word the mode: 0 an existing object was opened (the caller reads its data),
// 1 a new object was added (the caller writes its data there). The caller closes the file.
// Any other ending (cancelled, refused, failed) gives 0. The other arguments are not used.
//
// VELGETVERSION gives the version of the library files it reads and writes, 11.
#pragma once
#include <cstdint>

#include "platform/platform.h"

extern "C" {
VEL_EXPORT int32_t VELLIBSYS(uint16_t owner, int16_t unused1, int16_t unused2, intptr_t unused3);
VEL_EXPORT int32_t VELGETVERSION(void);

// The procedures of the main box, the rename box and the about box.
VEL_EXPORT int16_t VELLIBDLGPROC(plat::HWND box, uint16_t message, plat::WPARAM wParam,
                                 plat::LPARAM lParam);
VEL_EXPORT int16_t VELLIBRENAMEDLG(plat::HWND box, uint16_t message, plat::WPARAM wParam,
                                   plat::LPARAM lParam);
VEL_EXPORT int16_t VELLIBABOUTDLG(plat::HWND box, uint16_t message, plat::WPARAM wParam,
                                  plat::LPARAM lParam);
}

namespace objlib {

// The result of VELLIBSYS taken apart.
constexpr plat::HFILE ResultFile(int32_t result) { return plat::HFILE(uint32_t(result) & 0xFFFF); }
constexpr uint16_t ResultMode(int32_t result) { return uint16_t(uint32_t(result) >> 16); }

}  // namespace objlib
