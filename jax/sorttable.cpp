// SORT: a new table holding the source's records in the order of an index, either one named
// on the command line or one built for the command on a field in a file without a name (in the
// current directory, where JAXTEMP.NDX would be), which goes when the command ends.
//
// The source is opened once, read-shared, and held from its first read to the end of the copy,
// so no process changes it between the index and the copy. The target has no name until it is
// complete.
#include <cstring>
#include <string>

#include "jax/commands.h"
#include "jax/enginefile.h"
#include "jax/indexbuild.h"
#include "jax/indexheaderpage.h"
#include "jax/outputbuffer.h"
#include "jax/replacement.h"
#include "jax/reports.h"
#include "platform/endian.h"
#include "platform/fileview.h"

namespace jax {

namespace {

constexpr const char *kTemporaryIndex = "JAXTEMP.NDX";

// Writes the target's header, descriptors and terminator; 34 when no field is named like the
// index's key expression.
int16_t WriteTargetHeader(plat::HFILE source, const TableInfo &info, plat::HFILE target,
                          const std::string &expression) {
    ts::TableHeader header = info.header;
    ts::StampToday(&header);
    if (!ts::WriteTableHeader(target, header)) return LastCode();
    if (plat::SeekFile(source, 32, plat::SeekFrom::Start) != 32) return ts::SetErrorCell(44);
    if (plat::SeekFile(target, 32, plat::SeekFrom::Start) != 32) return ts::SetErrorCell(55);
    bool keyFound = false;
    uint32_t widths = 1;
    for (int i = 0; i < info.fieldCount; ++i) {
        ts::FieldDescriptor descriptor;
        if (!ts::ReadFieldDescriptor(source, &descriptor)) return LastCode();
        if (!ts::WriteFieldDescriptor(target, descriptor)) return LastCode();
        keyFound = keyFound || std::strncmp(descriptor.name, expression.c_str(), 11) == 0;
        widths += descriptor.width;
    }
    if (plat::WriteFile(target, &ts::kHeaderEnd, 1) != 1) return ts::SetErrorCell(55);
    if (!keyFound) return ts::SetErrorCell(34);
    // A record length too short for the fields is a damaged header (see PACK).
    if (widths > info.recordLength()) return ts::SetErrorCell(ts::kErrTableRead);
    return 0;
}

// Appends the record of every index entry, in index order; gives the number copied.
int16_t CopyInIndexOrder(ts::OpenIndex &index, plat::HFILE source, const TableInfo &info,
                         plat::HFILE target, uint32_t *copied) {
    OutputBuffer output;
    if (int16_t code = output.Prepare(target, info.recordLength())) return code;
    ts::WorkBlock record(info.recordLength() + 1u);
    if (!record.ok()) return LastCode();
    *copied = 0;
    if (index.empty()) return 0;
    // One positioned read per record, in index order. The reads go to a view of the source
    // where it can be mapped: the same bytes and the same short reads, without a system call
    // for each of a million scattered records.
    plat::FileViewGuard view;
    bool viewed = view.Map(source);
    auto readRecord = [&](int64_t offset) {
        return viewed ? plat::ReadFileView(view.view(), offset, record.data(), info.recordLength())
                      : plat::ReadFileAt(source, offset, record.data(), info.recordLength());
    };
    ts::IndexEntryText entry;
    if (!ts::IndexFirst(index, &entry)) return LastCode();
    do {
        // An entry naming no record of the table belongs to a damaged index.
        if (entry.recno == 0 || entry.recno > info.recordCount())
            return ts::SetErrorCell(ts::kErrTableRead);
        int64_t offset = int64_t(ts::RecordOffset(info.header, entry.recno));
        if (readRecord(offset) != int32_t(info.recordLength())) return ts::SetErrorCell(ts::kErrTableRead);
        if (int16_t code = output.Append(record.chars())) return code;
        ++*copied;
        ReportProgress(static_cast<int32_t>(*copied), static_cast<int32_t>(info.recordCount()));
        if (!ts::IndexNext(index, &entry)) return LastCode();
    } while (!index.endFlag());
    return output.Flush();
}

// Sorts the open source through the open index into a new target.
int16_t SortWith(plat::HFILE indexFile, const char *indexName, plat::HFILE sourceFile,
                 const char *target) {
    ts::OpenIndex index;
    if (!index.Attach(indexFile, indexName)) return LastCode();
    index.ReadThroughView();  // held deny-write and only walked
    std::string expression;
    if (int16_t code = ReadKeyExpression(indexFile, &expression)) return code;
    TableInfo info;
    if (int16_t code = ReadTableInfo(sourceFile, &info)) return code;

    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(target, &sector);
    if (sector == 0) sector = 512;
    uint64_t bytes = info.headerLength() + uint64_t(info.recordCount()) * info.recordLength();
    uint64_t needed = (bytes / sector + 1) * sector;
    if (int64_t(needed) > free) return ts::SetErrorCell(ts::kErrDiskFull);
    if (ts::FileExists(target)) return ts::SetErrorCell(87);

    Replacement targetFile;
    if (int16_t code = targetFile.Create(target, FileRole::SecondFile)) return code;
    if (int16_t code = WriteTargetHeader(sourceFile, info, targetFile.get(), expression)) return code;
    uint32_t copied = 0;
    if (int16_t code = CopyInIndexOrder(index, sourceFile, info, targetFile.get(), &copied))
        return code;
    uint8_t count[4];
    plat::StoreU32(count, copied);
    if (!ts::WriteExact(targetFile.get(), 4, count, 4)) return LastCode();
    if (int16_t code = targetFile.Place(target, plat::Placement::New)) return code;
    ReportStatus("\n\nJAX Sort Completed.\n");
    return 0;
}

int16_t SortThrough(const char *source, const char *indexName, const char *target) {
    EngineFile indexFile;
    if (int16_t code = indexFile.Open(indexName, OpenMode::ReadShared, FileRole::Index))
        return code;
    EngineFile sourceFile;
    if (int16_t code = sourceFile.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    return SortWith(indexFile.get(), indexName, sourceFile.get(), target);
}

}  // namespace

int16_t SortTable(const char *source, const char *key, const char *target) {
    if (std::strcmp(source, target) == 0) return ts::SetErrorCell(47);
    if (std::strchr(key, '.') != nullptr) return SortThrough(source, key, target);
    if (ts::FileExists(target)) return ts::SetErrorCell(87);
    EngineFile sourceFile;
    if (int16_t code = sourceFile.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    Replacement index;
    if (int16_t code = BuildUnplacedIndex(sourceFile.get(), key, kTemporaryIndex, &index))
        return code;
    ReportStatus("\n\nJAX Index Completed.\n");
    return SortWith(index.get(), kTemporaryIndex, sourceFile.get(), target);
}

}  // namespace jax
