// DELETE and UNDELETE of one record, by number or as the first that satisfies conditions.
#include "jax/marking.h"

#include "jax/commands.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_edit.h"

namespace jax {

int16_t MarkRecord(plat::HFILE table, TableLayout *info, uint32_t r, char *record, char mark) {
    record[0] = mark;
    // The record, then the header's date; a failure of either takes the mark back.
    TableEdit edit(table);
    if (int16_t code = edit.WriteRecord(info->header, r, reinterpret_cast<uint8_t *>(record)))
        return code;
    ts::StampToday(&info->header);
    if (int16_t code = edit.WriteHeader(info->header)) return code;
    edit.Commit();
    return 0;
}

int16_t MarkByNumber(const char *table, const char *recordWord, char mark) {
    CommandFile file;
    if (int16_t code = file.Open(table, OpenMode::ReadWriteExclusive, FileRole::Table))
        return code;
    int32_t r = ReadLong(recordWord);
    TableLayout info;
    if (int16_t code = ReadTableLayout(file.get(), &info, LayoutCheck::NamedFields)) return code;
    if (r <= 0 || static_cast<uint32_t>(r) > info.recordCount()) return Fail(ts::kErrNoRecno);
    ts::WorkBlock record(info.recordLength() + 1u);
    if (!record.ok()) return StoreCode();
    if (!ts::ReadRecord(file.get(), info.header, static_cast<uint32_t>(r), record.data()))
        return StoreCode();
    if (int16_t code = MarkRecord(file.get(), &info, static_cast<uint32_t>(r), record.chars(), mark))
        return code;
    ReportStatus(mark == '*' ? "\n\nJAX Delete Completed.\n" : "\n\nJAX Undelete Completed.\n");
    return 0;
}

}  // namespace jax
