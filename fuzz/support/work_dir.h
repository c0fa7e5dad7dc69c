// The working directory of a fuzz run: made once under /tmp, made the current directory with a
// WIN.INI of its own, and removed when the run ends (libFuzzer and the replay driver both end
// through exit, so a handler registered with atexit runs).
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace velfuzz {

// Gives the directory's path; the first call makes it.
inline const char *EnterWorkDir() {
    // Plain storage, not a std::string: the exit handler runs after static objects are gone.
    static char path[64] = {};
    if (path[0] != '\0') return path;
    std::strcpy(path, "/tmp/velfuzz-XXXXXX");
    if (mkdtemp(path) == nullptr || chdir(path) != 0) {
        std::perror("fuzz work directory");
        std::abort();
    }
    char winIni[96];
    std::snprintf(winIni, sizeof winIni, "%s/WIN.INI", path);
    setenv("VEL_WININI", winIni, 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(path, ec);
    });
    return path;
}

// Writes a fuzz input to a file as it stands; an empty input gives an empty file (and may come
// as a null pointer, which the C library must not be handed).
inline bool WriteInputFile(const char *path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace velfuzz
