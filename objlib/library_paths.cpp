/*
 * The configured directory is read anew on each call and put before the library's name; the
 * configuration file is looked for without it.
 */
#include "objlib/library_paths.h"

#include "platform/platform.h"

namespace objlib {

std::string LibraryDirectory() {
    char buffer[80];
    int n = plat::GetProfileString("ArdVel", "Path3", "", buffer, sizeof buffer);
    std::string directory(buffer, n > 0 ? size_t(n) : 0);
    // A lone backslash would turn the current directory into the root.
    if (!directory.empty()) directory += '\\';
    return directory;
}

LibraryPaths BuildLibraryPaths() {
    std::string directory = LibraryDirectory();
    return {directory + kLibraryFileName};
}

bool LibraryConfigPresent() { return plat::DosFileExists(kConfigFileName); }

}  // namespace objlib
