// EXPORT: the live records of a table into a file of another format (SDF, delimited, merge),
// or a dBASE IV copy of the whole table (DB4). DB2 and DB3 are accepted and write nothing but
// the empty target.
#include <cstring>
#include <string>

#include "jax/commands.h"
#include "jax/export_lines.h"
#include "jax/file_streams.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_access.h"
#include "platform/dosdir.h"

namespace jax {

namespace {

constexpr uint8_t kDb4Version = 0x8B;

// ExportTable takes these numbers as a plain int, so a caller's values must agree with them.
enum Format { kSdf = 1, kDb2 = 2, kDb3 = 3, kDb4 = 4, kMerge = 5, kAbdl = 10, kAcdl = 11 };

// Measured once, after the target is created, and not lowered as output grows; the writers compare
// their own running or computed size with it.
struct Space {
    uint64_t free = 0;
    uint32_t sector = 512;
};

// Walks the live records of the table and writes a line for each; `build` makes the line in
// place and gives its length. `total` starts at what the file already holds; a line that brings
// it to the free space is 46 (the delimited and merge space test).
template <typename Build>
int16_t WriteLiveRecords(plat::HFILE table, const TableLayout &t, SinkBuffer &out, size_t capacity,
                         uint64_t total, const Space *lineSpace, Build build) {
    SourceWindow in;
    if (int16_t code = in.Open(table, t.header.headerLength)) return Fail(code);
    const uint16_t length = t.header.recordLength;
    for (uint32_t r = 1; r <= t.header.recordCount; ++r) {
        if (int16_t code = in.Fill(length)) return Fail(code);
        // Fill can give no code and still leave less than a record, as when the file ends before
        // the count in the header is reached.
        if (in.available() < length) return Fail(ts::kErrTableRead);
        const uint8_t *record = in.data();
        if (record[0] == ts::kLiveMark) {
            int16_t code = 0;
            // The worst-case length is reserved because the real one is known only after the line
            // is built; Commit then takes just the bytes used.
            uint8_t *line = out.Reserve(capacity, &code);
            if (line == nullptr) return Fail(code);
            size_t n = build(record, line);
            if (lineSpace != nullptr) {
                total += n;
                // With 1000 bytes free, a total of 999 passes and 1000 is refused. That spare byte
                // covers the 0x1A that ends a delimited file and is not in the total.
                if (total >= lineSpace->free) return Fail(ts::kErrDiskFull);
            }
            out.Commit(n);
        }
        // The record pointer looks into the window, so the record is given up only after its line
        // is built. Marked records are consumed too, or the walk would stay on them.
        in.Consume(length);
        ReportProgress(static_cast<int32_t>(r), static_cast<int32_t>(t.header.recordCount));
    }
    return 0;
}

int16_t ExportText(plat::HFILE table, plat::HFILE target, int format, const Space &space) {
    TableLayout t;
    if (int16_t code = ReadTableLayout(table, &t)) return code;
    SinkBuffer out;
    if (int16_t code = out.Open(target)) return Fail(code);
    int16_t code = 0;
    switch (format) {
    case kSdf: {
        // A line is the record less its mark plus CR LF, so recordLength + 1 bytes: 100 records of
        // 50 need 5100, or 5120 in sectors of 512. Marked records are counted as well, which makes
        // this an upper bound for the lines and lets the walk run without a test for each line.
        uint64_t needed = RoundUpToSectors(
            uint64_t(t.header.recordCount) * (t.header.recordLength + 1u), space.sector);
        if (needed > space.free) return Fail(ts::kErrDiskFull);
        code = WriteLiveRecords(table, t, out, SdfLineCapacity(t.header.recordLength), 0, nullptr,
                                [&](const uint8_t *rec, uint8_t *line) {
                                    return BuildSdfLine(rec, t.header.recordLength, line);
                                });
        break;
    }
    case kAbdl:
    case kAcdl: {
        char separator = format == kAbdl ? ' ' : ',';
        code = WriteLiveRecords(table, t, out, DelimitedLineCapacity(t.fields), 0, &space,
                                [&](const uint8_t *rec, uint8_t *line) {
                                    return BuildDelimitedLine(rec, t.fields, separator, line);
                                });
        break;
    }
    case kMerge:
        // The header goes through the same buffer as the lines, which keeps it ahead of them.
        if (int16_t c = out.Append(kMergeHeader, kMergeHeaderSize)) return Fail(c);
        code = WriteLiveRecords(table, t, out, MergeLineCapacity(t.fields), kMergeHeaderSize, &space,
                                [&](const uint8_t *rec, uint8_t *line) {
                                    return BuildMergeLine(rec, t.fields, line);
                                });
        break;
    }
    if (code != 0) return code;
    // The end mark is written even when no record was live; a merge file ends with its last record
    // instead.
    if (format != kMerge) {
        const uint8_t end = kEndOfText;
        if (int16_t c = out.Append(&end, 1)) return Fail(c);
    }
    if (int16_t c = out.Flush()) return Fail(c);
    return 0;
}

// The dBASE IV copy: header (version 0x8B for a table with memo fields, else 3, today's date),
// the descriptors, 0x0D, and every record, marked ones included, as they stand.
int16_t ExportDb4(plat::HFILE table, plat::HFILE target, const Space &space) {
    TableLayout t;
    if (int16_t code = ReadTableLayout(table, &t, LayoutCheck::Loose)) return code;
    // The product is taken in 64 bits: 100,000 records of 50,000 bytes come to 5,000,000,000,
    // which 32 bits cannot hold.
    uint64_t body = uint64_t(t.header.recordCount) * t.header.recordLength;
    if (RoundUpToSectors(t.header.headerLength + body, space.sector) > space.free)
        return Fail(ts::kErrDiskFull);
    // Tested after the space check, so a full disk is reported first when both apply.
    if (t.header.version == kDb4Version) return Fail(kErrAlreadyDb4);
    ts::TableHeader h = t.header;
    h.version = t.header.version == ts::kTableVersionMemo ? kDb4Version : ts::kTableVersion;
    ts::StampToday(&h);
    // The layout is written straight to the file before the sink buffer is opened on it, so that
    // the records follow it.
    if (int16_t code = WriteTableLayout(target, h, t.descriptors)) return code;
    SourceWindow in;
    if (int16_t code = in.Open(table, t.header.headerLength)) return Fail(code);
    SinkBuffer out;
    if (int16_t code = out.Open(target)) return Fail(code);
    uint64_t left = body;
    while (left > 0) {
        // Pieces pay no heed to record boundaries, since nothing inside a record is looked at; the
        // last piece is whatever remains.
        size_t piece = left < kStreamBlock ? size_t(left) : size_t(kStreamBlock);
        if (int16_t code = in.Fill(piece)) return Fail(code);
        if (in.available() < piece) return Fail(ts::kErrTableRead);
        if (int16_t code = out.Append(in.data(), piece)) return Fail(code);
        in.Consume(piece);
        left -= piece;
    }
    if (int16_t code = out.Flush()) return Fail(code);
    return 0;
}

}  // namespace

int16_t ExportTable(const char *tableName, const char *targetName, int format) {
    std::string table = tableName, target = targetName;
    // Both names are folded to upper case first, so that the same name typed in another case is
    // still caught as the same file.
    Upper(table.data());
    Upper(target.data());
    if (table == target) return Fail(kErrSameFile);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);
    CommandFile source;
    if (int16_t code = source.Open(table, ts::OpenMode::ReadShared, ts::FileRole::Table)) return code;
    // Reading the header here stops a bad table before any target is created. A DB4 export passes
    // this by and meets its checks in ExportDb4, when the target already exists.
    if (format != kDb4) {
        ts::TableHeader header;
        if (ts::ReadTableHeader(source.get(), &header) < 0) return StoreCode();
    }
    CommandFile out;
    if (int16_t code = out.Create(target, ts::FileRole::SecondFile)) return code;
    Space space;
    int64_t free = ts::DiskFreeBytes(target, &space.sector);
    // A negative answer counts as no free space, so the formats that test for space give the
    // disk-full code once there is a line or layout to write.
    space.free = free < 0 ? 0 : uint64_t(free);

    int16_t code = 0;
    switch (format) {
    case kDb2:
    case kDb3: break;
    case kDb4: code = ExportDb4(source.get(), out.get(), space); break;
    default: code = ExportText(source.get(), out.get(), format, space); break;
    }
    if (code != 0) return code;
    // Reached only with code 0; every failure above returns before the target is marked to be
    // kept. Close is checked because a write error may show up only there.
    out.Keep();
    if (!out.Close()) return Fail(ts::kErrWrite);
    ReportStatus("\n\nJAX Export completed.\n");
    return 0;
}

}  // namespace jax
