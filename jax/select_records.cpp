// LOCATE, COUNT, and DELETE and UNDELETE with conditions: one walk over a range of records.
#include <cstring>

#include "jax/commands.h"
#include "jax/condition.h"
#include "jax/table_access.h"
#include "jax/engine_state.h"
#include "jax/group_file.h"
#include "jax/marking.h"
#include "jax/match.h"
#include "jax/record_scanner.h"
#include "jax/reports.h"

namespace jax {

namespace {

// Record numbers compare unsigned: a negative number counts as very large.
void NormaliseRange(ScanRange *range, uint32_t n) {
    // For an empty table this gives 1 to 0, a range that SelectRecords counts as holding no
    // records.
    if (range->whole != 0) {
        range->first = 1;
        range->last = static_cast<int32_t>(n);
        range->step = 1;
        return;
    }
    // Only the sign of the step survives: 0 and 5 both become 1, and -3 becomes -1.
    range->step = range->step < 0 ? -1 : 1;
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    // The start is settled first because the end is then checked against it. With 100 records, 0
    // to 500 becomes 1 to 100, and 50 to 20 becomes 50 to 100.
    if (range->step > 0) {
        if (u(range->first) < 1 || u(range->first) > n) range->first = 1;
        if (u(range->last) < u(range->first) || u(range->last) > n)
            range->last = static_cast<int32_t>(n);
    } else {
        // Going backward, a start below the end moves to the last record: with 10 records, 3 to 7
        // becomes 10 down to 7.
        if (u(range->last) > u(range->first) || u(range->first) > n)
            range->first = static_cast<int32_t>(n);
        if (u(range->last) < 1 || u(range->last) > n) range->last = 1;
    }
}

// joins[i] stands between slots[i] and slots[i + 1]. fromFile is set as soon as one condition
// takes its values from a group file, and it switches the whole walk from matching to counting.
struct ParsedConditions {
    Condition slots[3];
    int joins[2] = {};
    int count = 0;
    bool fromFile = false;
};

// Stops at the first error and returns its code. The slots hold three conditions, so
// conditionCount must not exceed 3.
int16_t ParseAll(const SelectRequest &request, const TableLayout &info,
                 ParsedConditions *parsed) {
    parsed->count = request.conditionCount;
    for (int i = 0; i < request.conditionCount; ++i) {
        Condition &c = parsed->slots[i];
        if (int16_t code = ParseCondition(request.conditions[i], &c)) return code;
        if (c.kind == ConditionKind::SetFile) {
            if (int16_t code = ReadGroupFile(&c)) return code;
        }
        RecordField field;
        if (int16_t code = FieldNamed(info, c.fieldName, &field)) return code;
        if (field.width == 255) return Fail(kErrConditionTooLong);
        c.fieldWidth = field.width;
        c.fieldOffset = field.offset;
        // Comes after the field's width and offset have been stored in the condition.
        PrepareFastMatch(&c);
        parsed->fromFile = parsed->fromFile || c.FromFile();
        // A join is read only when another condition follows it, so one after the last condition
        // is ignored.
        if (i + 1 < request.conditionCount) {
            parsed->joins[i] = JoinCode(request.joins[i]);
            if (parsed->joins[i] == 0) return Fail(kErrBadJoin);
        }
    }
    return 0;
}

inline bool Holds(const Condition &c, const char *record) { return RecordMatches(record, c); }

// AND binds before OR.
bool Matches(const ParsedConditions &p, const char *record) {
    constexpr int kAnd = 1;
    bool c1 = Holds(p.slots[0], record);
    if (p.count == 1) return c1;
    if (p.count == 2) {
        if (p.joins[0] == kAnd) return c1 && Holds(p.slots[1], record);
        return c1 || Holds(p.slots[1], record);
    }
    if (p.joins[0] == kAnd && p.joins[1] == kAnd)
        return c1 && Holds(p.slots[1], record) && Holds(p.slots[2], record);
    // "a AND b OR c" groups as (a AND b) OR c.
    if (p.joins[0] == kAnd)
        return (c1 && Holds(p.slots[1], record)) || Holds(p.slots[2], record);
    // "a OR b AND c" groups as a OR (b AND c): with a true and c false the record matches, where
    // plain left-to-right evaluation would reject it.
    if (p.joins[1] == kAnd)
        return c1 || (Holds(p.slots[1], record) && Holds(p.slots[2], record));
    return c1 || Holds(p.slots[1], record) || Holds(p.slots[2], record);
}

// Group-file conditions only count: each record is tested against every group and the
// results go to the group counters; no record matches.
void CountGroups(const ParsedConditions &p, const char *record) {
    Accumulators &t = Engine().totals;
    for (int i = 0; i < p.count; ++i) {
        const Condition &c = p.slots[i];
        // Ordinary conditions in the same request are skipped, so they do not narrow what the
        // groups count.
        if (!c.FromFile()) continue;
        std::string_view field = FieldText(record, c.fieldOffset, c.fieldWidth);
        for (size_t g = 0; g < c.groups.size(); ++g) {
            bool in = MatchGroup(field, c.groups[g], c.kind == ConditionKind::RangeFile);
            // The inversion is made per group: with three groups, a record that is only in the
            // first counts for the second and third.
            if (c.op == Operator::NotEqual) in = !in;
            // The result is overwritten for each record, while the count below adds up over the
            // walk.
            t.groupResults[i][g] = in ? 1 : 0;
            if (in) ++t.groupCounts[i][g];
        }
    }
}

const char *CompletionText(SelectMode mode) {
    switch (mode) {
    case SelectMode::Count: return "\n\nJAX Count Completed.\n";
    case SelectMode::Delete: return "\n\nJAX Delete Completed.\n";
    case SelectMode::Undelete: return "\n\nJAX Undelete Completed.\n";
    case SelectMode::Locate: return nullptr;
    }
    return nullptr;
}

}  // namespace

// The caller's range is rewritten with the normalised bounds. found is set only when LOCATE finds
// a match; finding none still returns 0 and leaves found as it was.
int16_t SelectRecords(const SelectRequest &request, ScanRange *range) {
    bool changes = request.mode == SelectMode::Delete || request.mode == SelectMode::Undelete;
    CommandFile table;
    if (int16_t code = table.Open(request.table,
                                  changes ? OpenMode::ReadWriteExclusive : OpenMode::ReadShared,
                                  FileRole::Table))
        return code;
    TableLayout info;
    if (int16_t code = ReadTableLayout(table.get(), &info, LayoutCheck::NamedFields)) return code;
    RecordScanner scanner;
    if (int16_t code = scanner.Prepare(info.recordLength(), info.recordCount())) return code;
    NormaliseRange(range, info.recordCount());

    ParsedConditions parsed;
    if (int16_t code = ParseAll(request, info, &parsed)) return code;

    uint32_t first = static_cast<uint32_t>(range->first), last = static_cast<uint32_t>(range->last);
    // Both ends are included, so 5 to 10 gives 6. The comparison comes before the unsigned
    // subtraction, which would otherwise wrap to a huge total for an empty range.
    uint32_t total = range->step > 0 ? (last >= first ? last - first + 1 : 0)
                                     : (first >= last ? first - last + 1 : 0);
    scanner.Start(table.get(), info.headerLength(), first, last, range->step);
    uint32_t r = 0;
    while (char *record = scanner.Next(&r)) {
        ReportProgress(static_cast<int32_t>(scanner.handed()), static_cast<int32_t>(total));
        // With a group file the walk covers the whole range whatever the mode, so DELETE and
        // UNDELETE mark nothing.
        if (parsed.fromFile) {
            CountGroups(parsed, record);
            continue;
        }
        if (!Matches(parsed, record)) continue;
        if (request.mode == SelectMode::Count) {
            Engine().totals.grandTotal += 1;
            continue;
        }
        if (request.mode == SelectMode::Locate) {
            range->found = static_cast<int32_t>(r);
            break;
        }
        // DELETE and UNDELETE mark the first match only.
        if (int16_t code = MarkRecord(table.get(), &info, r, record,
                                      request.mode == SelectMode::Delete ? '*' : ' '))
            return code;
        break;
    }
    // A null record ends the loop both at the end of the range and on a failed read; the scanner's
    // code tells them apart.
    if (scanner.code() != 0) return scanner.code();
    if (const char *text = CompletionText(request.mode)) ReportStatus(text);
    return 0;
}

}  // namespace jax
