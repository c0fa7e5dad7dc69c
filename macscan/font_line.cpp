#include "macscan/font_line.h"

#include <cstdio>

#include "macscan/names.h"
#include "macscan/work_area.h"

namespace macscan {

void FormatFontLine(const FontState &font, char *buffer, size_t size) {
    // An absurd height ("ESC ( s 99999...9 V") formats wider than a record holds; the line
    // buffer takes what fits and the record keeps its first kFontLineChars characters.
    std::snprintf(buffer, size, "%-16s%-10s%-10s%6.2fpt  %d%c (%s)", TypefaceName(font.typeface),
                  StyleName(font.style), WeightName(font.strokeWeight),
                  static_cast<double>(font.height), font.symbolSetNumber, font.symbolSetLetter,
                  SymbolSetName(font.symbolSetNumber, font.symbolSetLetter));
    if (size > kFontLineChars) buffer[kFontLineChars] = '\0';
}

}  // namespace macscan
