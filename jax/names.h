// Name and number words of a command line: default extensions, upper case, numeric words.
//
// Every word of the word buffer is followed by at least six spare zero bytes, so that a default
// extension of up to four characters (".DBF") can be appended in place.
#pragma once
#include <cstdint>
#include <string_view>

namespace jax {

// Converts a to z to A to Z in place; no other character changes.
void Upper(char *word);

// Upper-cases the word; with a "." in it the two characters after the first "." must be "DB"
// (DBF, DB3, a bare DB), else 17; without one ".DBF" is appended. Gives 0 or the code. The dot
// is looked for in the last path component only (after the last '\', '/' or ':').
int16_t DefaultTableName(char *word);
// The same for an index: the three characters after the first "." must be "NDX", else 18;
// without a "." ".NDX" is appended.
int16_t DefaultIndexName(char *word);
// The same for a given three-letter extension and the code to give when it differs.
int16_t DefaultExtension(char *word, std::string_view extension, int16_t code);

// Reads a word as a signed decimal number: leading blanks, an optional sign, then digits up to
// the first other character; no digits read as 0. Only the first 31 characters take part (the
// working copy is 32 bytes). A number beyond the type's range gives the range's end, so that a
// forty-digit record number is "beyond the last record" rather than some record it wraps to.
int32_t ReadLong(const char *word);
int16_t ReadInt(const char *word);

}  // namespace jax
