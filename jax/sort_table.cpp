// SORT: a new table holding the source's records in the order of an index, either one named
// on the command line or the order an index on a field would give. For a field the keys are
// sorted in memory where they allow it (ts::KeySort: the same order, ties in record order);
// otherwise the index is built for the command in a file without a name (in the current
// directory, where JAXTEMP.NDX would be), which goes when the command ends.
//
// The source is opened once, read-shared, and held from its first read to the end of the copy,
// so no process changes it between the index and the copy. The target has no name until it is
// complete.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "jax/commands.h"
#include "jax/table_access.h"
#include "jax/build_index_file.h"
#include "jax/index_header_page.h"
#include "jax/memo_file.h"
#include "jax/replacement.h"
#include "jax/reports.h"
#include "platform/endian.h"
#include "platform/fileview.h"

namespace jax {

namespace {

constexpr const char *kTemporaryIndex = "JAXTEMP.NDX";

// Writes the target's header, descriptors and terminator; 34 when no field is named like the
// index's key expression.
int16_t WriteTargetHeader(const TableLayout &info, plat::HFILE target,
                          const std::string &expression) {
    ts::TableHeader header = info.header;
    ts::StampToday(&header);
    if (int16_t code = WriteTableLayout(target, header, info.descriptors)) return code;
    if (FindField(info, expression) < 0) return Fail(ts::kErrNoSuchField);
    // A record length too short for the fields is a damaged header (see PACK).
    if (!FieldsFitRecord(info)) return Fail(ts::kErrTableRead);
    return 0;
}

// The records of a batch: at most this many bytes of them are held at once. Each batch reads
// forward through the source once, so the larger the batch the fewer times a page of the source
// is touched.
constexpr uint32_t kGatherBytes = 32u << 20;

// Sorts (record number << 32 | place) words as std::sort sorts them (by record number, equal
// numbers by place, which the words start in): a radix sort of the record numbers, 11 bits a
// pass, as many passes as `maxRecno` needs (two up to 4 million records). `spare` holds n words.
void SortByRecord(uint64_t *words, uint64_t *spare, uint32_t n, uint32_t maxRecno) {
    constexpr int kBits = 11;
    constexpr uint32_t kBuckets = 1u << kBits;
    uint32_t start[kBuckets];
    uint64_t *from = words, *to = spare;
    for (int shift = 32; shift < 64 && (uint64_t(maxRecno) >> (shift - 32)) != 0; shift += kBits) {
        std::fill(start, start + kBuckets, 0u);
        for (uint32_t i = 0; i < n; ++i) ++start[(from[i] >> shift) & (kBuckets - 1)];
        uint32_t sum = 0;
        for (uint32_t &s : start) sum += std::exchange(s, sum);
        for (uint32_t i = 0; i < n; ++i) to[start[(from[i] >> shift) & (kBuckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != words) std::memcpy(words, from, size_t(n) * sizeof(uint64_t));
}

// Gives the record numbers of the next entries in index order: up to `max` into `out`, *got of
// them (0 after the last). 0 or the code.
using EntrySource = std::function<int16_t(uint32_t *out, uint32_t max, uint32_t *got)>;

// Appends the record of every entry the source gives, in its order; gives the number copied.
//
// The entries are taken a batch at a time: their record numbers in index order, then the
// records read in the order they lie in the source, each into its place in the batch, then the
// batch appended to the target. So the reads go forward through the source and each page of it
// is touched once a batch, rather than once a record in an order that jumps across the file;
// the target's bytes are those of one read per entry in index order. A batch goes to the target
// in one write.
int16_t CopyInIndexOrder(const EntrySource &entries, plat::HFILE source, const TableLayout &info,
                         plat::HFILE target, uint32_t *copied) {
    const uint32_t length = info.recordLength();
    *copied = 0;
    const uint32_t capacity =
        std::max<uint32_t>(1, std::min<uint32_t>(kGatherBytes / std::max<uint32_t>(length, 64), info.recordCount()));
    ts::WorkBlock records(capacity * std::max<uint32_t>(length, 1));
    // (record number << 32 | place in the batch): sorted, the order in which to read.
    ts::WorkBlock reads(capacity * uint32_t(sizeof(uint64_t)));
    ts::WorkBlock spareReads(capacity * uint32_t(sizeof(uint64_t)));
    ts::WorkBlock numbers(capacity * uint32_t(sizeof(uint32_t)));
    if (!records.ok() || !reads.ok() || !spareReads.ok() || !numbers.ok()) return StoreCode();
    auto *order = reinterpret_cast<uint64_t *>(reads.data());
    auto *recnos = reinterpret_cast<uint32_t *>(numbers.data());
    // The reads go to a view of the source where it can be mapped: the same bytes and the same
    // short reads, without a system call for each record.
    plat::FileViewGuard view;
    bool viewed = view.Map(source);
    auto readRecord = [&](int64_t offset, uint8_t *into) {
        return viewed ? plat::ReadFileView(view.view(), offset, into, length)
                      : plat::ReadFileAt(source, offset, into, length);
    };
    for (;;) {
        uint32_t n = 0;
        if (int16_t code = entries(recnos, capacity, &n)) return code;
        if (n == 0) return 0;
        for (uint32_t i = 0; i < n; ++i) {
            // An entry naming no record of the table belongs to a damaged index.
            if (recnos[i] == 0 || recnos[i] > info.recordCount()) return Fail(ts::kErrTableRead);
            order[i] = uint64_t(recnos[i]) << 32 | i;
        }
        SortByRecord(order, reinterpret_cast<uint64_t *>(spareReads.data()), n, info.recordCount());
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
}

// Writes the target: the open source's header and fields (34 unless one is named like the
// index's key expression), then the records of the entries in their order.
int16_t SortInto(plat::HFILE sourceFile, const std::string &expression, const EntrySource &entries,
                 const char *target) {
    TableLayout info;
    if (int16_t code = ReadTableLayout(sourceFile, &info, LayoutCheck::NamedFields)) return code;

    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(target, &sector);
    if (sector == 0) sector = 512;
    uint64_t bytes = info.headerLength() + uint64_t(info.recordCount()) * info.recordLength();
    uint64_t needed = (bytes / sector + 1) * sector;
    if (int64_t(needed) > free) return Fail(ts::kErrDiskFull);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);

    Replacement targetFile;
    if (int16_t code = targetFile.Create(target, FileRole::SecondFile)) return code;
    if (int16_t code = WriteTargetHeader(info, targetFile.get(), expression)) return code;
    uint32_t copied = 0;
    if (int16_t code = CopyInIndexOrder(entries, sourceFile, info, targetFile.get(), &copied))
        return code;
    uint8_t count[4];
    plat::StoreU32(count, copied);
    if (!ts::WriteExact(targetFile.get(), 4, count, 4)) return StoreCode();
    if (int16_t code = targetFile.Place(target, plat::Placement::New)) return code;
    ReportStatus("\n\nJAX Sort Completed.\n");
    return 0;
}

// Beyond this the index is walked a page at a time: the reader's memory stays bounded.
constexpr uint64_t kMaxIndexOrderBytes = 64u << 20;

// Sorts the open source through the open index into a new target.
int16_t SortWith(plat::HFILE indexFile, const char *indexName, plat::HFILE sourceFile,
                 const char *target) {
    ts::OpenIndex index;
    if (!index.Attach(indexFile, indexName)) return StoreCode();
    std::string expression;
    if (int16_t code = ReadKeyExpression(indexFile, &expression)) return code;
    if (index.empty())
        return SortInto(sourceFile, expression, [](uint32_t *, uint32_t, uint32_t *got) { return *got = 0, int16_t(0); },
                        target);
    // The whole index read in large pieces and walked in memory.
    if (ts::IndexOrderReader::BytesFor(index.header()) <= kMaxIndexOrderBytes) {
        ts::IndexOrderReader reader;
        bool loaded = false;
        return SortInto(sourceFile, expression, [&](uint32_t *out, uint32_t max, uint32_t *got) {
            if (!loaded && !reader.Load(index)) return StoreCode();
            loaded = true;
            return reader.Next(out, max, got) ? int16_t(0) : StoreCode();
        }, target);
    }
    // A larger one a page at a time: the leaves of an index built in random key order lie all
    // over the file, so each is read once with a positioned read.
    ts::IndexEntryText entry;
    bool started = false;
    return SortInto(sourceFile, expression, [&](uint32_t *out, uint32_t max, uint32_t *got) {
        *got = 0;
        while (*got < max && !index.endFlag()) {
            if (!(started ? ts::IndexNext(index, &entry) : ts::IndexFirst(index, &entry))) return StoreCode();
            if (started && index.endFlag()) break;
            started = true;
            out[(*got)++] = entry.recno;
        }
        return int16_t(0);
    }, target);
}

int16_t SortThrough(const char *source, const char *indexName, const char *target) {
    CommandFile indexFile;
    if (int16_t code = indexFile.Open(indexName, OpenMode::ReadShared, FileRole::Index))
        return code;
    CommandFile sourceFile;
    if (int16_t code = sourceFile.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    return SortWith(indexFile.get(), indexName, sourceFile.get(), target);
}

}  // namespace

static int16_t SortRecords(const char *source, const char *key, const char *target) {
    if (std::strcmp(source, target) == 0) return Fail(kErrSameFile);
    if (std::strchr(key, '.') != nullptr) return SortThrough(source, key, target);
    if (ts::FileExists(target)) return Fail(kErrTargetExists);
    CommandFile sourceFile;
    if (int16_t code = sourceFile.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    FieldOrder order;
    if (int16_t code = OrderByField(sourceFile.get(), key, kTemporaryIndex, &order)) return code;
    ReportStatus("\n\nJAX Index Completed.\n");
    if (!order.sorted) return SortWith(order.tree.get(), kTemporaryIndex, sourceFile.get(), target);
    const auto *sorted = reinterpret_cast<const uint32_t *>(order.recnos.data());
    uint32_t next = 0;
    return SortInto(sourceFile.get(), order.expression, [&](uint32_t *out, uint32_t max, uint32_t *got) {
        *got = std::min(max, order.count - next);
        std::memcpy(out, sorted + next, size_t(*got) * sizeof(uint32_t));
        next += *got;
        return int16_t(0);
    }, target);
}

// The records keep their memo block numbers: the memo file goes beside the sorted table.
int16_t SortTable(const char *source, const char *key, const char *target) {
    return WriteWithMemoFile(source, target, MemoContents::Copy, [&] { return SortRecords(source, key, target); });
}

}  // namespace jax
