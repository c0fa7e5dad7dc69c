// DELETE and UNDELETE of one record, by number or as the first that satisfies conditions.
#include "jax/marking.h"

#include "jax/commands.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "platform/memory.h"

namespace jax {

int16_t MarkRecord(plat::HFILE table, TableInfo *info, uint32_t r, char *record, char mark) {
    record[0] = mark;
    int64_t offset = info->headerLength + int64_t(r - 1) * info->recordLength;
    if (!SeekTo(table, offset) || !WriteExact(table, record, info->recordLength)) return 55;
    StampToday(info->header);
    if (!SeekTo(table, 0) || !WriteExact(table, info->header, 32)) return 55;
    return 0;
}

int16_t MarkByNumber(const char *table, const char *recordWord, char mark) {
    EngineFile file;
    if (int16_t code = file.Open(table, OpenMode::ReadWriteExclusive, FileRole::Table))
        return code;
    int32_t r = ReadLong(recordWord);
    TableInfo info;
    if (int16_t code = ReadTableInfo(file.get(), &info)) return code;
    if (r <= 0 || static_cast<uint32_t>(r) > info.recordCount) return 106;
    int64_t offset = info.headerLength + int64_t(r - 1) * info.recordLength;
    if (!SeekTo(file.get(), offset)) return 44;
    plat::GlobalGuard block(plat::GlobalAlloc(plat::kGmemMoveable, info.recordLength + 1u));
    char *record = block ? static_cast<char *>(plat::GlobalLock(block.get())) : nullptr;
    if (record == nullptr) return 48;
    if (!ReadExact(file.get(), record, info.recordLength)) return 44;
    if (int16_t code = MarkRecord(file.get(), &info, static_cast<uint32_t>(r), record, mark))
        return code;
    ReportStatus(mark == kDeletedMark ? "\n\nJAX Delete Completed.\n"
                                      : "\n\nJAX Undelete Completed.\n");
    return 0;
}

}  // namespace jax
