// UPDATE: one field of one record gets a new value, and an index on that field can be kept in
// step. In append-key mode (six words) the old version of the record stays behind as a deleted
// record at the end of the table, which the index finds under the old key.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "jax/commands.h"
#include "jax/condition.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_layout.h"

namespace jax {

namespace {

constexpr int16_t kNoSuchField = 34;
constexpr int16_t kWrongKeyField = 57;
constexpr int16_t kValueTooLong = 64;
constexpr int16_t kNoSuchRecord = 106;
constexpr int16_t kNotAssignment = 116;
constexpr int16_t kIndexNotOpened = 142;
constexpr int16_t kIndexHeaderShort = 150;

// The value of FIELD=value: the text after the "=" (or ".EQ.") exactly as written.
std::string_view AssignedValue(std::string_view word) {
    size_t i = 0;
    while (i < word.size() && (std::isalnum(static_cast<unsigned char>(word[i])) || word[i] == '_')) ++i;
    if (i < word.size() && word[i] == '=') return word.substr(i + 1);
    return word.substr(std::min(word.size(), i + 4));
}

// The index's key expression: up to 10 characters, to the first blank, upper-cased.
std::string KeyExpression(const uint8_t *page) {
    std::string e;
    for (size_t i = 0; i < 10; ++i) {
        char c = static_cast<char>(page[ts::kExpressionOffset + i]);
        if (c == ' ' || c == '\0') break;
        e += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return e;
}

struct Change {
    uint32_t recno = 0;
    std::string field;
    std::string value;
    char type = 'C';
    uint8_t decimals = 0;
};

// Moves the record's entry from its old key to the new one. In append-key mode the old entry
// goes to the copy at `appended` instead of being removed.
int16_t UpdateIndex(const std::string &indexName, const Change &c, std::string_view oldField,
                    uint32_t appended) {
    CommandFile file;
    if (file.Open(indexName, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index) != 0)
        return Fail(kIndexNotOpened);
    ts::OpenIndex index;
    if (!index.Attach(file.get(), indexName)) return StoreCode();
    ts::WorkBlock page(ts::kPageWork);
    if (!page.ok()) return Fail(48);
    if (!ts::ReadPage(file.get(), 0, page.data())) return Fail(kIndexHeaderShort);
    if (KeyExpression(page.data()) != c.field) return Fail(kWrongKeyField);

    const ts::IndexHeader &h = index.header();
    bool character = h.keyType == 0;
    std::string oldKey(oldField.substr(0, std::min<size_t>(oldField.size(), ts::kMaxKeyLength)));
    if (c.value.size() > h.keyLength) return Fail(kValueTooLong);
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
    if (parsed.op != Operator::Equal) return Fail(kNotAssignment);
    c.field = parsed.fieldName;
    Upper(c.field.data());
    c.value = std::string(AssignedValue(assignment));

    TableLayout t;
    if (int16_t code = ReadTableLayout(table.get(), &t)) return code;
    ts::WorkBlock record(t.header.recordLength);
    if (!record.ok()) return Fail(48);
    if (c.recno == 0 || c.recno > t.header.recordCount) return Fail(kNoSuchRecord);
    int found = -1;
    for (size_t i = 0; i < t.descriptors.size() && found < 0; ++i) {
        if (std::strncmp(t.descriptors[i].name, c.field.c_str(), ts::kFieldNameSize) == 0)
            found = static_cast<int>(i);
    }
    if (found < 0) return Fail(kNoSuchField);
    const RecordField &f = t.fields[size_t(found)];
    c.type = f.type;
    c.decimals = f.decimals;
    if (c.value.size() > f.width) return Fail(kValueTooLong);

    uint8_t *rec = record.data();
    if (!ts::ReadRecord(table.get(), t.header, c.recno, rec)) return StoreCode();
    bool live = rec[0] == ts::kLiveMark;
    if (live) rec[0] = ts::kDeletedMark;

    if (indexName != nullptr) {
        std::string index = indexName;
        Upper(index.data());
        uint32_t appended = 0;
        if (appendKey) {
            // The old version, marked deleted, at the end of the table.
            if (!ts::HoldsCountedRecords(table.get(), t.header)) return StoreCode();
            if (!ts::WriteRecord(table.get(), t.header, t.header.recordCount + 1, rec)) return StoreCode();
            appended = t.header.recordCount + 1;
        }
        std::string_view oldField(reinterpret_cast<const char *>(rec + f.offset), f.width);
        if (int16_t code = UpdateIndex(index, c, oldField, appended)) return code;
        if (appendKey) t.header.recordCount += 1;
    }

    ts::StampToday(&t.header);
    if (!ts::WriteTableHeader(table.get(), t.header)) return StoreCode();
    std::memset(rec + f.offset, ' ', f.width);
    std::memcpy(rec + f.offset, c.value.data(), c.value.size());
    if (live) rec[0] = ts::kLiveMark;
    if (!ts::WriteRecord(table.get(), t.header, c.recno, rec)) return StoreCode();
    ReportStatus("\n\nJAX Update Completed.\n");
    return 0;
}

}  // namespace jax
