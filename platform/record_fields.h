// Little-endian numbers and fixed-size text inside packed on-disk records: a record is read into
// its struct with a plain copy of its bytes, and each number is read and written through
// platform/endian.h, so the records mean the same on any host.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/endian.h"

namespace plat {

struct LeU16 {
    uint8_t bytes[2];
    uint16_t get() const { return plat::LoadU16(bytes); }
    void set(uint16_t v) { plat::StoreU16(bytes, v); }
};
struct LeI16 {
    uint8_t bytes[2];
    int16_t get() const { return plat::LoadI16(bytes); }
    void set(int16_t v) { plat::StoreI16(bytes, v); }
};
struct LeU32 {
    uint8_t bytes[4];
    uint32_t get() const { return plat::LoadU32(bytes); }
    void set(uint32_t v) { plat::StoreU32(bytes, v); }
};
static_assert(sizeof(LeU16) == 2 && sizeof(LeI16) == 2 && sizeof(LeU32) == 4);

// The text of a fixed-size string field: up to its NUL, and never past the field's last byte
// (a name that fills its whole field is cut there).
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    size_t n = 0;
    while (n + 1 < N && field[n] != '\0') ++n;
    return {field, n};
}

// Copies text into a fixed-size field, cut to N - 1 characters, the rest of the field zeros.
template <size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}

}  // namespace plat
