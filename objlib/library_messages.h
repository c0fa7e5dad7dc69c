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

// The object library's help file (4) and its topics.
inline constexpr uint16_t kLibraryHelpFile = 4;
inline constexpr uint16_t kHelpContents = 0;
inline constexpr uint16_t kHelpRename = 1;

// Puts this library's captions and help file into the shared error box.
void UseLibraryErrorBox();

// Beeps and shows "ERROR CODE = " + the code in lower-case hexadecimal + "  Need Help?" with
// Yes and No (caption "Object Library Error") through the shared error box; Yes opens the
// library's help at its Contents.
void ShowLibraryError(LibraryDialog &dialog, uint16_t code);

// Opens `topic` of the library's help file through the shared help loader.
void ShowLibraryHelp(plat::HWND window, uint16_t topic);

// Beeps and shows a message of the table; for the two questions (1, 5) gives true for Yes.
bool ShowLibraryMessage(plat::HWND window, LibraryMessage number);

}  // namespace objlib
