// VELHOST: the host application's services that the forms catalogue imports by ordinal.
//
//   48  VELHOSTFILEDIALOG (owner, instance, 0, IconFileRequest *): a file-open dialog; nonzero when
//       the user chose a file, whose whole path is then in the request's file name buffer
//   52  VELHOSTIMAGES (flag, code, value, pointer or value): image service registration; accepted
//       (gives 1) and written to the transcript as "host images FLAG CODE VALUE POINTER"
//   80  VELHOSTMESSAGE (window, number, title, flags, 32-bit 0): a message by number. It gives 0,
//       so that the caller shows its own box, unless WIN.INI says [VelHost] HostMessages=1: then
//       it shows the host's own message box for the number (flags 16: the stop icon) and gives 1
//   90  VELHOSTDRAWPICTURE (box, dc, 768, 20, path, int16_t x/y/width/height[4]): draws a picture
//       file (.BMP, .PCX, .TIF and the other kinds SDL2_image reads) scaled into the rectangle;
//       nonzero when drawn
//
// The module is the file "VELHOST" beside velhost; a library loads it with LoadModule("VELHOST").
#pragma once
#include <cstddef>
#include <cstdint>

#include "catalogue/icon_file_request.h"
#include "platform/platform.h"

namespace velhost {

// The request of the file dialog is the catalogue's (catalogue/icon_file_request.h).
using IconFileRequest = catalogue::IconFileRequest;

inline constexpr size_t kFileNameBuffer = catalogue::kIconFileNameBuffer;
// The longest path the dialog hands back: the catalogue keeps it in a field of 128 characters.
inline constexpr size_t kLongestChosenPath = 128;
// The file dialog's controls; its Help button and the command the hook first gets are the
// catalogue's.
inline constexpr uint16_t kFileNameEdit = 1152, kFileList = 1120, kDirectoryList = 1121, kDirectoryText = 1088,
                          kFilterText = 1089, kFileHelp = catalogue::kIconDialogHelp,
                          kFileDialogStart = catalogue::kIconDialogStarts;

// The WIN.INI switch of ordinal 80.
inline constexpr const char *kHostSection = "VelHost", *kHostMessagesKey = "HostMessages";
// The first message number of the table engine's codes (number = code + 23000).
inline constexpr uint16_t kEngineMessageBase = 23000;

}  // namespace velhost

VEL_EXPORT int16_t VELHOSTFILEDIALOG(plat::HWND owner, plat::HINSTANCE instance, uint16_t zero,
                                     velhost::IconFileRequest *request);
VEL_EXPORT int16_t VELHOSTIMAGES(uint16_t flag, uint16_t code, uint16_t value, const void *pointerOrValue);
VEL_EXPORT int16_t VELHOSTMESSAGE(plat::HWND window, uint16_t number, uint16_t title, uint16_t flags, int32_t zero);
VEL_EXPORT int16_t VELHOSTDRAWPICTURE(plat::HWND box, plat::HDC dc, uint16_t kind, uint16_t quality,
                                      const char *path, const int16_t *place);
