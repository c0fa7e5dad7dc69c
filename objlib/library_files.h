// The file operations of the object library. Each opens the library itself and closes it again,
// except Open and Add, which hand the open file back positioned at the object's data. Every
// failure has shown the error box with its code before the operation returns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "objlib/lbx_format.h"
#include "objlib/library_dialog.h"
#include "objlib/library_paths.h"
#include "platform/platform.h"

namespace objlib {

enum class LibResult {
    Ok,
    Failed,    // the error box (or message 0) has been shown
    Refused,   // a refusal by message; the dialog stays open
    Declined,  // the user answered No; nothing changed
};

struct LibStatus {
    LibResult result = LibResult::Ok;
    uint16_t code = 0;  // the failure code shown, for Failed
    bool ok() const { return result == LibResult::Ok; }
};

// Writes a new empty library (asking message 1 first when one exists), then empties the list
// and the name box, sets the caption, shows 0 in both counters and disables Pack.
LibStatus CreateLibrary(LibraryDialog &dialog, const LibraryPaths &paths);

// Fills the list from the directory, restores the last selection, and shows the counters.
LibStatus ListObjects(LibraryDialog &dialog, const LibraryPaths &paths);

// Positions the library at the data of the selected list item, left open in `file`; records
// the selection and the marked count in the header.
LibStatus OpenObject(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *file);

// Appends an entry named by the name box (cut to 40 characters) and leaves the library open
// in `file` at its end, where the caller writes the object's data.
LibStatus AddObject(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *file);

// Makes sure the directory has a free slot, growing it as AddObject would (with its codes), so
// that a command made of several steps can do the one that needs new room first.
LibStatus ReserveSlot(LibraryDialog &dialog, const LibraryPaths &paths);

// Rewrites the library with 8 more directory slots (992 at most) through a new file that takes
// the library's name in one step. `library` is the library open for reading and writing with
// `header` read; on success it is the new library, open, with its header read. On failure the
// library is as it was (or, when only reading the new header failed, the complete new one), and
// nothing else is left beside it.
LibStatus GrowDirectory(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *library,
                        LbxHeader *header);

enum class MarkAction : int { Delete = 0, Undelete = 1, Replace = 2, Rename = 3 };

// Changes the entry of the selected list item in place and updates the list and the count.
// Replace of an object replaced before gives Refused after message 2.
LibStatus MarkObject(LibraryDialog &dialog, const LibraryPaths &paths, MarkAction action,
                     std::string_view newName = {});

// The name a replaced object's old copy keeps: "~" + its name, cut to 40 characters.
std::string ReplacedName(std::string_view name);
// Whether the list holds the old copy of the object `name` already (marked, or restored by
// Undelete): Replace refuses such an object.
ListSearch FindReplacedCopy(LibraryDialog &dialog, std::string_view name);

// Records "no selection" and the dialog's marked count in the header (Cancel and Exit).
LibStatus SaveSelection(LibraryDialog &dialog, const LibraryPaths &paths);

// Rewrites the library without the entries marked for deletion and their data, through a new
// file that takes the library's name in one step: at every instant, a crash included, the
// library is either as it was or the complete packed one, and nothing else is left beside it.
// A directory that would keep more than 992 entries is refused before anything is written.
LibStatus PackLibrary(LibraryDialog &dialog, const LibraryPaths &paths);

}  // namespace objlib
