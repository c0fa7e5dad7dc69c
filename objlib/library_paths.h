// Where the object library lives: the library directory of WIN.INI and the files in it.
#pragma once
#include <string>

namespace objlib {

inline constexpr const char *kLibraryFileName = "VelUser.lbx";
inline constexpr const char *kTempFileName = "VelTemp.lbx";
// Holds the old library for the moment in which the new one takes its place.
inline constexpr const char *kBackupFileName = "VelUser.bak";
inline constexpr const char *kConfigFileName = "VelLib.cnf";

struct LibraryPaths {
    std::string libraryPath;
    std::string tempPath;
    std::string backupPath;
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
