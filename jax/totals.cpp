// SUM, AVG (AVERAGE) and PCT (PERCENT) over a numeric field, over all records or over those that
// satisfy one condition or two joined by AND or OR. Records marked deleted take part like all
// others. The result stays in the engine's accumulators and is handed back through
// VELDB3JAXOUTPUT.
#include <algorithm>
#include <cstring>
#include <string>

#include "jax/command_output.h"
#include "jax/commands.h"
#include "jax/condition.h"
#include "jax/engine_state.h"
#include "jax/file_streams.h"
#include "jax/group_file.h"
#include "jax/match.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_access.h"

namespace jax {

namespace {

constexpr size_t kNumberText = 31;
// The JoinCode value for AND; the scan in TotalField takes any other non-zero code as OR.
constexpr int kAnd = 1;

// The field of a name: its place in the record; 34 when absent, 56 when its width byte is 255.
int16_t FindNamed(const TableLayout &t, const std::string &name, RecordField *field) {
    int i = FindField(t, name);
    if (i < 0) return Fail(ts::kErrNoSuchField);
    if (t.descriptors[size_t(i)].width == 255) return Fail(kErrConditionTooLong);
    *field = t.fields[size_t(i)];
    return 0;
}

// Turns a condition word into something the scan can test on raw records: the parsed condition,
// its groups when they come from a file, and the field's offset and width, so that no name is
// looked up per record. The group file is read before the field is looked up, so its error is the
// one reported when both are bad.
int16_t PrepareCondition(const char *word, const TableLayout &t, Condition *c) {
    if (int16_t code = ParseCondition(word, c)) return Fail(code);
    if (c->kind == ConditionKind::SetFile || c->kind == ConditionKind::RangeFile) {
        if (int16_t code = ReadGroupFile(c)) return Fail(code);
    }
    RecordField f;
    if (int16_t code = FindNamed(t, c->fieldName, &f)) return code;
    c->fieldWidth = f.width;
    c->fieldOffset = f.offset;
    return 0;
}

bool Holds(const Condition &c, const uint8_t *record) {
    return MatchCondition(FieldText(reinterpret_cast<const char *>(record), c.fieldOffset, c.fieldWidth), c);
}

// A group-file condition: the record's number goes to the counts and totals of every group it
// falls in.
void AddToGroups(int slot, const Condition &c, const uint8_t *record, double value) {
    Accumulators &a = Engine().totals;
    std::string_view field = FieldText(reinterpret_cast<const char *>(record), c.fieldOffset, c.fieldWidth);
    // Groups beyond the eighth are ignored.
    for (size_t g = 0; g < c.groups.size() && g < 8; ++g) {
        bool in = MatchGroup(field, c.groups[g], c.kind == ConditionKind::RangeFile);
        // NotEqual is applied to each group by itself: with three groups and a field that falls
        // only in the first, the record counts for the second and third.
        if (c.op == Operator::NotEqual) in = !in;
        // Overwritten for each record, unlike the counts and totals below, so after a scan it
        // tells only about the last record.
        a.groupResults[slot][g] = in ? 1 : 0;
        if (in) {
            ++a.groupCounts[slot][g];
            a.groupTotals[slot][g][0] += value;
        }
    }
}

// The field's text without its blanks, at most 31 characters, as a number.
double FieldNumber(const uint8_t *record, const RecordField &f) {
    std::string_view text = FieldText(reinterpret_cast<const char *>(record), f.offset, f.width);
    return ts::TextToNumber(text.substr(0, std::min(text.size(), kNumberText)));
}

const char *CompletionText(TotalOperation op) {
    switch (op) {
    case TotalOperation::Sum: return "\n\nJAX Sum Completed.\n";
    case TotalOperation::Average: return "\n\nJAX Average Completed.\n";
    case TotalOperation::Percent: return "\n\nJAX Percent Completed.\n";
    }
    return "";
}

}  // namespace

// A form below 2 uses no condition, 2 uses condition1, and 3 uses both conditions and the join
// word. Names, field type, conditions and join are all checked before the first record is read.
// The sums are added to Engine().totals, which is not cleared here, so what it holds on entry
// counts towards the result.
int16_t TotalField(const char *tableName, const char *fieldName, const char *condition1,
                   const char *join, const char *condition2, int form, TotalOperation operation) {
    std::string name = tableName;
    Upper(name.data());
    CommandFile table;
    if (int16_t code = table.Open(name, ts::OpenMode::ReadShared, ts::FileRole::Table)) return code;
    TableLayout t;
    if (int16_t code = ReadTableLayout(table.get(), &t)) return code;
    std::string wanted = fieldName;
    Upper(wanted.data());
    RecordField field;
    if (int16_t code = FindNamed(t, wanted, &field)) return code;
    if (field.type != 'N') return Fail(kErrNotNumeric);

    Condition c1, c2;
    int joinCode = 0;
    if (form >= 2) {
        if (int16_t code = PrepareCondition(condition1, t, &c1)) return code;
    }
    if (form == 3) {
        if (int16_t code = PrepareCondition(condition2, t, &c2)) return code;
        joinCode = JoinCode(join);
        if (joinCode == 0) return Fail(kErrBadJoin);
    }
    // One group-file condition switches the whole scan to group counting. Each such condition
    // fills its own slot, 0 for the first and 1 for the second, while grandTotal, contributing and
    // the join code play no part.
    const bool groups = (form >= 2 && c1.FromFile()) || (form == 3 && c2.FromFile());

    Accumulators &a = Engine().totals;
    SourceWindow in;
    if (int16_t code = in.Open(table.get(), t.header.headerLength)) return Fail(code);
    const uint16_t length = t.header.recordLength;
    for (uint32_t r = 1; r <= t.header.recordCount; ++r) {
        if (int16_t code = in.Fill(length)) return Fail(code);
        // The header's count decides how many records are expected, so a file that ends early is
        // an error and not a shorter total.
        if (in.available() < length) return Fail(ts::kErrTableRead);
        const uint8_t *record = in.data();
        double value = FieldNumber(record, field);
        // Added before any condition is tested, because Percent needs the sum over all records as
        // its base. Without a condition it is left alone.
        if (form >= 2) a.totalAll += value;
        if (groups) {
            if (c1.FromFile()) AddToGroups(0, c1, record, value);
            if (form == 3 && c2.FromFile()) AddToGroups(1, c2, record, value);
        } else {
            bool match = true;
            if (form == 2) match = Holds(c1, record);
            if (form == 3) match = joinCode == kAnd ? Holds(c1, record) && Holds(c2, record)
                                                    : Holds(c1, record) || Holds(c2, record);
            if (match) {
                a.grandTotal += value;
                a.contributing += 1;
            }
        }
        // The record pointer looks into the window, so the record is given up only after its last
        // use.
        in.Consume(length);
        ReportProgress(static_cast<int32_t>(r), static_cast<int32_t>(t.header.recordCount));
    }

    double result = a.grandTotal;
    // A sum of 50 over 4 records gives 12.5. When no record matched, the test on contributing
    // avoids a division by zero and the result is 0.
    if (operation == TotalOperation::Average)
        result = a.grandTotal != 0 && a.contributing != 0 ? a.grandTotal / a.contributing : 0;
    // A matching sum of 30 out of 120 gives 25. The base can be zero even with records present,
    // when positive and negative values cancel out, and the result is then 0.
    if (operation == TotalOperation::Percent)
        result = a.grandTotal != 0 && a.totalAll != 0 ? a.grandTotal * 100 / a.totalAll : 0;
    SetTotalOutput(result, a.contributing, a.totalAll);
    ReportStatus(CompletionText(operation));
    return 0;
}

}  // namespace jax
