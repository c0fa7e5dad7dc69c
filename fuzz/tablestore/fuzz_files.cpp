// Feeds random index and table files to the table store: the index to navigation, seek,
// insert, delete, count and find through the record interface; the table to the header,
// descriptor and record readers. Byte 0 chooses: bit 7 set, the rest is a table file; else an
// index file, with bits 0-6 seeding the keys and record numbers used.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tablestore/tablestore.h"
#include "fuzz/support/work_dir.h"

namespace {

const std::string &WorkDir() {
    static const std::string dir = velfuzz::EnterWorkDir();
    return dir;
}

void WriteFile(const char *name, const uint8_t *data, size_t size) {
    velfuzz::WriteInputFile((WorkDir() + "/" + name).c_str(), data, size);
}

int32_t Msg(int16_t message, ParmBlock *pb, const char *name = nullptr) {
    return ts::RecordInterface(1, message, pb, const_cast<char *>(name));
}

void FuzzIndex(uint8_t seed, const uint8_t *data, size_t size) {
    WriteFile("F.NDX", data, size);
    if (ts::RecordInterface(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))) != 1) return;
    ParmBlock pb{};
    pb.dateKey = seed & 1;
    pb.decimals = seed & 2 ? 2 : 0;
    if (Msg(DBM_OPEN_INDEX, &pb, "F.NDX") == 0) {
        Msg(DBM_FIRST, &pb);
        for (int i = 0; i < 40; ++i) Msg(DBM_NEXT, &pb);
        Msg(DBM_LAST, &pb);
        for (int i = 0; i < 40; ++i) Msg(DBM_PREV, &pb);
        Msg(DBM_CURRENT, &pb);
        // Keys taken from the index itself (the current entry's text) and made up ones.
        for (int round = 0; round < 8; ++round) {
            ParmBlock k{};
            if (round % 2 == 0) {
                Msg(round % 4 == 0 ? DBM_FIRST : DBM_LAST, &k);
            } else {
                std::snprintf(k.key, sizeof k.key, "%d", (seed * 37 + round * 11) % 1000);
            }
            k.recno = uint32_t(Msg(DBM_CURRENT, nullptr));
            k.duplicates = (seed >> 2) & 1;
            k.afterEqual = (seed >> 3) & 1;
            Msg(DBM_SEEK_KEY, &k);
            Msg(DBM_SEEK_ENTRY, &k);
            k.recno2 = k.recno + 1;
            Msg(DBM_CHANGE_RECNO, &k);
            Msg(DBM_INSERT_KEY, &k);
            Msg(DBM_DELETE_KEY, &k);
            Msg(DBM_FIND_RECNO, &k);
            Msg(DBM_COUNT_KEYS, &k);
            Msg(DBM_KEY_EXPR, &k);
        }
        Msg(DBM_CLOSE_INDEX, nullptr);
    }
    ts::ReleaseRecordInterface();
}

void FuzzTable(const uint8_t *data, size_t size) {
    WriteFile("F.DBF", data, size);
    ts::ClearErrorCell();
    plat::FileGuard f(ts::OpenEngineFile("F.DBF", ts::OpenMode::ReadShared, ts::FileRole::Table));
    if (!f.valid()) return;
    ts::TableHeader header;
    int fields = ts::ReadTableHeader(f.get(), &header);
    if (fields < 0) {
        plat::SeekFile(f.get(), 0, plat::SeekFrom::Start);
        fields = ts::ReadTableHeaderLoose(f.get(), &header);
        if (fields < 0) return;
    }
    ts::FieldDescriptor field;
    uint16_t offset = 0;
    ts::FindField(f.get(), fields, "NAME", &field, &offset);
    std::vector<uint8_t> record(header.recordLength + 1u);
    for (uint32_t k = 1; k <= header.recordCount && k <= 50; ++k) {
        ts::ClearErrorCell();
        if (!ts::ReadRecord(f.get(), header, k, record.data())) break;
        std::string_view text(reinterpret_cast<char *>(record.data()), header.recordLength);
        ts::TextToNumber(text);
        ts::DayNumberToDate(ts::DateToDayNumber(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    if (data[0] & 0x80) FuzzTable(data + 1, size - 1);
    else FuzzIndex(data[0], data + 1, size - 1);
    return 0;
}
