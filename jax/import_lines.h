// Reading one record of an import file into a record buffer, and copying one field's value
// between two record layouts.
//
// Every reader takes the bytes from the current position of the source (at most 4000 for the
// delimited and merge forms), fills the fields of `fields` in order into `record` (which the
// caller has filled with blanks), and tells how many bytes the record took, so that the source
// can be positioned at the next one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jax/export_lines.h"

namespace jax {

// The most bytes one delimited or merge record may take.
inline constexpr size_t kMaxImportLine = 4000;

struct ImportStep {
    bool end = false;     // the source ended (no bytes, or a first byte 0x1A): no record
    size_t consumed = 0;  // bytes taken by the record, its line end included
};

// A delimited line: `separator` is ' ' (ABDL) or ',' (ACDL, ASC); at most `fieldLimit` fields
// are filled. Codes: 86 a date of the wrong length, 100 a C or D value without its quotes, 102
// no CR in the bytes (84 with the comma, 101 with the blank, when the line was abandoned after a
// value).
int16_t ReadDelimitedRecord(const uint8_t *data, size_t n, const std::vector<RecordField> &fields,
                            size_t fieldLimit, char separator, uint8_t *record, ImportStep *step);

// A merge record: values end at 0x12, the record at 0x05. Codes: 86 a date value that is not
// MM/DD/YYYY, 102 no 0x05 in the bytes.
int16_t ReadMergeRecord(const uint8_t *data, size_t n, const std::vector<RecordField> &fields,
                        uint8_t *record, ImportStep *step);

// An SDF line of `lineLength` characters and CR LF, read as lineLength + 2 bytes, of which `n`
// arrived; `atEnd` tells that the source ended there. A last line without its line end is
// padded with blanks. Codes: 78 the line is not ended by CR at its length.
int16_t ReadSdfLine(const uint8_t *data, size_t n, bool atEnd, size_t lineLength, uint8_t *record,
                    ImportStep *step);

// Copies a field's value between records, over the smaller of the two widths: from an N field
// the last characters into the last places of the target (right-aligned, digits as they stand);
// from C, D, L and M fields the first characters into the first places; other types copy
// nothing. The target field is expected to be blank already.
void CopyFieldValue(const uint8_t *source, const RecordField &from, uint8_t *target,
                    const RecordField &to);

}  // namespace jax
