// The request the catalogue hands its host's file dialog (ordinal 48 of VELHOST) to choose a
// category picture: the catalogue fills it, the host's dialog reads it and writes the chosen path
// back. 32 bytes on the original; each far pointer widened to 8 bytes moves what follows it by 4:
//
//   offset size field
//   0      2    zero
//   2      2    sixteen         always 16
//   4      8    reserved        zero
//   12     8    title           the dialog's caption
//   20     8    fileName        130 bytes: the current path on entry, the chosen one on return
//   28     8    filter          "*.TIF,*.BMP,*.PCX": the patterns listed
//   36     8    fileNameAgain   the same buffer
//   44     8    hook            called first with every message of the dialog; nonzero: handled
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/ui/dialogs.h"

namespace catalogue {

#pragma pack(push, 1)
struct IconFileRequest {
    uint16_t zero;
    uint16_t sixteen;
    uint8_t reserved[8];
    const char *title;
    char *fileName;
    const char *filter;
    char *fileNameAgain;
    plat::DLGPROC hook;
};
#pragma pack(pop)
static_assert(sizeof(IconFileRequest) == 52);
static_assert(offsetof(IconFileRequest, sixteen) == 2);
static_assert(offsetof(IconFileRequest, reserved) == 4);
static_assert(offsetof(IconFileRequest, title) == 12);
static_assert(offsetof(IconFileRequest, fileName) == 20);
static_assert(offsetof(IconFileRequest, filter) == 28);
static_assert(offsetof(IconFileRequest, fileNameAgain) == 36);
static_assert(offsetof(IconFileRequest, hook) == 44);

inline constexpr uint16_t kIconFileDialogOrdinal = 48;
inline constexpr size_t kIconFileNameBuffer = 130;
// The hook first gets command 700; the dialog's Help button is 204.
inline constexpr uint16_t kIconDialogStarts = 700, kIconDialogHelp = 204;

}  // namespace catalogue
