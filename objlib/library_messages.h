// The object library's error box and message table.
#pragma once
#include <cstdint>

#include "objlib/library_dialog.h"

namespace objlib {

enum LibraryMessage : uint16_t {
    kMsgBadVersion = 0,
    kMsgAlreadyExists = 1,
    kMsgAlreadyReplaced = 2,
    kMsgNameTaken = 3,
    kMsgNoNewName = 4,
    kMsgCreateLibrary = 5,
    kLibraryMessageCount = 6,
};

const char *LibraryMessageText(uint16_t number);

// Beeps and shows "ERROR CODE = " + the code in lower-case hexadecimal + "  Need Help?" with
// Yes and No (caption "Object Library Error"); Yes opens the library's help at its Contents.
void ShowLibraryError(LibraryDialog &dialog, uint16_t code);

// Beeps and shows a message of the table; for the two questions (1, 5) gives true for Yes.
bool ShowLibraryMessage(plat::HWND window, LibraryMessage number);

}  // namespace objlib
