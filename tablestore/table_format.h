// The dBASE III table file: a 32-byte header, one 32-byte descriptor per field, the byte 0x0D,
// then the records, each exactly recordLength bytes. Numbers are least-significant byte first.
//
// TableHeader
//   offset width field
//    0     1    version       3 (0x83: the table has memo fields, never read)
//    1     1    year          year of the last update - 1900, modulo 256
//    2     1    month         1 to 12
//    3     1    day           1 to 31
//    4     4    recordCount   unsigned
//    8     2    headerLength  32 * (fields + 1) + 1
//   10     2    recordLength  1 + the sum of the field widths; 0 while there are no fields
//   12    20    reserved      zero in a new table; copied when a table is derived from another
//
// FieldDescriptor
//    0    11    name          upper case, zero-terminated and zero-filled
//   11     1    type          C, N, D (others are copied as they stand)
//   12     4    reserved
//   16     1    width
//   17     1    decimals
//   18    14    reserved
//
// Record k (from 1) starts at headerLength + (k - 1) * recordLength; its first byte is the
// deletion mark (' ' live, '*' deleted), the field values follow without separators. No 0x1A is
// written after the last record, and bytes after it are ignored on reading.
//
// The structs hold the values in host order; EncodeTableHeader/DecodeTableHeader convert to and
// from the 32 file bytes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ts {

inline constexpr uint8_t kTableVersion = 3;
inline constexpr uint8_t kTableVersionMemo = 0x83;
inline constexpr uint8_t kHeaderEnd = 0x0D;
inline constexpr uint8_t kLiveMark = ' ';
inline constexpr uint8_t kDeletedMark = '*';
inline constexpr uint16_t kMaxRecordLength = 4000;
inline constexpr int kMaxFields = 128;       // a source table: headerLength below 4160
inline constexpr int kMaxFieldsLoose = 255;  // the DB4 export: headerLength below 8224
inline constexpr size_t kFieldNameSize = 11; // 10 characters and the zero

#pragma pack(push, 1)
struct TableHeader {
    uint8_t version = kTableVersion;
    uint8_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    uint8_t reserved[20] = {};
};

struct FieldDescriptor {
    char name[kFieldNameSize] = {};
    char type = 0;
    uint8_t reserved1[4] = {};
    uint8_t width = 0;
    uint8_t decimals = 0;
    uint8_t reserved2[14] = {};
};
#pragma pack(pop)

static_assert(sizeof(TableHeader) == 32);
static_assert(offsetof(TableHeader, version) == 0);
static_assert(offsetof(TableHeader, year) == 1);
static_assert(offsetof(TableHeader, month) == 2);
static_assert(offsetof(TableHeader, day) == 3);
static_assert(offsetof(TableHeader, recordCount) == 4);
static_assert(offsetof(TableHeader, headerLength) == 8);
static_assert(offsetof(TableHeader, recordLength) == 10);
static_assert(offsetof(TableHeader, reserved) == 12);

static_assert(sizeof(FieldDescriptor) == 32);
static_assert(offsetof(FieldDescriptor, name) == 0);
static_assert(offsetof(FieldDescriptor, type) == 11);
static_assert(offsetof(FieldDescriptor, reserved1) == 12);
static_assert(offsetof(FieldDescriptor, width) == 16);
static_assert(offsetof(FieldDescriptor, decimals) == 17);
static_assert(offsetof(FieldDescriptor, reserved2) == 18);

// The 32 file bytes of a header, and back.
void EncodeTableHeader(const TableHeader &header, uint8_t out[32]);
TableHeader DecodeTableHeader(const uint8_t in[32]);

// headerLength for a table of `fields` fields: 32 * (fields + 1) + 1.
inline uint16_t HeaderLengthFor(int fields) { return static_cast<uint16_t>(32 * (fields + 1) + 1); }

}  // namespace ts
