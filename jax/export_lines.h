// The lines EXPORT writes for one live record, in the text formats SDF, delimited (ABDL with a
// blank between values, ACDL and ASC with a comma) and merge (MRG, a WordPerfect secondary merge
// file). Each builder writes into a caller's buffer of at least the capacity its companion gives
// and returns the number of bytes.
//
// Value forms:
//   format      N field                    D field                    other fields
//   SDF         as stored                  as stored (YYYYMMDD)       as stored
//   delimited   leading blanks dropped     trimmed, in double quotes  trimmed, in double quotes
//   MRG         leading blanks dropped     trimmed, as MM/DD/YYYY     trimmed
// Double quotes inside values are written as they stand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jax {

// One field of a record as the exports and imports see it.
struct RecordField {
    char type = 'C';
    uint8_t width = 0;
    uint8_t decimals = 0;
    uint16_t offset = 0;  // in the record; the deletion mark is 0
};

// The 76 bytes that open a merge file: the signature FF 57 50 43, where the document text
// begins (76), the product and file type, and a small index block.
inline constexpr size_t kMergeHeaderSize = 76;
extern const uint8_t kMergeHeader[kMergeHeaderSize];

inline constexpr uint8_t kMergeEndField = 0x12;
inline constexpr uint8_t kMergeEndRecord = 0x05;
inline constexpr uint8_t kEndOfText = 0x1A;

// SDF: the recordLength - 1 bytes after the deletion mark, then CR LF.
size_t SdfLineCapacity(uint16_t recordLength);
size_t BuildSdfLine(const uint8_t *record, uint16_t recordLength, uint8_t *out);

// Delimited: the values in the forms above, `separator` between them, then CR LF.
size_t DelimitedLineCapacity(const std::vector<RecordField> &fields);
size_t BuildDelimitedLine(const uint8_t *record, const std::vector<RecordField> &fields,
                          char separator, uint8_t *out);

// Merge: every value followed by 0x12 LF except the last, then 0x05 LF.
size_t MergeLineCapacity(const std::vector<RecordField> &fields);
size_t BuildMergeLine(const uint8_t *record, const std::vector<RecordField> &fields, uint8_t *out);

}  // namespace jax
