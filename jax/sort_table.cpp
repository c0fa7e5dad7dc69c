// SORT: a new table holding the source's records in the order of an index, either one named
// on the command line or one built for the command on a field in a file without a name (in the
// current directory, where JAXTEMP.NDX would be), which goes when the command ends.
//
// The source is opened once, read-shared, and held from its first read to the end of the copy,
// so no process changes it between the index and the copy. The target has no name until it is
// complete.
#include <algorithm>
#include <cstring>
#include <string>

#include "jax/commands.h"
#include "jax/enginefile.h"
#include "jax/build_index_file.h"
#include "jax/index_header_page.h"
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
    if (!ts::WriteTableHeader(target, header)) return StoreCode();
    if (plat::SeekFile(source, 32, plat::SeekFrom::Start) != 32) return Fail(ts::kErrTableRead);
    if (plat::SeekFile(target, 32, plat::SeekFrom::Start) != 32) return Fail(ts::kErrWrite);
    bool keyFound = false;
    uint32_t widths = 1;
    for (int i = 0; i < info.fieldCount; ++i) {
        ts::FieldDescriptor descriptor;
        if (!ts::ReadFieldDescriptor(source, &descriptor)) return StoreCode();
        if (!ts::WriteFieldDescriptor(target, descriptor)) return StoreCode();
        keyFound = keyFound || std::strncmp(descriptor.name, expression.c_str(), 11) == 0;
        widths += descriptor.width;
    }
    if (plat::WriteFile(target, &ts::kHeaderEnd, 1) != 1) return Fail(ts::kErrWrite);
    if (!keyFound) return Fail(ts::kErrNoSuchField);
    // A record length too short for the fields is a damaged header (see PACK).
    if (widths > info.recordLength()) return Fail(ts::kErrTableRead);
    return 0;
}

// The records of a batch: at most this many bytes of them are held at once. Each batch reads
// forward through the source once, so the larger the batch the fewer times a page of the source
// is touched.
constexpr uint32_t kGatherBytes = 32u << 20;

// Appends the record of every index entry, in index order; gives the number copied.
//
// The entries are taken a batch at a time: their record numbers in index order, then the
// records read in the order they lie in the source, each into its place in the batch, then the
// batch appended to the target. So the reads go forward through the source and each page of it
// is touched once a batch, rather than once a record in an order that jumps across the file;
// the target's bytes are those of one read per entry in index order. A batch goes to the target
// in one write.
int16_t CopyInIndexOrder(ts::OpenIndex &index, plat::HFILE source, const TableInfo &info,
                         plat::HFILE target, uint32_t *copied) {
    const uint32_t length = info.recordLength();
    *copied = 0;
    if (index.empty()) return 0;
    const uint32_t capacity =
        std::max<uint32_t>(1, std::min<uint32_t>(kGatherBytes / std::max<uint32_t>(length, 64), info.recordCount()));
    ts::WorkBlock records(capacity * std::max<uint32_t>(length, 1));
    // (record number << 32 | place in the batch): sorted, the order in which to read.
    ts::WorkBlock reads(capacity * uint32_t(sizeof(uint64_t)));
    if (!records.ok() || !reads.ok()) return StoreCode();
    auto *order = reinterpret_cast<uint64_t *>(reads.data());
    // The reads go to a view of the source where it can be mapped: the same bytes and the same
    // short reads, without a system call for each record.
    plat::FileViewGuard view;
    bool viewed = view.Map(source);
    auto readRecord = [&](int64_t offset, uint8_t *into) {
        return viewed ? plat::ReadFileView(view.view(), offset, into, length)
                      : plat::ReadFileAt(source, offset, into, length);
    };
    ts::IndexEntryText entry;
    if (!ts::IndexFirst(index, &entry)) return StoreCode();
    for (bool more = true; more;) {
        uint32_t n = 0;
        while (more && n < capacity) {
            // An entry naming no record of the table belongs to a damaged index.
            if (entry.recno == 0 || entry.recno > info.recordCount())
                return Fail(ts::kErrTableRead);
            order[n] = uint64_t(entry.recno) << 32 | n;
            ++n;
            if (!ts::IndexNext(index, &entry)) return StoreCode();
            more = !index.endFlag();
        }
        std::sort(order, order + n);
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t recno = uint32_t(order[k] >> 32), place = uint32_t(order[k]);
            int64_t offset = int64_t(ts::RecordOffset(info.header, recno));
            if (readRecord(offset, records.data() + size_t(place) * length) != int32_t(length))
                return Fail(ts::kErrTableRead);
        }
        const uint32_t bytes = n * length;
        if (bytes > 0 && plat::WriteFile(target, records.data(), bytes) != int32_t(bytes))
            return Fail(ts::kErrWrite);
        for (uint32_t i = 0; i < n; ++i) {
            ++*copied;
            ReportProgress(static_cast<int32_t>(*copied), static_cast<int32_t>(info.recordCount()));
        }
    }
    return 0;
}

// Sorts the open source through the open index into a new target.
int16_t SortWith(plat::HFILE indexFile, const char *indexName, plat::HFILE sourceFile,
                 const char *target) {
    ts::OpenIndex index;
    // The index is walked with a positioned read a page, each leaf once: a view of it would
    // fault its pages in again and again as the walk jumps across the file.
    if (!index.Attach(indexFile, indexName)) return StoreCode();
    std::string expression;
    if (int16_t code = ReadKeyExpression(indexFile, &expression)) return code;
    TableInfo info;
    if (int16_t code = ReadTableInfo(sourceFile, &info)) return code;

    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(target, &sector);
    if (sector == 0) sector = 512;
    uint64_t bytes = info.headerLength() + uint64_t(info.recordCount()) * info.recordLength();
    uint64_t needed = (bytes / sector + 1) * sector;
    if (int64_t(needed) > free) return Fail(ts::kErrDiskFull);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);

    Replacement targetFile;
    if (int16_t code = targetFile.Create(target, FileRole::SecondFile)) return code;
    if (int16_t code = WriteTargetHeader(sourceFile, info, targetFile.get(), expression)) return code;
    uint32_t copied = 0;
    if (int16_t code = CopyInIndexOrder(index, sourceFile, info, targetFile.get(), &copied))
        return code;
    uint8_t count[4];
    plat::StoreU32(count, copied);
    if (!ts::WriteExact(targetFile.get(), 4, count, 4)) return StoreCode();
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
    if (std::strcmp(source, target) == 0) return Fail(kErrSameFile);
    if (std::strchr(key, '.') != nullptr) return SortThrough(source, key, target);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);
    EngineFile sourceFile;
    if (int16_t code = sourceFile.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    Replacement index;
    if (int16_t code = BuildUnplacedIndex(sourceFile.get(), key, kTemporaryIndex, &index))
        return code;
    ReportStatus("\n\nJAX Index Completed.\n");
    return SortWith(index.get(), kTemporaryIndex, sourceFile.get(), target);
}

}  // namespace jax
