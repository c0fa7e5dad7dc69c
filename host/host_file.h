// Reading a whole host file: the form file velhost stores into, a file a script checks.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace velhost {

// The bytes of a host file; false when it cannot be opened or read. A folder opens as a stream
// but fails at its first read: istream::read turns that into badbit, where an iterator over the
// stream's buffer would throw it out of the program.
inline bool ReadHostFile(const std::string &path, std::vector<uint8_t> *bytes) {
    bytes->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes->insert(bytes->end(), chunk, chunk + in.gcount());
    return !in.bad();
}

}  // namespace velhost
