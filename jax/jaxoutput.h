// What a JAX command computed beyond its result code, handed back on request.
//
// VELDB3JAX returns only a result code (and, with a result block, LOCATE's record and COUNT's
// count). The totals, the text FIELD READ reads and the layout FIELD LIST reads are kept by the
// engine after the command until the next VELDB3JAX call starts; a caller fetches them with
// VELDB3JAXOUTPUT right after the command:
//
//   command                          kind                 filled
//   SUM, AVG, AVERAGE, PCT, PERCENT  JAX_OUTPUT_TOTAL     total (the sum, the average or the
//                                                         percentage), records (records that
//                                                         contributed), allRecords (the total
//                                                         over all records that PCT divides by)
//   FIELD READ                       JAX_OUTPUT_TEXT      text (textLength bytes as stored,
//                                                         blanks included, then a NUL), atom
//                                                         (the global atom holding the text)
//   FIELD LIST                       JAX_OUTPUT_LAYOUT    fieldCount entries of fields
//   any other command, or a failure  JAX_OUTPUT_NONE      nothing (all zero)
//
// JaxCommandOutput, packed, host byte order:
//   offset  size   field
//   0       2      kind
//   2       2      fieldCount
//   4       2      textLength
//   6       2      atom
//   8       8      total
//   16      8      records
//   24      8      allRecords
//   32      256    text
//   288     128*16 fields: name[11] (NUL-padded), type, width, decimals, offset (uint16: where
//                  the field begins in the record; the deletion mark is at 0)
// 2336 bytes in all.
//
// The atom of FIELD READ belongs to the engine: it is deleted when the next FIELD READ adds its
// own. A caller that wants to keep the text copies it.
#pragma once
#include <cstddef>
#include <cstdint>

#ifndef JAX_API
#define JAX_API __attribute__((visibility("default")))
#endif

enum JaxOutputKind : int16_t {
    JAX_OUTPUT_NONE = 0,
    JAX_OUTPUT_TOTAL = 1,
    JAX_OUTPUT_TEXT = 2,
    JAX_OUTPUT_LAYOUT = 3,
};

#pragma pack(push, 1)
struct JaxFieldLayout {
    char name[11];
    char type;
    uint8_t width;
    uint8_t decimals;
    uint16_t offset;
};

struct JaxCommandOutput {
    int16_t kind;
    int16_t fieldCount;
    int16_t textLength;
    uint16_t atom;
    double total;
    double records;
    double allRecords;
    char text[256];
    JaxFieldLayout fields[128];
};
#pragma pack(pop)

static_assert(sizeof(JaxFieldLayout) == 16);
static_assert(offsetof(JaxFieldLayout, name) == 0);
static_assert(offsetof(JaxFieldLayout, type) == 11);
static_assert(offsetof(JaxFieldLayout, width) == 12);
static_assert(offsetof(JaxFieldLayout, decimals) == 13);
static_assert(offsetof(JaxFieldLayout, offset) == 14);
static_assert(sizeof(JaxCommandOutput) == 2336);
static_assert(offsetof(JaxCommandOutput, kind) == 0);
static_assert(offsetof(JaxCommandOutput, fieldCount) == 2);
static_assert(offsetof(JaxCommandOutput, textLength) == 4);
static_assert(offsetof(JaxCommandOutput, atom) == 6);
static_assert(offsetof(JaxCommandOutput, total) == 8);
static_assert(offsetof(JaxCommandOutput, records) == 16);
static_assert(offsetof(JaxCommandOutput, allRecords) == 24);
static_assert(offsetof(JaxCommandOutput, text) == 32);
static_assert(offsetof(JaxCommandOutput, fields) == 288);

extern "C" {
// Copies the output of the last VELDB3JAX call into *out (all zero when it handed nothing back)
// and gives its kind. A null out only gives the kind.
JAX_API int16_t VELDB3JAXOUTPUT(JaxCommandOutput *out);
}

#define JAX_EXPORT_OUTPUT "VelDb3JaxOutput"
typedef int16_t (*JaxOutputProc)(JaxCommandOutput *);
