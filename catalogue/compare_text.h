// Comparing category and file names as the catalogue does: character by character after the
// system's ANSI upper-case conversion.
#pragma once
#include <cstddef>
#include <cstdint>

namespace catalogue {

// The ANSI upper case of one character (Latin-1: a-z and the accented small letters).
inline unsigned char AnsiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 32);
    return c;
}

// Two NUL-terminated texts: 0 equal, 1 when a is greater or b ends first, -1 otherwise.
int CompareNoCase(const char *a, const char *b);
// The same over exactly n stored characters (blank-padded fields, no NUL needed).
bool EqualNoCase(const char *a, const char *b, size_t n);

}  // namespace catalogue
