// The names a font line is made of: typeface, style, stroke weight and symbol set.
#pragma once
#include <cstdint>

namespace macscan {

const char *TypefaceName(int16_t typeface);
const char *StyleName(uint8_t style);
const char *WeightName(int8_t strokeWeight);
// The symbol set whose PCL value is number * 32 + letter - 64; "Unknown" when none matches.
const char *SymbolSetName(uint8_t number, char letter);

}  // namespace macscan
