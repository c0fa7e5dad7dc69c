// PACK: the live records of a table, in their order, into a new file that then takes the
// table's place (or stays as the named target).
#include <cstring>
#include <string>

#include "jax/commands.h"
#include "jax/enginefile.h"
#include "jax/outputbuffer.h"
#include "jax/recordscanner.h"
#include "jax/reports.h"
#include "platform/dosdir.h"
#include "platform/endian.h"

namespace jax {

namespace {

constexpr uint8_t kHeaderEnd = 0x0D;

// Copies the header, the descriptors and the live records of `source` into `target`, then
// rewrites the target's header with today's date and the number of records written. `spacePath`
// names the drive whose free space must hold the copy.
int16_t CopyLiveRecords(plat::HFILE source, plat::HFILE target, const char *spacePath) {
    TableInfo info;
    if (int16_t code = ReadTableInfo(source, &info)) return code;
    if (info.recordCount == 0) return 123;
    uint32_t sector = 0;
    uint64_t free = DiskFreeBytes(spacePath, &sector);
    if (info.headerLength >= free) return 46;
    uint64_t written = info.headerLength;

    if (!WriteExact(target, info.header, 32)) return 55;
    for (int i = 0; i < info.fieldCount; ++i) {
        uint8_t descriptor[32];
        if (!ReadExact(source, descriptor, 32)) return 44;
        if (!WriteExact(target, descriptor, 32)) return 55;
    }
    // The terminator, and any bytes a foreign writer left between it and the first record:
    // the copy keeps the header length it states, so its records start where they should.
    uint32_t rest = info.headerLength - 32u * (info.fieldCount + 1);
    uint8_t tail[32];
    if (rest == 0 || rest > sizeof tail) {
        if (!SeekTo(source, 32 * (info.fieldCount + 1) + 1)) return 44;
        if (!WriteExact(target, &kHeaderEnd, 1)) return 55;
    } else {
        if (!ReadExact(source, tail, rest)) return 44;
        tail[0] = kHeaderEnd;
        if (!WriteExact(target, tail, rest)) return 55;
    }

    RecordScanner scanner;
    if (int16_t code = scanner.Prepare(info.recordLength, info.recordCount)) return code;
    OutputBuffer output;
    if (int16_t code = output.Prepare(target, info.recordLength)) return code;
    uint32_t dataStart = rest == 0 || rest > sizeof tail ? 32u * (info.fieldCount + 1) + 1
                                                         : info.headerLength;
    scanner.Start(source, dataStart, 1, info.recordCount, 1);
    uint32_t r = 0, kept = 0;
    while (const char *record = scanner.Next(&r)) {
        if (record[0] == '*') continue;
        if (written + info.recordLength >= free) return 46;
        if (int16_t code = output.Append(record)) return code;
        written += info.recordLength;
        ++kept;
        ReportProgress(static_cast<int32_t>(kept), static_cast<int32_t>(info.recordCount));
    }
    if (scanner.code() != 0) return scanner.code();
    if (int16_t code = output.Flush()) return code;

    StampToday(info.header);
    plat::StoreU32(info.header + 4, kept);
    if (!SeekTo(target, 0) || !WriteExact(target, info.header, 32)) return 55;
    return 0;
}

// Opens the table and creates the output, copies, closes both; the output is deleted when
// anything failed.
int16_t PackInto(const char *table, const char *output, const char *spacePath) {
    int16_t code = 0;
    {
        EngineFile source, target;
        code = source.Open(table, OpenMode::ReadWriteExclusive, FileRole::Table);
        if (code != 0) return code;
        code = target.Open(output, OpenMode::CreateExclusive, FileRole::SecondFile);
        if (code != 0) return code;
        code = CopyLiveRecords(source.get(), target.get(), spacePath);
    }
    if (code != 0) plat::DeleteFile(output);
    return code;
}

}  // namespace

int16_t PackTable(const char *table, const char *target) {
    if (!FileExists(table)) return 99;
    if (target != nullptr) {
        if (FileExists(target)) return 87;
        if (int16_t code = PackInto(table, target, target)) return code;
    } else {
        std::string temporary(table, DirectoryEnd(table));
        temporary += "JAXTEMP.DBF";
        if (int16_t code = PackInto(table, temporary.c_str(), table)) return code;
        // The packed copy is complete. The table gives way to it; should the table refuse to
        // go, it stays as it was and the copy is dropped, so the data always lies under one of
        // the two names.
        if (!plat::DeleteFile(table)) {
            plat::DeleteFile(temporary);
            return 7;
        }
        if (!plat::RenameFile(temporary, table)) return 7;
    }
    ReportStatus("\n\nJAX Pack completed.\n");
    return 0;
}

}  // namespace jax
