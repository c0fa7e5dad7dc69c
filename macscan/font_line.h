// The font line of a report: typeface, style, weight, size and symbol set of one selection.
#pragma once
#include <cstddef>

#include "macscan/macro_state.h"

namespace macscan {

// Formats `font` into `buffer` (of `size` bytes, at least kFontLineChars + 1) and cuts it to
// kFontLineChars characters, the most a font record stores. When no symbol set letter has been
// selected the letter is a NUL, so the line ends right after the symbol set number.
void FormatFontLine(const FontState &font, char *buffer, size_t size);

}  // namespace macscan
