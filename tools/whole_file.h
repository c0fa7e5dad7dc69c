// Reading a whole host file, for the command-line tools.
#pragma once
#include <fstream>
#include <string>

namespace veltools {

// The bytes of a host file; false when it cannot be opened or read. A folder opens as a stream
// but fails at its first read: istream::read turns that into badbit, where an iterator over the
// stream's buffer would throw it out of the program.
inline bool ReadWholeFile(const std::string &path, std::string *bytes) {
    bytes->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes->append(chunk, static_cast<size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace veltools
