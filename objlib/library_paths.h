// Where the object library lives: the library directory of WIN.INI and the files in it.
#pragma once
#include <string>

namespace objlib {

inline constexpr const char *kLibraryFileName = "VelUser.lbx";
inline constexpr const char *kConfigFileName = "VelLib.cnf";

// A rewrite of the library needs no name of its own: it is written without one and then takes
// the library's (lbx_io.h).
struct LibraryPaths {
    std::string libraryPath;
};

// The library directory: key "Path3" of section "ArdVel" in WIN.INI with a backslash appended
// when it is not empty; empty means the current directory.
std::string LibraryDirectory();

// The paths, built afresh from the bare names (the entry point does this on every call).
LibraryPaths BuildLibraryPaths();

// Whether "VelLib.cnf" exists in the current directory; while it does the dialog shows no
// objects.
bool LibraryConfigPresent();

}  // namespace objlib
