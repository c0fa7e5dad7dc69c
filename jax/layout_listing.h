// The field layout listing (.NLX): a text file that places each field of a table on a row and
// column of a form. Lines end with CR LF; the byte 0x1A follows the last line.
//
// Line 1 is the heading kListingHeading. Each further line is 55 characters (a reader ignores
// what follows position 54; positions not listed are blanks):
//
//   positions  heading  content
//   0-15       (name)   field name, blank-padded; at most 10 characters count
//   16         T        type letter
//   18-20      REP      repeat count; blank when written
//   22-23      DG       blank
//   25         F        blank
//   27-29      WID      width per row, three digits
//   32-33      DC       decimals of an N field, two digits; blank for other types
//   35-37      DEP      rows the field takes, 001 to 004
//   40-42      COL      column, three digits
//   44-46      ROW      row, three digits
//   48-50      FLG      flags, 000 when written
//   52-54      DBG      000 when written
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace jax {

inline constexpr char kListingHeading[] =
    ".NLX            T REP DG F WID  DC DEP  COL ROW FLG DBG COMMENTS";
inline constexpr size_t kListingLineWidth = 55;
// Flags of a listing line: 0x02 a field reference lines may name; 0x04 and 0x80 together a
// reference line, which adds no field.
inline constexpr uint8_t kFlagReferable = 0x02;
inline constexpr uint8_t kFlagReference = 0x84;

// Builds the line of one field for a form whose text is `textWidth` characters wide; a field
// wider than one row takes up to four rows. Gives the rows taken (DEP).
int BuildListingLine(const char *name, char type, uint8_t width, uint8_t decimals, int textWidth,
                     int column, int row, char out[kListingLineWidth]);

// One line of a listing as read.
struct ListingLine {
    std::string name;  // positions 0-9, trailing blanks removed
    char type = ' ';   // as written
    int repeat = 0;
    int width = 0;     // WID, times DEP when DEP is 2 or more
    std::string decimals;
    int row = 0;
    uint8_t flags = 0;
};

// Reads a line (without its line end). false when its type letter is not C, D or N in either
// case: such lines are not fields.
bool ParseListingLine(const char *line, size_t length, ListingLine *out);

}  // namespace jax
