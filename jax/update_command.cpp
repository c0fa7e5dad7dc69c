// UPDATE: one field of one record gets a new value, and an index on that field can be kept in
// step. In append-key mode (six words) the old version of the record stays behind as a deleted
// record at the end of the table, which the index finds under the old key.
//
// Every check comes before the first change. The index is changed in a copy without a name, the
// table in place (jax/table_edit.h); the copy takes the index's place only after the table's
// writes succeeded, and should that fail the table's writes are taken back. Either way a failure
// leaves table and index as they were, in step; both stay open, exclusive, to the end.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "jax/commands.h"
#include "jax/condition.h"
#include "jax/index_header_page.h"
#include "jax/names.h"
#include "jax/replacement.h"
#include "jax/reports.h"
#include "jax/table_edit.h"
#include "jax/table_access.h"

namespace jax {

namespace {


// The value of FIELD=value: the text after the "=" (or ".EQ.") exactly as written.
std::string_view AssignedValue(std::string_view word) {
    size_t i = 0;
    while (i < word.size() && (std::isalnum(static_cast<unsigned char>(word[i])) || word[i] == '_')) ++i;
    if (i < word.size() && word[i] == '=') return word.substr(i + 1);
    return word.substr(std::min(word.size(), i + 4));
}

struct Change {
    uint32_t recno = 0;
    std::string field;
    std::string value;
    char type = 'C';
    uint8_t decimals = 0;
};

// The index a change keeps in step: the old one, open exclusively and checked, and the copy
// the change is made in.
struct IndexChange {
    CommandFile old;
    Replacement copy;
    ts::OpenIndex index;  // attached to the copy
    std::string name;
};

// Opens and checks the index (142, 150, 57, 64) and copies it into a file without a name.
int16_t PrepareIndex(const std::string &indexName, const Change &c, IndexChange *x) {
    x->name = indexName;
    if (x->old.Open(indexName, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index) != 0)
        return Fail(kErrIndexNotOpened);
    ts::WorkBlock block(1u << 20);
    if (!block.ok()) return Fail(ts::kErrNoMemory);
    uint8_t *page = block.data();
    if (!ts::ReadPage(x->old.get(), 0, page)) return Fail(ts::kErrIndexRead);
    if (KeyExpressionOf(page) != c.field) return Fail(kErrWrongKeyField);
    if (int16_t code = x->copy.Create(indexName, ts::FileRole::Index)) return code;
    int64_t size = plat::FileSize(x->old.get());
    if (size < 0) return Fail(ts::kErrIndexRead);
    for (int64_t at = 0; at < size;) {
        uint32_t n = uint32_t(std::min<int64_t>(size - at, 1 << 20));
        if (!ts::ReadAt(x->old.get(), uint64_t(at), block.data(), n, ts::kErrIndexRead)) return StoreCode();
        if (!ts::WriteAt(x->copy.get(), uint64_t(at), block.data(), n)) return StoreCode();
        at += n;
    }
    if (!x->index.Attach(x->copy.get(), indexName)) return StoreCode();
    if (c.value.size() > x->index.header().keyLength) return Fail(ts::kErrKeyText);
    return 0;
}

// Moves the record's entry from its old key to the new one, in the copy. In append-key mode the
// old entry goes to the copy of the record at `appended` instead of being removed.
int16_t UpdateIndex(IndexChange &x, const Change &c, std::string_view oldField, uint32_t appended) {
    ts::OpenIndex &index = x.index;
    const ts::IndexHeader &h = index.header();
    bool character = h.keyType == 0;
    std::string oldKey(oldField.substr(0, std::min<size_t>(oldField.size(), ts::kMaxKeyLength)));
    std::string newKey = c.value;
    if (character) {
        oldKey.resize(h.keyLength, ' ');
        newKey.resize(h.keyLength, ' ');
    }
    ts::IndexSettings &s = index.settings();
    s.decimals = c.decimals;
    s.dateKey = c.type == 'D';
    s.afterEqual = true;
    s.duplicates = true;
    ts::KeyOrder order;
    if (!index.empty() && !ts::DetectOrder(index, &order)) return StoreCode();
    if (appended != 0) {
        if (!ts::IndexChangeRecno(index, oldKey, c.recno, appended)) return StoreCode();
    } else {
        ts::IndexEntryText neighbour;
        if (!ts::IndexDelete(index, c.recno, oldKey, &neighbour)) return StoreCode();
    }
    if (!ts::IndexInsert(index, c.recno, newKey)) return StoreCode();
    if (!index.WriteHeader()) return StoreCode();
    return 0;
}

}  // namespace

int16_t UpdateRecord(const char *tableName, const char *recordWord, const char *assignment,
                     const char *indexName, bool appendKey) {
    std::string name = tableName;
    Upper(name.data());
    CommandFile table;
    if (int16_t code = table.Open(name, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Table))
        return code;
    Change c;
    c.recno = static_cast<uint32_t>(ReadLong(recordWord));
    Condition parsed;
    if (int16_t code = ParsePlainCondition(assignment, &parsed)) return Fail(code);
    if (parsed.op != Operator::Equal) return Fail(kErrNotAssignment);
    c.field = parsed.fieldName;
    Upper(c.field.data());
    c.value = std::string(AssignedValue(assignment));

    TableLayout t;
    if (int16_t code = ReadTableLayout(table.get(), &t)) return code;
    ts::WorkBlock record(t.header.recordLength);
    if (!record.ok()) return Fail(ts::kErrNoMemory);
    if (c.recno == 0 || c.recno > t.header.recordCount) return Fail(ts::kErrNoRecno);
    int found = FindField(t, c.field);
    if (found < 0) return Fail(ts::kErrNoSuchField);
    const RecordField &f = t.fields[size_t(found)];
    c.type = f.type;
    c.decimals = f.decimals;
    if (c.value.size() > f.width) return Fail(ts::kErrKeyText);

    uint8_t *rec = record.data();
    if (!ts::ReadRecord(table.get(), t.header, c.recno, rec)) return StoreCode();
    bool live = rec[0] == ts::kLiveMark;
    if (live) rec[0] = ts::kDeletedMark;
    std::string oldField(reinterpret_cast<const char *>(rec + f.offset), f.width);

    IndexChange x;
    bool indexed = indexName != nullptr;
    bool appending = indexed && appendKey;
    uint32_t appended = appending ? t.header.recordCount + 1 : 0;
    if (appending && !ts::HoldsCountedRecords(table.get(), t.header)) return StoreCode();
    if (indexed) {
        std::string index = indexName;
        Upper(index.data());
        if (int16_t code = PrepareIndex(index, c, &x)) return code;
        if (int16_t code = UpdateIndex(x, c, oldField, appended)) return code;
    }

    TableEdit edit(table.get());
    if (appending) {
        // The old version, marked deleted, beyond the counted records.
        if (int16_t code = edit.Begin(ts::RecordOffset(t.header, appended))) return code;
        if (int16_t code = edit.WriteRecord(t.header, appended, rec)) return code;
        t.header.recordCount += 1;
    }
    ts::StampToday(&t.header);
    if (int16_t code = edit.WriteHeader(t.header)) return code;
    std::memset(rec + f.offset, ' ', f.width);
    std::memcpy(rec + f.offset, c.value.data(), c.value.size());
    if (live) rec[0] = ts::kLiveMark;
    if (int16_t code = edit.WriteRecord(t.header, c.recno, rec)) return code;
    if (indexed) {
        x.index.Detach();
        if (int16_t code = x.copy.Place(x.name, plat::Placement::Replace)) return code;
    }
    edit.Commit();
    ReportStatus("\n\nJAX Update Completed.\n");
    return 0;
}

}  // namespace jax
