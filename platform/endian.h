// Little-endian loads and stores: every file format of the system is least-significant byte
// first, whatever the host. All format code reads and writes multi-byte numbers through these.
// On a little-endian host each is a single unaligned load or store.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace plat {

// Fixed at compile time, so each function below keeps just one of its two branches.
inline constexpr bool kLittleHost = std::endian::native == std::endian::little;

// The caller guarantees two readable bytes at p, at any alignment: memcpy avoids the misaligned
// access a pointer cast could make. Bytes 34 12 give 0x1234 on either kind of host.
inline uint16_t LoadU16(const void *p) {
    if constexpr (kLittleHost) {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    const auto *b = static_cast<const uint8_t *>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t LoadU32(const void *p) {
    if constexpr (kLittleHost) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    const auto *b = static_cast<const uint8_t *>(p);
    // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
// The cast keeps the bit pattern, so bytes FE FF load as 0xFFFE and become -2.
inline int16_t LoadI16(const void *p) { return static_cast<int16_t>(LoadU16(p)); }
inline int32_t LoadI32(const void *p) { return static_cast<int32_t>(LoadU32(p)); }
inline double LoadF64(const void *p) {
    if constexpr (kLittleHost) {
        double d;
        std::memcpy(&d, p, sizeof d);
        return d;
    }
    const auto *b = static_cast<const uint8_t *>(p);
    uint64_t bits = 0;
    // Starts at the most significant byte, b[7], so that each shift makes room for the next lower
    // one and b[0] ends in the low eight bits.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void StoreU16(void *p, uint16_t v) {
    if constexpr (kLittleHost) {
        std::memcpy(p, &v, sizeof v);
        return;
    }
    auto *b = static_cast<uint8_t *>(p);
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}
inline void StoreU32(void *p, uint32_t v) {
    if constexpr (kLittleHost) {
        std::memcpy(p, &v, sizeof v);
        return;
    }
    auto *b = static_cast<uint8_t *>(p);
    // The lowest byte goes first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}
inline void StoreI16(void *p, int16_t v) { StoreU16(p, static_cast<uint16_t>(v)); }
inline void StoreI32(void *p, int32_t v) { StoreU32(p, static_cast<uint32_t>(v)); }
inline void StoreF64(void *p, double d) {
    if constexpr (kLittleHost) {
        std::memcpy(p, &d, sizeof d);
        return;
    }
    uint64_t bits;
    // The bits are copied, not converted, so NaNs, infinities and negative zero keep their exact
    // pattern.
    std::memcpy(&bits, &d, sizeof bits);
    auto *b = static_cast<uint8_t *>(p);
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (8 * i));
}

}  // namespace plat
