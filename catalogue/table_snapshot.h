// A small table held whole in memory before a change that the engine finishes (the icon table
// before its sort or pack), so that a change that cannot be finished puts the table back as it
// was instead of leaving it half changed.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

namespace catalogue {

// Writes `size` bytes to a new file with no name, which then takes `path` in one step: the name
// holds the earlier file or this one, whole. False on any failure (the DOS error left in the
// platform; a write that came short leaves none).
bool ReplaceWholeFile(const std::string &path, const void *data, size_t size);

class TableSnapshot {
public:
    // Reads the table whole; false after showing the DOS error with its path as caption.
    bool Take(plat::HWND window, const std::string &path);
    // Writes the bytes taken under a new file that then takes the table's name in one step, so
    // the name holds the changed table or the one taken, whole; false after showing the error.
    bool PutBack(plat::HWND window) const;

private:
    std::string path_;
    std::vector<char> bytes_;
};

}  // namespace catalogue
