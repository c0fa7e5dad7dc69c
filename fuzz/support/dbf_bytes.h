// The bytes of small dBASE III tables for the fuzz targets' fixed files: a 32-byte header and
// 32-byte field descriptors, little-endian, the rest zero.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace velfuzz {

// A field descriptor: name (up to 10 characters), type, width, decimals.
inline std::string FieldBytes(const char *name, char type, int width, int decimals = 0) {
    std::string d(32, '\0');
    d.replace(0, std::strlen(name), name);
    d[11] = type;
    d[16] = static_cast<char>(width);
    d[17] = static_cast<char>(decimals);
    return d;
}

// The table's first bytes: the header for `records` records of `recordLength` bytes, then the
// descriptors (each from FieldBytes) and the 0x0D that ends them.
inline std::string TableHead(uint32_t records, uint16_t recordLength, const std::string &descriptors) {
    std::string t(32, '\0');
    t[0] = 3;
    for (int i = 0; i < 4; ++i) t[4 + i] = static_cast<char>(records >> (8 * i));
    uint16_t headerLength = static_cast<uint16_t>(32 + descriptors.size() + 1);
    t[8] = static_cast<char>(headerLength & 0xFF);
    t[9] = static_cast<char>(headerLength >> 8);
    t[10] = static_cast<char>(recordLength & 0xFF);
    t[11] = static_cast<char>(recordLength >> 8);
    return t + descriptors + "\x0D";
}

}  // namespace velfuzz
