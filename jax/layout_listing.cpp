/*
 * Writes and reads the fixed-column text lines that describe a table's fields. Both directions
 * rely on the same column positions, so a column moved in one must move in the other.
 */
#include "jax/layout_listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace jax {

namespace {

void PutNumber(char *out, int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    std::memcpy(out, text, size_t(digits));
}

// The number in a column stretch: leading zeros and blanks skipped, then digits.
int ColumnNumber(const char *p, int length) {
    // Blanks and "000" both give 0, and "040" gives 40; the first other character ends the number.
    int i = 0;
    while (i < length && (p[i] == ' ' || p[i] == '0')) ++i;
    int value = 0;
    for (; i < length && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
    return value;
}

}  // namespace

int BuildListingLine(const char *name, char type, uint8_t width, uint8_t decimals, int textWidth,
                     int column, int row, char out[kListingLineWidth]) {
    std::memset(out, ' ', kListingLineWidth);
    std::memcpy(out, name, std::min<size_t>(std::strlen(name), 16));
    out[16] = type;
    int w = width;
    // A field wider than textWidth is spread over up to four rows. A width of 100 with a textWidth
    // of 40 gives depth 3 and, rounded up, 34 characters a row.
    int depth = w <= textWidth ? 1 : w <= 2 * textWidth ? 2 : w <= 3 * textWidth ? 3 : 4;
    PutNumber(out + 27, (w + depth - 1) / depth, 3);
    if (type == 'N') PutNumber(out + 32, decimals, 2);
    PutNumber(out + 35, depth, 3);
    PutNumber(out + 40, column, 3);
    PutNumber(out + 44, row, 3);
    std::memcpy(out + 48, "000", 3);
    std::memcpy(out + 52, "000", 3);
    return depth;
}

bool ParseListingLine(const char *line, size_t length, ListingLine *out) {
    char l[kListingLineWidth];
    std::memset(l, ' ', sizeof l);
    // Short lines are padded with blanks, so every fixed column below can be read.
    std::memcpy(l, line, std::min(length, sizeof l));
    char type = l[16];
    // strchr also finds the terminating NUL, hence the separate test for a zero type.
    if (std::strchr("CDNcdn", type) == nullptr || type == '\0') return false;
    size_t nameLength = 10;
    while (nameLength > 0 && l[nameLength - 1] == ' ') --nameLength;
    out->name.assign(l, nameLength);
    out->type = type;
    out->repeat = ColumnNumber(l + 18, 3);
    int depth = l[35] == '*' || l[36] == '*' || l[37] == '*' ? 1 : ColumnNumber(l + 35, 3);
    int wid = ColumnNumber(l + 27, 3);
    // The column holds the width of one row: 040 at depth 3 gives 120.
    out->width = depth >= 2 ? wid * depth : wid;
    out->decimals.assign(l + 32, 2);
    out->row = ColumnNumber(l + 44, 3);
    out->flags = static_cast<uint8_t>(ColumnNumber(l + 48, 3));
    return true;
}

}  // namespace jax
