// DOS directory services: attributes, find first and next, delete, rename, existence.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// DOS attribute bits.
enum DosAttribute : uint8_t {
    kAttrNormal = 0x00,
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// Reads a file's attributes. Read-only is the absence of every write bit; hidden, system and
// archive come from the extended attribute user.DOSATTRIB ("0x20" in ASCII hexadecimal, as Samba
// keeps it) where the file system has it, else they read as 0.
VELPLAT_API bool GetFileAttributes(std::string_view dosPath, uint8_t *attributes);
// Sets a file's attributes. Read-only clears every write bit; clearing it gives the owner write
// permission back (and group and others as the umask allows). Hidden, system and archive go to
// user.DOSATTRIB; where the file system cannot keep them, that part is quietly skipped.
VELPLAT_API bool SetFileAttributes(std::string_view dosPath, uint8_t attributes);

// True when the path names an existing file or directory (any attributes).
VELPLAT_API bool DosFileExists(std::string_view dosPath);

// Deletes a file. A read-only file or a directory gives DOS error 5, a missing file 2.
VELPLAT_API bool DeleteFile(std::string_view dosPath);
// Renames (moves) a file. The new name must not exist: renaming onto an existing name fails
// with DOS error 5 (C runtime 17) and changes nothing.
VELPLAT_API bool RenameFile(std::string_view fromDosPath, std::string_view toDosPath);

// Creates and removes directories.
VELPLAT_API bool MakeDirectory(std::string_view dosPath);
VELPLAT_API bool RemoveDirectory(std::string_view dosPath);

// One result of a directory search.
struct FindData {
    std::string name;       // the file's name as stored on disk
    uint8_t attributes = 0; // DOS attribute bits
    uint16_t dosTime = 0;   // last write, DOS packed time
    uint16_t dosDate = 0;   // last write, DOS packed date
    uint32_t size = 0;      // bytes (clamped at 4 GiB - 1)
    uint32_t searchId = 0;  // the platform's search; do not touch
};

// Finds the first entry of a directory matching a DOS wildcard ("C:\KELP\*.VOR"): `*` and `?`
// in the 8.3 sense (a `*` fills the rest of the name or of the extension; "*.*" matches every
// name), matched without regard to case. Names that are not 8.3 are matched by the same
// characters over the whole name. Normal, read-only and archive entries always qualify; hidden,
// system and directory entries only when their bit is in `attributeFilter`. Results come in the
// order of their names (byte by byte), whatever order the host's file system keeps. No match at
// all: false with DOS error 2;
// a directory that does not exist: 3.
VELPLAT_API bool FindFirstFile(std::string_view dosPattern, uint8_t attributeFilter, FindData *data);
// The next match of the search; false with DOS error 18 when there is none (the search ends).
VELPLAT_API bool FindNextFile(FindData *data);
// Ends a search early (a search that ran out is already closed).
VELPLAT_API void FindClose(FindData *data);

// The current directory as a DOS-style host path, and changing it.
VELPLAT_API std::string CurrentDirectory();
VELPLAT_API bool SetCurrentDirectory(std::string_view dosPath);

// True when `name` matches the DOS wildcard `pattern` under the rules of FindFirstFile.
VELPLAT_API bool MatchDosWildcard(std::string_view pattern, std::string_view name);

}  // namespace plat
