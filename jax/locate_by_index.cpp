// LOCATE with an index: the first entry in index order that satisfies one plain condition.
// The index is searched; the table is only read for its key field's type and decimals.
#include <algorithm>
#include <string>

#include "jax/commands.h"
#include "jax/condition.h"
#include "jax/table_access.h"
#include "jax/index_header_page.h"

namespace jax {

namespace {

ts::PatternKind KindOf(Pattern pattern) {
    switch (pattern) {
    case Pattern::BeginsWith: return ts::PatternKind::Prefix;
    case Pattern::Contains: return ts::PatternKind::Contains;
    case Pattern::EndsWith: return ts::PatternKind::Suffix;
    case Pattern::None: break;
    }
    return ts::PatternKind::None;
}

// The index file does not say whether a numeric key holds dates, nor with how many decimals it
// is compared; the key field of the table does. Without them a date could never be found (its
// text would be compared as a plain number with the stored day numbers) and a key like 12.5
// would compare as 13. So the table is read for the field's type and decimals when it can be;
// when it cannot, the search goes on as the index alone allows, and the table's state is no
// failure of this command.
void TakeKeyForm(const char *tableName, const std::string &field, ts::IndexSettings *settings) {
    CommandFile table;
    TableLayout info;
    RecordField key;
    if (table.Open(tableName, OpenMode::ReadShared, FileRole::Table) == 0 &&
        ReadTableLayout(table.get(), &info, LayoutCheck::NamedFields) == 0 &&
        FieldNamed(info, field, &key) == 0) {
        settings->dateKey = key.type == 'D';
        settings->decimals = key.decimals;
    }
    ts::ClearErrorCell();
}

}  // namespace

int16_t LocateByIndex(const char *tableName, const char *conditionWord, const char *indexName,
                      int32_t *found) {
    Condition condition;
    if (int16_t code = ParsePlainCondition(conditionWord, &condition))
        return Fail(code);
    CommandFile file;
    if (int16_t code = file.Open(indexName, OpenMode::ReadShared, FileRole::Index)) return code;
    ts::OpenIndex index;
    if (!index.Attach(file.get(), indexName)) return StoreCode();
    std::string expression;
    if (int16_t code = ReadKeyExpression(file.get(), &expression)) return code;
    if (expression != condition.fieldName) return Fail(kErrWrongKeyField);

    ts::IndexSettings &settings = index.settings();
    TakeKeyForm(tableName, condition.fieldName, &settings);
    settings.pattern = KindOf(condition.value.pattern);
    settings.fold = condition.value.fold;
    std::string value(condition.value.text);
    // The index compares a suffix from the end: it takes the value reversed.
    if (condition.value.pattern == Pattern::EndsWith) std::reverse(value.begin(), value.end());
    // A character key holds the whole field width, blanks included: a plain value is padded to
    // it, as the record interface pads a seek key, so that TITLE=Lease finds "Lease     ".
    if (condition.value.pattern == Pattern::None && index.header().keyType == 0 &&
        value.size() < index.header().keyLength)
        value.resize(index.header().keyLength, ' ');
    ts::IndexEntryText entry;
    if (index.empty() ||
        !ts::IndexSeek(index, value, static_cast<ts::ComparisonType>(condition.op), &entry))
        return ts::Failed() ? StoreCode() : Fail(ts::kErrNoEntry);
    *found = static_cast<int32_t>(entry.recno);
    return 0;
}

}  // namespace jax
