// DOS paths on a Linux file system.
//
// `\` and `/` both separate directories. A drive letter ("C:") maps to a host directory named
// in WIN.INI, section [VelDrives], key = the letter ("C=/home/user/dosc"). Drive C with no
// key maps to "/"; any other drive with no key is DOS error 15 (invalid drive). A drive-relative
// path ("C:FOO") starts at the drive's directory. A path without a drive is taken from the
// current directory.
//
// Each component is used as it stands when it exists; otherwise the directory is searched for a
// name that matches without regard to case (the first in sorted order when several do), so that
// "KELP2.DBF", "kelp2.dbf" and "/HOME/USER/KELP\X.DBF" all find what is on disk. A final
// component that does not exist keeps the name as given, for a file about to be created.
#pragma once
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// The longest DOS path the platform takes, in bytes; a longer one is DOS error 3.
inline constexpr size_t kMaxDosPath = 1024;

struct ResolvedPath {
    std::string hostPath;  // the Linux path to use
    bool exists = false;   // whether the whole path names something on disk
    uint16_t dosError = 0; // 0 when the path is usable; else 3, 15, ... (nothing resolved)
};

// Resolves a DOS path. A path holding a NUL, longer than kMaxDosPath, or with a missing
// directory component gives DOS error 3; an unmapped drive 15. Sets the last errors on failure.
VELPLAT_API ResolvedPath ResolveDosPath(std::string_view dosPath);

// The host directory a drive letter (A to Z, either case) maps to; empty when unmapped.
VELPLAT_API std::string DriveDirectory(char letter);

}  // namespace plat
