#include "jax/export_lines.h"

#include <cstring>

namespace jax {

const uint8_t kMergeHeader[kMergeHeaderSize] = {
    0xFF, 0x57, 0x50, 0x43,              // 0  signature
    0x4C, 0x00, 0x00, 0x00,              // 4  the document text begins at 76
    0x01,                                // 8  product type
    0x0A,                                // 9  file type
    0x00, 0x00,                          // 10 major and minor version
    0x00, 0x00,                          // 12 encryption key: none
    0x00, 0x00,                          // 14 reserved
    0xFB, 0xFF,                          // 16 index block
    0x05, 0x00,                          // 18 entries
    0x32, 0x00,                          // 20 block size
    0x00, 0x00, 0x00, 0x00,              // 22
    0x06, 0x00, 0x08, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00,  // 26
    0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x4A, 0x00, 0x00, 0x00,  // 36
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 46: 20 zero bytes
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00,  // 66
    0x00, 0x00,                                      // 74
};

namespace {

struct Span {
    const uint8_t *data;
    size_t size;
};

Span FieldBytes(const uint8_t *record, const RecordField &f) {
    return {record + f.offset, f.width};
}

Span DropLeading(Span s) {
    while (s.size > 0 && s.data[0] == ' ') {
        ++s.data;
        --s.size;
    }
    return s;
}

Span Trim(Span s) {
    s = DropLeading(s);
    while (s.size > 0 && s.data[s.size - 1] == ' ') --s.size;
    return s;
}

uint8_t *Put(uint8_t *out, Span s) {
    std::memcpy(out, s.data, s.size);
    return out + s.size;
}

}  // namespace

size_t SdfLineCapacity(uint16_t recordLength) { return size_t(recordLength) + 2; }

size_t BuildSdfLine(const uint8_t *record, uint16_t recordLength, uint8_t *out) {
    size_t n = recordLength > 0 ? recordLength - 1u : 0u;
    std::memcpy(out, record + 1, n);
    out[n] = '\r';
    out[n + 1] = '\n';
    return n + 2;
}

size_t DelimitedLineCapacity(const std::vector<RecordField> &fields) {
    // Each value with its two quotes and one separator, and the line end.
    size_t n = 2;
    for (const RecordField &f : fields) n += size_t(f.width) + 3;
    return n;
}

size_t BuildDelimitedLine(const uint8_t *record, const std::vector<RecordField> &fields,
                          char separator, uint8_t *out) {
    uint8_t *p = out;
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordField &f = fields[i];
        if (i > 0) *p++ = static_cast<uint8_t>(separator);
        if (f.type == 'N') {
            p = Put(p, DropLeading(FieldBytes(record, f)));
        } else {
            *p++ = '"';
            p = Put(p, Trim(FieldBytes(record, f)));
            *p++ = '"';
        }
    }
    *p++ = '\r';
    *p++ = '\n';
    return size_t(p - out);
}

size_t MergeLineCapacity(const std::vector<RecordField> &fields) {
    // A date grows by its two slashes; every value ends with two control bytes.
    size_t n = 2;
    for (const RecordField &f : fields) n += size_t(f.width) + 4;
    return n;
}

size_t BuildMergeLine(const uint8_t *record, const std::vector<RecordField> &fields, uint8_t *out) {
    uint8_t *p = out;
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordField &f = fields[i];
        if (i > 0) {
            *p++ = kMergeEndField;
            *p++ = '\n';
        }
        if (f.type == 'N') {
            p = Put(p, DropLeading(FieldBytes(record, f)));
        } else if (f.type == 'D') {
            Span s = Trim(FieldBytes(record, f));
            if (s.size >= 8) {
                // The last eight characters YYYYMMDD become MM/DD/YYYY. A blank or shorter date
                // is written as it stands, so that a blank date reads back blank.
                p = Put(p, {s.data, s.size - 8});
                const uint8_t *d = s.data + s.size - 8;
                *p++ = d[4];
                *p++ = d[5];
                *p++ = '/';
                *p++ = d[6];
                *p++ = d[7];
                *p++ = '/';
                p = Put(p, {d, 4});
            } else {
                p = Put(p, s);
            }
        } else {
            p = Put(p, Trim(FieldBytes(record, f)));
        }
    }
    *p++ = kMergeEndRecord;
    *p++ = '\n';
    return size_t(p - out);
}

}  // namespace jax
