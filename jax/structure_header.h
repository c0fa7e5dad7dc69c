// The structure header an import file may carry before its data (IMPORT with the + mark): the
// fields of the records that follow, so that IMPORT can create the table or match its fields by
// name.
//
// Text formats (SDF, ABDL, ACDL, ASC), lines ended by CR LF:
//   any text holding {
//   NAME , TYPE , WIDTH              one line per C or D field
//   NAME , N , WIDTH , DECIMALS      one line per N field
//   } and anything up to the line end
// Blanks (spaces and tabs) may stand before NAME and around the commas. NAME ends at a blank or
// a comma; WIDTH at a blank, a comma or the line end; DECIMALS is one character; the rest of an
// entry's line is ignored.
//
// Merge files: the same entries in the document text, separated by 0x12 instead of line ends,
// only spaces as blanks: { 0x12 entry 0x12 entry ... } 0x05. After each 0x12 and 0x05 a merge
// function code (0xD4 ... 0xD4 and one byte) and a LF are skipped when present.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jax {

// One entry as written; the import checks the name and the definition before using it.
struct StructureEntry {
    std::string name;
    char type = 0;         // upper-cased
    std::string width;     // the width as written
    std::string decimals;  // "0" for C and D entries
};

// The most entries a structure header may give (one more is code 140).
inline constexpr size_t kMaxStructureEntries = 128;

// Parses the text form at the start of data[0, n). On success *consumed is the number of bytes
// up to and including the line end of the } line. Codes: 81 no { in the first line, 83 a line
// ends while blanks are skipped, 84 a comma missing, 85 an entry or the } line not ended by CR,
// 140 more than 128 entries.
int16_t ParseTextStructureHeader(const uint8_t *data, size_t n, std::vector<StructureEntry> *entries,
                                 size_t *consumed);

// Parses the merge form, searching data[0, min(n, 512)) for the {. *consumed is the number of
// bytes up to the data after the 0x05 that ends the header. Codes: 81 no { before the first
// 0x05, 82 a 0x05 where 0x12 or } is expected, 83 the bytes end while blanks are skipped (or
// anywhere inside the header), 84 a comma missing, 104 no 0x05 after }, 140 more than 128
// entries.
int16_t ParseMergeStructureHeader(const uint8_t *data, size_t n, std::vector<StructureEntry> *entries,
                                  size_t *consumed);

// After a 0x12 or 0x05: skips a merge function code (0xD4, everything up to and including the
// next 0xD4, and one more byte) when one follows, then a LF when one follows. Gives the new
// position, at most n.
size_t SkipMergeFunctionCode(const uint8_t *data, size_t n, size_t pos);

}  // namespace jax
