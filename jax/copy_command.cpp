// COPY: the live records of a source table, or of a range of it, appended to an existing target
// table, field by field where the names agree.
#include <cstring>
#include <string>
#include <vector>

#include "jax/commands.h"
#include "jax/file_streams.h"
#include "jax/import_lines.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_edit.h"
#include "jax/table_access.h"

namespace jax {

namespace {


struct MapEntry {
    RecordField from, to;
};

// For each source field, in order, the first target field of exactly the same name.
std::vector<MapEntry> BuildFieldMap(const TableLayout &source, const TableLayout &target) {
    std::vector<MapEntry> map;
    for (size_t s = 0; s < source.descriptors.size(); ++s) {
        const char *name = source.descriptors[s].name;
        int t = FindField(target, std::string_view(name, strnlen(name, ts::kFieldNameSize)));
        if (t >= 0) map.push_back({source.fields[s], target.fields[size_t(t)]});
    }
    return map;
}

// Whether every target field is the source field of the same place and width: the record
// then goes over as it stands (the common case of a target made with SCOPY).
bool SameLayout(const std::vector<MapEntry> &map, const TableLayout &source, const TableLayout &target) {
    if (source.header.recordLength != target.header.recordLength || map.size() != target.fields.size())
        return false;
    for (const MapEntry &m : map) {
        bool copied = m.from.type == 'C' || m.from.type == 'D' || m.from.type == 'L' ||
                      m.from.type == 'M' || m.from.type == 'N';
        if (!copied || m.from.offset != m.to.offset || m.from.width != m.to.width) return false;
    }
    return true;
}

}  // namespace

int16_t CopyRecords(const char *sourceName, const char *targetName, int32_t from, int32_t to) {
    std::string sourcePath = sourceName, targetPath = targetName;
    Upper(sourcePath.data());
    Upper(targetPath.data());
    if (sourcePath == targetPath) return Fail(kErrSameFile);
    CommandFile source, target;
    if (int16_t code = source.Open(sourcePath, ts::OpenMode::ReadShared, ts::FileRole::Table))
        return code;
    if (int16_t code = target.Open(targetPath, ts::OpenMode::ReadWriteExclusive, ts::FileRole::SecondFile))
        return code;
    TableLayout s;
    if (int16_t code = ReadTableLayout(source.get(), &s)) return code;

    // The range, record numbers compared as unsigned: a negative `to` is beyond the end.
    const uint32_t n = s.header.recordCount;
    if (from == 0) from = 1;
    if (to == 0) to = static_cast<int32_t>(n);
    if (from < 0) {
        from = 1;
        ReportStatus("\n\nWARNING: {#From} is negative. Assuming {#From} = 1.");
    } else {
        if (uint32_t(to) < uint32_t(from)) return Fail(kErrCopyToBelowFrom);
        if (uint32_t(from) > n) return Fail(kErrCopyFromBeyondEnd);
    }
    if (uint32_t(to) > n) {
        to = static_cast<int32_t>(n);
        ReportStatus("\n\nWARNING: {#To} is larger than no. of records in Source file.");
    }

    TableLayout t;
    if (int16_t code = ReadTableLayout(target.get(), &t)) return code == ts::kErrNoFields ? Fail(kErrTargetHasNoFields) : code;
    const uint32_t first = uint32_t(from), last = uint32_t(to);
    const uint64_t records = last >= first ? uint64_t(last - first) + 1 : 0;
    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(targetPath, &sector);
    if (RoundUpToSectors(uint64_t(t.header.recordLength) * records, sector) >
        uint64_t(free < 0 ? 0 : free))
        return Fail(ts::kErrDiskFull);
    std::vector<MapEntry> map = BuildFieldMap(s, t);
    if (map.empty()) return Fail(kErrNoCommonField);

    if (!ts::HoldsCountedRecords(target.get(), t.header)) return StoreCode();
    // The records go beyond the counted ones and the header counts them last; unless that
    // succeeds, the target is cut back to what it was.
    TableEdit edit(target.get());
    if (int16_t code = edit.Begin(ts::RecordOffset(t.header, t.header.recordCount + 1))) return code;
    SourceWindow in;
    if (int16_t code = in.Open(source.get(), ts::RecordOffset(s.header, first))) return Fail(code);
    if (plat::SeekFile(target.get(), int64_t(ts::RecordOffset(t.header, t.header.recordCount + 1)),
                       plat::SeekFrom::Start) < 0)
        return Fail(ts::kErrWrite);
    SinkBuffer out;
    if (int16_t code = out.Open(target.get())) return Fail(code);

    const uint16_t sourceLength = s.header.recordLength, targetLength = t.header.recordLength;
    const bool same = SameLayout(map, s, t);
    uint32_t copied = 0;
    for (uint64_t i = 0; i < records; ++i) {
        if (int16_t code = in.Fill(sourceLength)) return Fail(code);
        if (in.available() < sourceLength) return Fail(ts::kErrTableRead);
        const uint8_t *rec = in.data();
        if (rec[0] == ts::kLiveMark) {
            int16_t code = 0;
            uint8_t *record = out.Reserve(targetLength, &code);
            if (record == nullptr) return Fail(code);
            if (same) {
                std::memcpy(record, rec, targetLength);
            } else {
                std::memset(record, ' ', targetLength);
                for (const MapEntry &m : map) CopyFieldValue(rec, m.from, record, m.to);
            }
            out.Commit(targetLength);
            ++copied;
            ReportProgress(static_cast<int32_t>(copied), 0);
        }
        in.Consume(sourceLength);
    }
    if (int16_t code = out.Flush()) return Fail(code);
    t.header.recordCount += copied;
    ts::StampToday(&t.header);
    if (int16_t code = edit.WriteHeader(t.header)) return code;
    edit.Commit();
    ReportStatus("\nJAX Copy Completed.\n");
    return 0;
}

}  // namespace jax
