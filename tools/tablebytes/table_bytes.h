// The bytes of a dBASE III table, built here field by field rather than by the engine, for the
// sample tools, the tests and the fuzz targets.
//
// A table file is laid out so (numbers little-endian):
//   offset  size  what
//        0     1  version (3: dBASE III without memo)
//        1     3  date of the last update: year - 1900, month, day
//        4     4  number of records
//        8     2  header length: 32 + 32 per field + 1
//       10     2  record length: 1 (the deletion mark) + the field widths
//       12    20  reserved, zero
//       32  32 n  one descriptor a field: name (11 bytes, zero-padded), type letter at 11,
//                 width at 16, decimals at 17, the rest zero
//   32+32n     1  0x0D, the end of the descriptors
//  then the records one after another, each its mark (' ' or '*') and the field values, and
//  (as many dBASE programs write it, optional here) 0x1A after the last record.
//
// The options state a header as a damaged or odd file has it: a version, a record count, a
// header or record length that differ from what the fields and records give, or a file that ends
// early.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablebytes {

// A field: its name (up to 11 characters are stored), type letter, width and decimals. The
// descriptor holds the low byte of the width; a record gives the field `width` bytes.
struct Field {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// A record: the values in field order (values missing at the end are blank; a value longer than
// its field is cut) and whether it carries the deletion mark.
struct Record {
    std::vector<std::string> values;
    bool deleted = false;
};

// Where a value shorter than its field sits.
enum class Align {
    ByType,  // numbers (N) right-aligned, everything else left-aligned, as dBASE writes them
    Left,    // every value left-aligned
};

// The date of the last update as the header stores it.
struct HeaderDate {
    uint8_t yearsSince1900 = 126;
    uint8_t month = 12;
    uint8_t day = 23;
};

struct TableOptions {
    uint8_t version = 3;
    HeaderDate updated;
    Align align = Align::ByType;
    // What the header states instead of what the fields and records give.
    std::optional<uint32_t> recordCount;
    std::optional<uint16_t> headerLength;
    std::optional<uint16_t> recordLength;
    bool endMark = false;            // 0x1A after the last record
    std::optional<size_t> cutTo;     // the file ends after this many bytes
};

// 1 + the widths.
uint16_t RecordLength(const std::vector<Field> &fields);
// 32 + 32 per field + 1.
uint16_t HeaderLength(size_t fieldCount);

// The header, the descriptors and the 0x0D, for a table of `recordCount` records (or what the
// options state). `options.endMark` and `options.cutTo` do not apply to the header alone.
std::string Header(const std::vector<Field> &fields, uint32_t recordCount, const TableOptions &options = {});
// Adds one record (its mark and its values) to `out`.
void AppendRecord(std::string &out, const std::vector<Field> &fields, const Record &record,
                  Align align = Align::ByType);

// A whole table of these records.
std::string Table(const std::vector<Field> &fields, const std::vector<Record> &records,
                  const TableOptions &options = {});
// A whole table around records already laid out, mark first, one after another: as many records
// as `records` holds whole ones of RecordLength(fields) bytes (or what the options state).
std::string TableOfRecordBytes(const std::vector<Field> &fields, std::string_view records,
                               const TableOptions &options = {});

// The fields of a layout table whose entries have `name`, `type` and `width` (no decimals).
template <typename LayoutField>
std::vector<Field> FieldsOf(const LayoutField *fields, size_t count) {
    std::vector<Field> out;
    for (size_t i = 0; i < count; ++i) out.push_back({fields[i].name, fields[i].type, int(fields[i].width)});
    return out;
}

}  // namespace tablebytes
