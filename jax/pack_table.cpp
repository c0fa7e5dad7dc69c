// PACK: the live records of a table, in their order, into a new file that then takes the
// table's place (or the named target's name).
//
// The new file has no name while it is written (jax/replacement.h): two PACKs in one directory
// never meet in a shared temporary file, and a failure or a kill leaves no part of it anywhere.
// The table stays open, exclusive, from its first read until the packed file has taken its place
// in one step, so no other process can change it in between and have the change lost.
#include <algorithm>
#include <string>
#include <vector>

#include "jax/commands.h"
#include "jax/table_access.h"
#include "jax/memo_file.h"
#include "jax/output_buffer.h"
#include "jax/record_scanner.h"
#include "jax/replacement.h"
#include "jax/reports.h"

namespace jax {

namespace {

// Copies the header, the descriptors and the live records of `source` into `target`, then
// rewrites the target's header with today's date and the number of records written. `spacePath`
// names the drive whose free space must hold the copy.
int16_t CopyLiveRecords(plat::HFILE source, plat::HFILE target, const char *spacePath) {
    TableLayout info;
    if (int16_t code = ReadTableLayout(source, &info, LayoutCheck::NamedFields)) return code;
    if (info.recordCount() == 0) return Fail(kErrNoRecords);
    int64_t free = ts::DiskFreeBytes(spacePath);
    if (int64_t(info.headerLength()) >= free) return Fail(ts::kErrDiskFull);
    int64_t written = info.headerLength();

    if (!ts::WriteTableHeader(target, info.header)) return StoreCode();
    for (const ts::FieldDescriptor &descriptor : info.descriptors) {
        if (!ts::WriteFieldDescriptor(target, descriptor)) return StoreCode();
    }
    // A record length too short for the fields is a damaged header: copying records of that
    // length would cut every record apart, so the copy stops here.
    if (!FieldsFitRecord(info)) return Fail(ts::kErrTableRead);
    // The terminator, then any bytes a foreign writer left between it and the first record, so
    // that the copy's records start where the header length it keeps says they do.
    uint32_t descriptorsEnd = 32u * (info.fieldCount + 1);
    uint32_t dataStart = std::max<uint32_t>(info.headerLength(), descriptorsEnd + 1);
    std::vector<uint8_t> tail(dataStart - descriptorsEnd);
    const uint32_t rest = uint32_t(tail.size());
    if (!ts::ReadExact(source, descriptorsEnd, tail.data(), rest, ts::kErrTableRead)) return StoreCode();
    tail[0] = ts::kHeaderEnd;
    if (!ts::WriteExact(target, descriptorsEnd, tail.data(), rest)) return StoreCode();

    RecordScanner scanner;
    if (int16_t code = scanner.Prepare(info.recordLength(), info.recordCount())) return code;
    OutputBuffer output;
    if (int16_t code = output.Prepare(target, info.recordLength())) return code;
    scanner.Start(source, dataStart, 1, info.recordCount(), 1);
    uint32_t r = 0, kept = 0;
    while (const char *record = scanner.Next(&r)) {
        if (record[0] == '*') continue;
        if (written + info.recordLength() >= free) return Fail(ts::kErrDiskFull);
        if (int16_t code = output.Append(record)) return code;
        written += info.recordLength();
        ++kept;
        ReportProgress(static_cast<int32_t>(kept), static_cast<int32_t>(info.recordCount()));
    }
    if (scanner.code() != 0) return scanner.code();
    if (int16_t code = output.Flush()) return code;

    ts::StampToday(&info.header);
    info.header.recordCount = kept;
    if (!ts::WriteTableHeader(target, info.header)) return StoreCode();
    return 0;
}

// Opens the table, writes the packed copy and gives it its name: the target's (a new file) or
// the table's own (in the table's place). The table is held until then.
int16_t PackInto(const char *table, const std::string &output, plat::Placement placement) {
    CommandFile source;
    if (int16_t code = source.Open(table, OpenMode::ReadWriteExclusive, FileRole::Table)) return code;
    Replacement packed;
    if (int16_t code = packed.Create(output, FileRole::SecondFile)) return code;
    if (int16_t code = CopyLiveRecords(source.get(), packed.get(), output.c_str())) return code;
    return packed.Place(output, placement);
}

}  // namespace

int16_t PackTable(const char *table, const char *target) {
    if (!ts::FileExists(table)) return Fail(kErrNoSuchTable);
    if (target != nullptr) {
        if (ts::FileExists(target)) return Fail(kErrTargetExists);
        // A new target keeps the records' memo block numbers, so it gets the memo file beside it;
        // packed in place, the table keeps its own.
        if (int16_t code = WriteWithMemoFile(table, target, MemoContents::Copy,
                                             [&] { return PackInto(table, target, plat::Placement::New); }))
            return code;
    } else {
        if (int16_t code = PackInto(table, table, plat::Placement::Replace)) return code;
    }
    ReportStatus("\n\nJAX Pack completed.\n");
    return 0;
}

}  // namespace jax
