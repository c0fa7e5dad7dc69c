// The failure codes of the object library dialogs themselves; the file operations' codes are
// listed with each operation.
#pragma once
#include <cstdint>

namespace objlib {

enum DialogCode : uint16_t {
    kCodeBoxNotPrepared = 0x3000,  // the main box cannot be made
    kCodeCreateFailed = 0x3020,    // creating the missing library at the start failed
    kCodeTypedItemText = 0x3021,   // the item typing found cannot be read
    kCodeSelectedItemText = 0x3022,  // the item the user selected has no text
    kCodeDoubleClick = 0x3023,     // a double-click without a selected item
    kCodePackListReset = 0x3024,   // the list cannot be emptied after a pack
    kCodeRenameNoName = 0x3090,    // the rename box starts without a name
    kCodeListSearch = 0x30a0,      // the list search fails
};

}  // namespace objlib
