/*
 * Turns the bytes of one import record into a fixed-width record buffer, and moves single field
 * values between two record layouts. Each reader clears the step, reports the end of the source,
 * scans the bytes and sets consumed only on success. The delimited and merge readers place values
 * by field type, N against the right edge and others against the left, while an SDF line is copied
 * whole. Bytes not covered keep the caller's blanks. Fields are written as they are met, so a
 * failing delimited or merge record may leave the buffer partly filled.
 */
#include "jax/import_lines.h"

#include <algorithm>
#include <cstring>

#include "jax/structure_header.h"
#include "jax/result_codes.h"
#include "tablestore/error_cell.h"

namespace jax {

namespace {


bool SourceEnds(const uint8_t *data, size_t n) { return n == 0 || data[0] == kEndOfText; }

// The position after the CR at or after pos and the LF after it; n when there is no CR.
size_t SkipLine(const uint8_t *data, size_t n, size_t pos) {
    while (pos < n && data[pos] != '\r') ++pos;
    if (pos == n) return n;
    ++pos;
    if (pos < n && data[pos] == '\n') ++pos;
    return pos;
}

void PutLeft(uint8_t *record, const RecordField &f, const uint8_t *value, size_t length) {
    std::memcpy(record + f.offset, value, std::min<size_t>(length, f.width));
}

// A short value ends at the field's last byte: "42" in a width of 5 lands at offset + 3. Only the
// first width bytes of a longer value are copied, so the caller chooses which ones to pass.
void PutRight(uint8_t *record, const RecordField &f, const uint8_t *value, size_t length) {
    size_t take = std::min<size_t>(length, f.width);
    std::memcpy(record + f.offset + f.width - take, value, take);
}

// MM/DD/YYYY becomes YYYYMMDD.
void PutMergeDate(uint8_t *record, const RecordField &f, const uint8_t *v) {
    // "07/04/1998" becomes "19980704". Positions 2 and 5 are passed over whatever they hold, and
    // the caller must supply at least ten bytes.
    const uint8_t date[8] = {v[6], v[7], v[8], v[9], v[0], v[1], v[3], v[4]};
    PutLeft(record, f, date, sizeof date);
}

}  // namespace

int16_t ReadDelimitedRecord(const uint8_t *data, size_t n, const std::vector<RecordField> &fields,
                            size_t fieldLimit, char separator, uint8_t *record, ImportStep *step) {
    *step = ImportStep{};
    if (SourceEnds(data, n)) {
        step->end = true;
        return 0;
    }
    const uint8_t sep = static_cast<uint8_t>(separator);
    size_t p = 0;
    size_t count = std::min(fields.size(), fieldLimit);
    for (size_t i = 0; i < count; ++i) {
        const RecordField &f = fields[i];
        if (f.type == 'N') {
            size_t start = p;
            while (p < n && data[p] != sep && data[p] != '\r') ++p;
            // Running out of bytes before a separator or CR means that the line's end did not
            // arrive, so the value may be cut short.
            if (p == n) return ts::kErrRecordLength;
            PutRight(record, f, data + start, std::min<size_t>(p - start, f.width));
        } else if (f.type == 'D') {
            if (p == n) return ts::kErrRecordLength;
            if (data[p] != '"') return kErrNoQuote;
            ++p;
            if (p < n && data[p] == '"') {
                ++p;  // "" leaves the date blank
            } else {
                // The date must fill the field exactly. With a width of 8, "1998" in quotes meets
                // its closing quote at k = 4 and gives kErrDateLength; a longer date fails below,
                // where the closing quote is expected.
                for (size_t k = 0; k < f.width; ++k) {
                    if (p + k == n) return ts::kErrRecordLength;
                    if (data[p + k] == '"' || data[p + k] == '\r') return kErrDateLength;
                }
                PutLeft(record, f, data + p, f.width);
                p += f.width;
                if (p == n) return ts::kErrRecordLength;
                if (data[p] != '"') return kErrNoQuote;
                ++p;
            }
        } else {
            if (p == n) return ts::kErrRecordLength;
            if (data[p] != '"') return kErrNoQuote;
            size_t start = ++p;
            // A separator between the quotes is part of the value; only a quote ends it, and a CR
            // before that is an error.
            while (p < n && data[p] != '"') {
                if (data[p] == '\r') return kErrNoQuote;
                ++p;
            }
            if (p == n) return ts::kErrRecordLength;
            PutLeft(record, f, data + start, p - start);
            ++p;
        }
        if (p == n) return ts::kErrRecordLength;
        // A line may hold fewer values than there are fields: the CR ends the record and the
        // remaining fields stay blank.
        if (data[p] == '\r') {
            step->consumed = SkipLine(data, n, p);
            return 0;
        }
        if (data[p] != sep) {
            // Something other than the separator: the rest of the line is skipped.
            if (std::find(data + p, data + n, '\r') == data + n) return separator == ',' ? kErrNoComma : kErrBlankLineTooLong;
            step->consumed = SkipLine(data, n, p);
            return 0;
        }
        ++p;
    }
    // Reached when a separator follows the last field to be filled, or when there are no fields to
    // fill. The surplus values are skipped up to the CR.
    if (std::find(data + p, data + n, '\r') == data + n) return ts::kErrRecordLength;
    step->consumed = SkipLine(data, n, p);
    return 0;
}

int16_t ReadMergeRecord(const uint8_t *data, size_t n, const std::vector<RecordField> &fields,
                        uint8_t *record, ImportStep *step) {
    *step = ImportStep{};
    if (SourceEnds(data, n)) {
        step->end = true;
        return 0;
    }
    size_t p = 0;
    // The field count does not end this loop: values beyond the last field are scanned and dropped
    // until the record's end byte.
    for (size_t i = 0;; ++i) {
        size_t start = p;
        while (p < n && data[p] != kMergeEndField && data[p] != kMergeEndRecord) ++p;
        if (p == n) return ts::kErrRecordLength;
        size_t length = p - start;
        if (i < fields.size() && length > 0) {
            const RecordField &f = fields[i];
            const uint8_t *v = data + start;
            if (f.type == 'N') {
                // From the value's end backwards, up to a LF, VT or FF or the field's width.
                size_t take = 0;
                // The last characters are kept here: "1250" in a width of 3 gives "250", where the
                // delimited reader would keep "125".
                while (take < length && take < f.width) {
                    uint8_t c = v[length - 1 - take];
                    if (c == '\n' || c == '\v' || c == '\f') break;
                    ++take;
                }
                PutRight(record, f, v + length - take, take);
            } else if (f.type == 'D') {
                if (length < 10) return kErrDateLength;
                PutMergeDate(record, f, v);
            } else {
                PutLeft(record, f, v, length);
            }
        }
        // Noted before p moves on, because consumed must also cover what SkipMergeFunctionCode
        // passes over after the end byte.
        bool recordEnds = data[p] == kMergeEndRecord;
        p = SkipMergeFunctionCode(data, n, p + 1);
        if (recordEnds) {
            step->consumed = p;
            return 0;
        }
    }
}

int16_t ReadSdfLine(const uint8_t *data, size_t n, bool atEnd, size_t lineLength, uint8_t *record,
                    ImportStep *step) {
    *step = ImportStep{};
    if (SourceEnds(data, n)) {
        step->end = true;
        return 0;
    }
    // With a lineLength of 10, 12 bytes are needed. Fewer are accepted only at the end of the
    // source.
    if (n < lineLength + 2) {
        if (!atEnd) return kErrSdfLineEnd;
        // The last line of the file without its full length or line end: padded with blanks.
        size_t length = 0;
        while (length < n && length < lineLength && data[length] != '\r') ++length;
        // Byte 0 of the record is the deletion mark, so the line's text begins at byte 1.
        std::memcpy(record + 1, data, length);
        step->consumed = length < n && data[length] == '\r' ? SkipLine(data, n, length) : n;
        return 0;
    }
    if (data[lineLength] != '\r') return kErrSdfLineEnd;
    std::memcpy(record + 1, data, lineLength);
    step->consumed = lineLength + 2;
    return 0;
}

void CopyFieldValue(const uint8_t *source, const RecordField &from, uint8_t *target,
                    const RecordField &to) {
    // An N value going from width 8 to 5 keeps its last five characters; going from 5 to 8 it
    // leaves the first three places as they were.
    size_t w = std::min(from.width, to.width);
    switch (from.type) {
    case 'N':
        std::memcpy(target + to.offset + to.width - w, source + from.offset + from.width - w, w);
        break;
    case 'C':
    case 'D':
    case 'L':
    case 'M':
        std::memcpy(target + to.offset, source + from.offset, w);
        break;
    default:
        break;
    }
}

}  // namespace jax
