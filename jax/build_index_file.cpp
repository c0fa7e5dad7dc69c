// INDEX: every record's key, in record order, inserted into a new index file.
#include "jax/build_index_file.h"

#include <algorithm>
#include <memory>
#include <cstring>
#include <string>
#include <string_view>

#include "jax/commands.h"
#include "jax/table_access.h"
#include "jax/engine_state.h"
#include "jax/record_scanner.h"
#include "jax/reports.h"
#include "platform/memory.h"
#include "platform/msgbox.h"

namespace jax {

namespace {

constexpr uint16_t kLongestKey = 100;
constexpr uint32_t kCachePageBytes = 522;  // a page and its directory entry

// The key length of a field: its width, or 100 when the user agrees to index only that much
// of a longer field. 0 when the user said No.
uint16_t AskKeyLength(uint8_t width) {
    if (width <= kLongestKey) return width;
    std::string text = "Field length is too long. Index first " + std::to_string(kLongestKey) +
                       " characters?";
    int16_t answer = plat::MessageBox(0, text.c_str(), "JAX INDEX",
                                      plat::kMbIconQuestion | plat::kMbYesNo);
    return answer == plat::kIdYes ? kLongestKey : 0;
}

struct KeyField {
    uint16_t offset = 0;
    uint16_t keyLength = 0;  // bytes of the stored key
    uint16_t textLength = 0; // characters of the record that make the key text
    uint16_t keyType = 0;
    int16_t decimals = 0;
    bool dateKey = false;
};

int16_t DescribeKey(const RecordField &field, KeyField *key) {
    key->offset = field.offset;
    switch (field.type) {
    case 'L': return Fail(kErrLogicalKey);
    case 'M': return Fail(kErrMemoKey);
    default: break;
    }
    // A field of width 0 holds no key text: its descriptor is damaged, as a header whose fields
    // do not fit its records is.
    if (field.width == 0) return Fail(ts::kErrTableRead);
    switch (field.type) {
    case 'C':
        key->keyLength = AskKeyLength(field.width);
        if (key->keyLength == 0) return Fail(kErrKeyLengthRefused);
        key->textLength = key->keyLength;
        key->keyType = 0;
        return 0;
    default:
        key->keyLength = ts::kNumericKeyLength;
        key->textLength = field.width;
        key->keyType = 1;
        key->dateKey = field.type == 'D';
        key->decimals = field.decimals;
        return 0;
    }
}

// Inserts every record's key; the index is attached and empty.
int16_t InsertAllKeys(plat::HFILE table, const TableLayout &info, const KeyField &key,
                      ts::IndexBuild &build) {
    RecordScanner scanner;
    if (int16_t code = scanner.Prepare(info.recordLength(), info.recordCount())) return code;
    scanner.Start(table, info.headerLength(), 1, info.recordCount(), 1);
    uint32_t r = 0;
    while (const char *record = scanner.Next(&r)) {
        std::string_view text(record + key.offset, key.textLength);
        if (!build.Insert(r, text)) return StoreCode();
        ReportProgress(static_cast<int32_t>(r), static_cast<int32_t>(info.recordCount()));
    }
    return scanner.code();
}

int16_t BuildOpened(plat::HFILE table, const TableLayout &info, const KeyField &key,
                    plat::HFILE indexFile, const char *indexName) {
    ts::OpenIndex index;
    if (!index.Attach(indexFile, indexName)) return StoreCode();
    ts::IndexSettings &settings = index.settings();
    settings.decimals = key.decimals;
    settings.dateKey = key.dateKey;
    settings.afterEqual = true;  // equal keys stay in record order: SORT is stable
    settings.duplicates = true;

    uint32_t largestFree = plat::GlobalLargestFree();
    int16_t given = Engine().cachePages;
    int cachePages = BuildCacheCapacity(info.recordCount(), index.header().keysPerPage, given,
                                        largestFree, kMaxBuildCachePages);
    // The build places keys in the command's order, which the first keys cannot tell.
    ts::IndexBuild build(index, Engine().descending ? ts::KeyOrder::Descending : ts::KeyOrder::Ascending,
                         BuildMemoryPages(key.keyLength, given, largestFree), cachePages);
    if (!build.ok()) return StoreCode();
    // On failure the pages held are dropped unwritten: the file goes anyway.
    if (int16_t code = InsertAllKeys(table, info, key, build)) return code;
    if (!build.Finish()) return StoreCode();
    return 0;
}

}  // namespace

int BuildCacheCapacity(uint32_t recordCount, uint16_t keysPerPage, int16_t givenPages,
                       uint32_t largestFree, int maxPages) {
    // The estimated tree: 1 plus the pages of each level, from the leaves up; doubled.
    uint64_t total = 1;
    for (uint64_t p = recordCount; p > 1;) {
        p = (p + keysPerPage - 1) / std::max<uint16_t>(keysPerPage, 1);
        total += p;
    }
    total = std::min<uint64_t>(total * 2, uint64_t(std::max(maxPages, 0)));
    int64_t capacity = int64_t(largestFree / kCachePageBytes) - 2;
    if (givenPages > 0 && givenPages < capacity) capacity = givenPages;
    capacity = std::min<int64_t>(capacity, int64_t(total));
    return capacity < 3 ? 0 : static_cast<int>(capacity);
}

uint32_t BuildMemoryPages(uint16_t keyLength, int16_t givenPages, uint32_t largestFree) {
    uint32_t pageBytes = ts::IndexBuild::MemoryPageBytes(keyLength);
    uint32_t pages = std::min(kMaxBuildMemory, largestFree) / pageBytes;
    if (givenPages > 0) pages = std::min<uint32_t>(pages, uint32_t(givenPages));
    return pages < 3 ? 0 : pages;
}

namespace {

// Steps 1 to 5 of a build over an open table: its header (123 without records), the key field
// and the key it gives (the question of a long field asked here, once).
int16_t PrepareKey(plat::HFILE table, const char *keyField, TableLayout *info, std::string *fieldName,
                   KeyField *key) {
    if (int16_t code = ReadTableLayout(table, info, LayoutCheck::NamedFields)) return code;
    if (info->recordCount() == 0) return Fail(kErrNoRecords);
    *fieldName = keyField;
    ts::UpperInPlace(*fieldName);
    RecordField field;
    if (int16_t code = FieldNamed(*info, *fieldName, &field)) return code;
    return DescribeKey(field, key);
}

int16_t BuildPrepared(plat::HFILE table, const TableLayout &info, const std::string &fieldName,
                      const KeyField &key, const char *index, Replacement *out) {
    if (int16_t code = out->Create(index, FileRole::Index)) return code;
    if (!ts::WriteNewIndexHeaderPage(out->get(), fieldName, key.keyLength, key.keyType))
        return StoreCode();
    return BuildOpened(table, info, key, out->get(), index);
}

// Every record's key into `sort`, in record order.
int16_t AddAllKeys(plat::HFILE table, const TableLayout &info, const KeyField &key, ts::KeySort &sort) {
    RecordScanner scanner;
    if (int16_t code = scanner.Prepare(info.recordLength(), info.recordCount())) return code;
    scanner.Start(table, info.headerLength(), 1, info.recordCount(), 1);
    uint32_t r = 0;
    while (const char *record = scanner.Next(&r)) {
        sort.Add(std::string_view(record + key.offset, key.textLength));
        ReportProgress(static_cast<int32_t>(r), static_cast<int32_t>(info.recordCount()));
    }
    return scanner.code();
}

}  // namespace

int16_t BuildUnplacedIndex(plat::HFILE table, const char *keyField, const char *index,
                           Replacement *out) {
    TableLayout info;
    std::string fieldName;
    KeyField key;
    if (int16_t code = PrepareKey(table, keyField, &info, &fieldName, &key)) return code;
    return BuildPrepared(table, info, fieldName, key, index, out);
}

int16_t OrderByField(plat::HFILE table, const char *keyField, const char *index, FieldOrder *out) {
    TableLayout info;
    KeyField key;
    if (int16_t code = PrepareKey(table, keyField, &info, &out->expression, &key)) return code;
    ts::KeyKind kind;
    kind.keyType = key.keyType;
    kind.keyLength = key.keyLength;
    kind.decimals = key.decimals;
    kind.dateKey = key.dateKey;
    kind.order = Engine().descending ? ts::KeyOrder::Descending : ts::KeyOrder::Ascending;
    // The sort holds less than the tree would; within the memory the tree may take.
    uint64_t room = std::min(kMaxBuildMemory, plat::GlobalLargestFree());
    if (ts::KeySort::Handles(kind) && ts::KeySort::BytesFor(kind, info.recordCount()) <= room) {
        auto sort = std::make_unique<ts::KeySort>(kind, info.recordCount());
        if (!sort->ok()) return StoreCode();
        if (int16_t code = AddAllKeys(table, info, key, *sort)) return code;
        if (sort->Sort()) {
            // The copy needs the order only: the keys' memory goes before it.
            if (!sort->MoveOrderTo(&out->recnos)) return StoreCode();
            out->count = sort->count();
            out->sorted = true;
            return 0;
        }
    }
    return BuildPrepared(table, info, out->expression, key, index, &out->tree);
}

int16_t BuildIndexFile(const char *table, const char *keyField, const char *index,
                       plat::Placement placement) {
    if (std::strcmp(table, index) == 0) return Fail(kErrSameFile);
    if (placement == plat::Placement::New && ts::FileExists(index)) return Fail(kErrTargetExists);
    CommandFile tableFile;
    if (int16_t code = tableFile.Open(table, OpenMode::ReadShared, FileRole::Table)) return code;
    Replacement built;
    if (int16_t code = BuildUnplacedIndex(tableFile.get(), keyField, index, &built)) return code;
    return built.Place(index, placement);
}

int16_t BuildIndex(const char *table, const char *keyField, const char *index) {
    if (int16_t code = BuildIndexFile(table, keyField, index, plat::Placement::New)) return code;
    ReportStatus("\n\nJAX Index Completed.\n");
    return 0;
}

}  // namespace jax
