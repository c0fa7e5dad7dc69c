// Reading and writing the library's records, shared by the file operations.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "objlib/lbx_format.h"
#include "objlib/library_dialog.h"
#include "objlib/library_files.h"
#include "platform/platform.h"
#include "platform/replace.h"

namespace objlib {

bool ReadExact(plat::HFILE file, void *buffer, uint32_t size);
bool WriteExact(plat::HFILE file, const void *buffer, uint32_t size);
bool SeekTo(plat::HFILE file, uint64_t offset);
// The file's length, found by seeking to its end; -1 when the seek fails.
int64_t SeekToEnd(plat::HFILE file);

// Reads the header at the file position; false for a short read and for a header whose
// counts cannot be true (more entries in use than slots).
bool ReadHeader(plat::HFILE file, LbxHeader *header);

// The name of an entry (at most 40 characters) and its list text: mark, then name.
std::string_view EntryName(const LbxEntry &entry);
std::string EntryText(const LbxEntry &entry);
// The sum of a name's bytes modulo 256.
uint8_t NameSum(std::string_view name);
// Stores a name (cut to 40 characters) and its sum.
void SetEntryName(LbxEntry *entry, std::string_view name);

enum class FindResult { Found, NotFound, ReadFailed };
// Reads entries 1 .. entryCount from the file position (just behind the header) and stops at
// the first whose sum and text equal those of `text`; `position` is then its 1-based number.
FindResult FindEntry(plat::HFILE file, const LbxHeader &header, std::string_view text,
                     uint32_t *position, LbxEntry *entry);

// Shows the error box and gives the Failed status.
LibStatus Fail(LibraryDialog &dialog, uint16_t code);

// Copies `length` bytes from the position of `from` to the position of `to` through a movable
// block; 0, or the code of the step that failed.
struct CopyCodes {
    uint16_t noMemory, lock, read, write;
};
uint16_t CopyBytes(plat::HFILE from, plat::HFILE to, uint64_t length, const CopyCodes &codes);

// A rewrite of the library (creation, growth, pack) goes into a new file that has no name while
// it is written, beside the library and held exclusively. PlaceRewrite flushes it and gives it
// the library's name in one step, over the old library (Replace) or where there is none (New):
// at every instant the name holds the old library or the complete new one. A rewrite closed
// before it is placed (a failure) or one whose program is killed leaves nothing behind. A
// read-only library is not replaced (false).
plat::HFILE CreateRewrite(const LibraryPaths &paths);
bool PlaceRewrite(plat::HFILE rewrite, const LibraryPaths &paths,
                  plat::Placement placement = plat::Placement::Replace);

}  // namespace objlib
