/*
 * Builds the bytes of a table in memory as one growing string. Both whole-table functions start
 * with the header, append the records, either formatted from values or taken as given, and then
 * apply the end mark and cut. Stated counts and lengths change only the header's numbers, so the
 * header can disagree with the data that follows it.
 */
#include "tools/tablebytes/table_bytes.h"

#include <algorithm>

#include "platform/endian.h"

namespace tablebytes {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kNameBytes = 11;
constexpr char kDescriptorsEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;

// The mark goes on before the cut, so cutTo counts it and can remove it. A cutTo beyond the end
// adds no padding.
void Finish(std::string &bytes, const TableOptions &options) {
    if (options.endMark) bytes += kEndOfFile;
    if (options.cutTo && *options.cutTo < bytes.size()) bytes.resize(*options.cutTo);
}

}  // namespace

// Widths 10 and 5 give 1 + 10 + 5 = 16.
uint16_t RecordLength(const std::vector<Field> &fields) {
    int length = 1;
    for (const Field &f : fields) length += f.width;
    return static_cast<uint16_t>(length);
}

uint16_t HeaderLength(size_t fieldCount) {
    return static_cast<uint16_t>(kHeaderSize + kDescriptorSize * fieldCount + 1);
}

std::string Header(const std::vector<Field> &fields, uint32_t recordCount, const TableOptions &options) {
    std::string out(kHeaderSize, '\0');
    out[0] = static_cast<char>(options.version);
    out[1] = static_cast<char>(options.updated.yearsSince1900);
    out[2] = static_cast<char>(options.updated.month);
    out[3] = static_cast<char>(options.updated.day);
    plat::StoreU32(&out[4], options.recordCount.value_or(recordCount));
    plat::StoreU16(&out[8], options.headerLength.value_or(HeaderLength(fields.size())));
    plat::StoreU16(&out[10], options.recordLength.value_or(RecordLength(fields)));
    for (const Field &f : fields) {
        std::string d(kDescriptorSize, '\0');
        // Both counts stop at 11, so the descriptor stays 32 bytes and the type still lands at
        // offset 11.
        d.replace(0, std::min(f.name.size(), kNameBytes), f.name, 0, kNameBytes);
        d[11] = f.type;
        d[16] = static_cast<char>(f.width);
        d[17] = static_cast<char>(f.decimals);
        out += d;
    }
    out += kDescriptorsEnd;
    return out;
}

void AppendRecord(std::string &out, const std::vector<Field> &fields, const Record &record, Align align) {
    out += record.deleted ? '*' : ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t width = size_t(std::max(fields[i].width, 0));
        std::string_view v = i < record.values.size() ? std::string_view(record.values[i]) : std::string_view();
        // Cutting first keeps the unsigned subtraction below from wrapping.
        v = v.substr(0, width);
        const size_t pad = width - v.size();
        // Exactly one of the two pads runs: "7" in an N field of width 3 becomes "  7" with ByType
        // and "7  " with Left.
        if (align == Align::ByType && fields[i].type == 'N') out.append(pad, ' ');
        out += v;
        if (align == Align::Left || fields[i].type != 'N') out.append(pad, ' ');
    }
}

std::string Table(const std::vector<Field> &fields, const std::vector<Record> &records, const TableOptions &options) {
    std::string out = Header(fields, static_cast<uint32_t>(records.size()), options);
    for (const Record &r : records) AppendRecord(out, fields, r, options.align);
    Finish(out, options);
    return out;
}

std::string TableOfRecordBytes(const std::vector<Field> &fields, std::string_view records, const TableOptions &options) {
    const size_t length = RecordLength(fields);
    // With 16-byte records, 40 bytes count as 2, and the odd 8 are still appended.
    std::string out = Header(fields, static_cast<uint32_t>(length ? records.size() / length : 0), options);
    out += records;
    Finish(out, options);
    return out;
}

}  // namespace tablebytes
