/*
 * Keeps one table open in gOpen and finds its records by offsets worked out from the header copy
 * held there. OpenTable fills that state, the record functions move data between the file and the
 * single record buffer, and CloseTable gives both back. Reading or writing a whole record
 * therefore needs an earlier open with allocate 1. The remaining functions work on closed files by
 * path: they swap a finished work table in for the old one, undo a swap that was cut short, and
 * write new empty tables.
 */
#include "catalogue/table_access.h"

#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"

using namespace plat;

namespace catalogue {

namespace {

OpenTableState gOpen;

void Report(uint16_t code) {
    errorbox::ShowCatalogueError(ReportWindow(), code, errorbox::kFailureCode, 1, 1);
}

// The path is recorded first because the error box shows it as its caption.
void ReportDos(const std::string &path, uint16_t number) {
    errorbox::RecordErrorPath(path.c_str());
    errorbox::ShowCatalogueError(ReportWindow(), number, errorbox::kDosError, 1, 1);
}

// The record length must match exactly because records are copied into fixed structures. The
// header may be longer than the fixed part, since record offsets use the length stored in the
// file.
bool HeaderDescribes(const TableHeaderBytes &header, const TableLayout &layout) {
    return header.recordLength.get() == layout.recordLength && header.headerLength.get() >= sizeof(TableHeaderBytes);
}

// Widened to 64 bits before multiplying, so a high record number cannot overflow. With a header of
// 321 and records of 308 bytes, record 2 starts at 321 + 2 * 308 = 937.
int64_t RecordOffset(int32_t record) {
    return int64_t(gOpen.header.headerLength.get()) + int64_t(record) * gOpen.header.recordLength.get();
}

}  // namespace

OpenTableState &OpenTableNow() { return gOpen; }

HWND ReportWindow() { return GetActiveWindow(); }

uint32_t RecordCount() { return gOpen.header.recordCount.get(); }

// Works in three steps: open and check the file, make the buffer, move to the position. The order
// matters, as the buffer size and the position both come from the header. With kOpenKeep the first
// step is skipped, and path and layout are not used.
int16_t OpenTable(int16_t mode, int16_t allocate, int16_t seek, int32_t record, const std::string &path,
                  const TableLayout &layout) {
    if (mode != kOpenRead && mode != kOpenReadWrite && mode != kOpenKeep) {
        Report(kCodeOpenMode);
        return 0;
    }
    if (mode != kOpenKeep) {
        CloseTable();
        // A reader lets others go on reading and writing; a writer keeps other writers out.
        HFILE file = mode == kOpenRead ? plat::OpenFile(path, Access::Read, Share::DenyNone)
                                       : plat::OpenFile(path, Access::ReadWrite, Share::DenyWrite);
        if (file == kNoFile) {
            if (mode == kOpenRead)
                ReportDos(path, kCrtNoEnt);
            else
                Report(kCodeOpenForWriting);
            return 0;
        }
        // The handle is stored before the header is checked, so that CloseTable can reach it. The
        // header goes through a local copy and replaces the one in gOpen only when it fits the
        // layout.
        gOpen.file = file;
        gOpen.layout = &layout;
        TableHeaderBytes header{};
        if (ReadFile(file, &header, sizeof header) != int32_t(sizeof header) || !HeaderDescribes(header, layout)) {
            Report(kCodeHeaderRead);
            return 0;
        }
        gOpen.header = header;
    }
    if (allocate == 1) {
        // Matters for kOpenKeep alone, because in the other modes CloseTable has already released
        // the buffer.
        if (gOpen.recordBlock) {
            GlobalFree(gOpen.recordBlock);
            gOpen.recordBlock = 0;
            gOpen.record = nullptr;
        }
        gOpen.recordBlock = GlobalAlloc(kGmemMoveable | kGmemZeroInit, gOpen.header.recordLength.get());
        if (!gOpen.recordBlock) {
            Report(kCodeBufferAlloc);
            return 0;
        }
        gOpen.record = static_cast<uint8_t *>(GlobalLock(gOpen.recordBlock));
        if (!gOpen.record) {
            Report(kCodeBufferLock);
            return 0;
        }
    } else if (allocate != 0) {
        Report(kCodeAllocateMode);
        return 0;
    }
    int64_t at = -1;
    switch (seek) {
    // Enough for callers of ReadRecordAt and WriteRecordAt, which pass their own offset and do not
    // depend on the file position.
    case kSeekStay: return 1;
    case kSeekRecord: at = RecordOffset(record); break;
    case kSeekAppend: at = RecordOffset(int32_t(RecordCount())); break;
    case kSeekHeader: at = 0; break;
    default: Report(kCodeSeekMode); return 0;
    }
    if (SeekFile(gOpen.file, at, SeekFrom::Start) != at) {
        Report(kCodeSeek);
        return 0;
    }
    return 1;
}

// May be called with nothing open, and OpenTable relies on that. The header copy is left alone, so
// RecordCount still gives the count of the table just closed.
void CloseTable() {
    if (gOpen.recordBlock) {
        GlobalUnlock(gOpen.recordBlock);
        GlobalFree(gOpen.recordBlock);
    }
    if (gOpen.file != kNoFile) CloseFile(gOpen.file);
    gOpen.recordBlock = 0;
    gOpen.record = nullptr;
    gOpen.file = kNoFile;
}

// The number is not checked against the record count; a read past the end of the file comes back
// short and gives false.
bool ReadRecordAt(int32_t record) {
    if (gOpen.file == kNoFile || !gOpen.record || record < 0) return false;
    uint16_t length = gOpen.header.recordLength.get();
    return ReadFileAt(gOpen.file, RecordOffset(record), gOpen.record, length) == length;
}

bool WriteRecordAt(int32_t record) {
    if (gOpen.file == kNoFile || !gOpen.record || record < 0) return false;
    uint16_t length = gOpen.header.recordLength.get();
    return WriteFileAt(gOpen.file, RecordOffset(record), gOpen.record, length) == length;
}

// Writes a single byte straight from the argument, so no record buffer is needed and the rest of
// the record stays untouched.
bool WriteDeletionFlag(int32_t record, char flag) {
    return gOpen.file != kNoFile && record >= 0 && WriteFileAt(gOpen.file, RecordOffset(record), &flag, 1) == 1;
}

bool ForEachCatalogueRecord(HWND window, uint16_t readCode,
                            const std::function<bool(int32_t, CatalogueRecord &)> &visit) {
    // The count is taken once, so records appended during the walk are not visited.
    uint32_t count = RecordCount();
    for (uint32_t n = 0; n < count; ++n) {
        if (!ReadRecordAt(int32_t(n))) {
            errorbox::ShowCatalogueError(window, readCode, errorbox::kFailureCode, 1, 1);
            return false;
        }
        CatalogueRecord record;
        std::memcpy(&record, gOpen.record, sizeof record);
        if (!visit(int32_t(n), record)) return true;
    }
    return true;
}

bool AppendRecord(bool stamp) {
    if (gOpen.file == kNoFile || !gOpen.record) return false;
    // Cleared so that an error number found after a failure belongs to this append and not to
    // something earlier.
    ClearLastErrors();
    TableHeaderBytes before = gOpen.header;
    int64_t size = FileSize(gOpen.file);
    uint32_t count = gOpen.header.recordCount.get();
    // The record is written before the header. Until the header follows, the stored count does not
    // include the new record, so a stop in between leaves the table with its old records.
    bool ok = size >= 0 && WriteRecordAt(int32_t(count));
    if (ok) {
        gOpen.header.recordCount.set(count + 1);
        // StampTableDate writes the whole header, so the raised count goes out in the same write
        // as the date.
        ok = stamp ? StampTableDate() == 0
                   : WriteFileAt(gOpen.file, 0, &gOpen.header, sizeof gOpen.header) == int32_t(sizeof gOpen.header);
    }
    if (ok) return true;
    // A write that came short sets no error number, so it is given the one for a full disk.
    if (CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
    // Kept aside because the writes that restore the table may change the numbers the caller is to
    // show.
    uint16_t dos = DosLastError();
    int16_t crt = CrtLastError();
    gOpen.header = before;
    if (size >= 0) {
        WriteFileAt(gOpen.file, 0, &before, sizeof before);
        SetFileSize(gOpen.file, size);
    }
    SetLastErrors(dos, crt);
    return false;
}

bool ReplaceCatalogue(HWND window, const std::string &workPath) {
    return ReplaceTable(window, workPath, State().cataloguePath);
}

std::string SetAsidePath(const std::string &workPath) { return workPath.substr(0, workPath.rfind('.')) + ".OLD"; }

void RecoverSetAsideTables() {
    const LibraryState &s = State();
    const std::pair<std::string, std::string> tables[] = {
        {s.cataloguePath, SetAsidePath(s.kelpDir + kCatalogueWorkName)},
        {s.iconPath, SetAsidePath(s.kelpDir + kIconWorkName)},
    };
    // When both files exist the table wins, and the set-aside copy stays until the next
    // replacement removes it.
    for (const auto &[table, setAside] : tables)
        if (!DosFileExists(table) && DosFileExists(setAside)) RenameFile(setAside, table);
}

// The old table becomes the backup, the work table takes its name, and the backup is deleted last.
// Up to that point one of the two names still holds the old table.
bool ReplaceTable(HWND window, const std::string &workPath, const std::string &catalogue) {
    std::string backup = SetAsidePath(workPath);
    auto report = [&](const std::string &path) {
        errorbox::RecordErrorPath(path.c_str());
        errorbox::ShowCatalogueError(window, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
        return false;
    };
    bool hadCatalogue = DosFileExists(catalogue);
    if (hadCatalogue) {
        // A backup left from an earlier run is removed to free the name for the rename below.
        if (DosFileExists(backup)) plat::DeleteFile(backup);
        if (!RenameFile(catalogue, backup)) return report(catalogue);
    }
    if (!RenameFile(workPath, catalogue)) {
        // Reported before the old table is renamed back, since that rename could change the error
        // number the report reads.
        report(workPath);
        if (hadCatalogue) RenameFile(backup, catalogue);
        return false;
    }
    // A backup that cannot be deleted is shown but does not count as failure, because the new
    // table is already in place.
    if (hadCatalogue && !plat::DeleteFile(backup)) report(backup);
    return true;
}

// The header copy is changed first, so it carries today's date even when 1 or 2 is returned.
int16_t StampTableDate() {
    DosDate today = Today();
    gOpen.header.updated[0] = uint8_t(today.year - 1900);
    gOpen.header.updated[1] = today.month;
    gOpen.header.updated[2] = today.day;
    if (gOpen.file == kNoFile || SeekFile(gOpen.file, 0, SeekFrom::Start) != 0) return 1;
    if (WriteFile(gOpen.file, &gOpen.header, sizeof gOpen.header) != int32_t(sizeof gOpen.header)) return 2;
    return 0;
}

int16_t WriteEmptyTable(HWND window, const std::string &path, const TableLayout &layout) {
    // Zero-filled, so the record count and whatever is not set below are zero. Built whole in
    // memory to go out in one write; the open table in gOpen is not involved.
    std::vector<uint8_t> bytes(layout.headerLength, 0);
    TableHeaderBytes header{};
    DosDate today = Today();
    header.version = kTableVersion;
    header.updated[0] = uint8_t(today.year - 1900);
    header.updated[1] = today.month;
    header.updated[2] = today.day;
    header.headerLength.set(layout.headerLength);
    header.recordLength.set(layout.recordLength);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (uint16_t i = 0; i < layout.fieldCount; ++i) {
        FieldDescriptorBytes field{};
        // Copies at most the size of the name field; a shorter name keeps the zeros behind it.
        std::memcpy(field.name, layout.fields[i].name, strnlen(layout.fields[i].name, sizeof field.name));
        field.type = layout.fields[i].type;
        field.width = layout.fields[i].width;
        std::memcpy(bytes.data() + sizeof header + i * sizeof field, &field, sizeof field);
    }
    bytes.back() = kHeaderTerminator;

    HFILE file = CreateFile(path, Share::Exclusive);
    bool ok = file != kNoFile;
    if (ok) {
        ok = WriteFile(file, bytes.data(), uint32_t(bytes.size())) == int32_t(bytes.size());
        if (!ok && CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
        // CloseFile stands first so that the file is closed even after a failed write, and a
        // failed close also makes the result false. The file has to be closed before it is
        // deleted.
        ok = CloseFile(file) && ok;
        // A table that could not be written whole is not left behind half made.
        if (!ok) plat::DeleteFile(path);
    }
    if (!ok) {
        errorbox::RecordErrorPath(path.c_str());
        errorbox::ShowCatalogueError(window, uint16_t(CrtLastError()), errorbox::kDosError, 1, 0);
        return 0;
    }
    return 1;
}

}  // namespace catalogue
