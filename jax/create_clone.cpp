// CREATE: an empty table without fields (the FIELD commands give it fields). CLONE: a copy of
// one record appended to its table, marked deleted.
#include <string>

#include "jax/commands.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/table_edit.h"
#include "jax/table_access.h"

namespace jax {

int16_t CreateTable(const char *tableName) {
    std::string name = tableName;
    Upper(name.data());
    if (ts::FileExists(name)) return Fail(kErrTableExists);
    CommandFile table;
    if (int16_t code = table.Create(name, ts::FileRole::Table)) return code;
    ts::TableHeader h;
    ts::StampToday(&h);
    h.headerLength = ts::HeaderLengthFor(0);
    h.recordLength = 0;
    if (int16_t code = WriteTableLayout(table.get(), h, {})) return code;
    table.Keep();
    if (!table.Close()) return Fail(ts::kErrWrite);
    ReportStatus("\n\nCREATE completed.\n");
    return 0;
}

int16_t CloneRecord(const char *tableName, const char *recordWord) {
    std::string name = tableName;
    Upper(name.data());
    CommandFile table;
    if (int16_t code = table.Open(name, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Table))
        return code;
    uint32_t recno = static_cast<uint32_t>(ReadLong(recordWord));
    ts::TableHeader h;
    if (ts::ReadTableHeader(table.get(), &h) < 0) return StoreCode();
    if (recno == 0 || recno > h.recordCount) return Fail(ts::kErrNoRecno);
    ts::WorkBlock record(h.recordLength);
    if (!record.ok()) return Fail(ts::kErrNoMemory);
    if (!ts::ReadRecord(table.get(), h, recno, record.data())) return StoreCode();
    record.data()[0] = ts::kDeletedMark;
    if (!ts::HoldsCountedRecords(table.get(), h)) return StoreCode();
    // The copy beyond the counted records first, then the header that counts it; a failure
    // cuts the table back to what it was.
    TableEdit edit(table.get());
    if (int16_t code = edit.Begin(ts::RecordOffset(h, h.recordCount + 1))) return code;
    if (int16_t code = edit.WriteRecord(h, h.recordCount + 1, record.data())) return code;
    h.recordCount += 1;
    ts::StampToday(&h);
    if (int16_t code = edit.WriteHeader(h)) return code;
    edit.Commit();
    ReportStatus("\n\nJAX Clone Completed.\n");
    return 0;
}

}  // namespace jax
