// The catalogue's own access to its two tables, by file offset: one table open at a time, with
// one record buffer and a copy of its 32-byte header. Every dialog closes it before it returns.
//
// OpenTable reports every failure through the error box itself and gives 0; 1 on success.
//   mode      0 read, 1 read and write, 99 keep the file already open
//   allocate  0 keep the record buffer, 1 a new zero-filled one of the record length
//   seek      0 stay, 1 at `record` (from 0), 2 after the last record, 3 at the header
// A header that is short, or whose record length is not the table's, is reported as 0x30D2 and
// the file closed: no record of another shape is ever read into the buffer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "catalogue/catalogue_layout.h"
#include "platform/platform.h"

namespace catalogue {

enum OpenMode : int16_t { kOpenRead = 0, kOpenReadWrite = 1, kOpenKeep = 99 };
enum OpenSeek : int16_t { kSeekStay = 0, kSeekRecord = 1, kSeekAppend = 2, kSeekHeader = 3 };

struct OpenTableState {
    plat::HFILE file = plat::kNoFile;
    plat::HGLOBAL recordBlock = 0;
    uint8_t *record = nullptr;  // the locked record buffer
    TableHeaderBytes header{};
    const TableLayout *layout = nullptr;
};

OpenTableState &OpenTableNow();

int16_t OpenTable(int16_t mode, int16_t allocate, int16_t seek, int32_t record, const std::string &path,
                  const TableLayout &layout);
void CloseTable();
// Stores today's date in the header copy and writes the 32 bytes back: 0, 1 when positioning
// failed, 2 when the write failed.
int16_t StampTableDate();
// Creates or truncates the file and writes an empty table of the layout: 1, or 0 after showing
// the DOS error with the path as caption.
int16_t WriteEmptyTable(plat::HWND window, const std::string &path, const TableLayout &layout);

// Reads record n (from 0) into the record buffer; false on a short read.
bool ReadRecordAt(int32_t record);
// Appends the record buffer at record count + k; false on a failed or short write (the DOS
// error number is left in the platform). The header's count is the caller's to raise.
bool WriteRecordAt(int32_t record);

// Writes the deletion flag (the record's first byte) of record n of the open table; false on a
// failed write (the DOS error number is left in the platform).
bool WriteDeletionFlag(int32_t record, char flag);

// Appends the record buffer after the last record and writes the header back with the count
// raised by one (and today's date when `stamp`). On a failure the file is cut back to its former
// length and the header restored, so the table is as it was; the DOS error number to show is
// then left in the platform (28, no space, for a write that came short).
bool AppendRecord(bool stamp);

// The work table at `workPath` takes the catalogue's name. The old catalogue (when there is one)
// is moved aside first and comes back when the new one cannot take its place, so that the name
// never loses its catalogue; each failure shows the DOS error with the file's path as caption.
bool ReplaceCatalogue(plat::HWND window, const std::string &workPath);
// The same for any table: `workPath` takes the name `tablePath`.
bool ReplaceTable(plat::HWND window, const std::string &workPath, const std::string &tablePath);
// Where ReplaceTable sets the old table aside while the work table takes its name: the work
// table's name with ".OLD" ("_KELP2.OLD", "_KELP2IC.OLD").
std::string SetAsidePath(const std::string &workPath);
// A run stopped between the two renames of a replacement (a kill, a power cut) leaves the table
// only under its set-aside name: at start-up a missing catalogue or icon table is given back
// from there, before anything asks whether it exists.
void RecoverSetAsideTables();

uint32_t RecordCount();

// Walks the records of the open catalogue in order, each read into a copy: `visit` gives false to
// stop the walk early (the walk then gives true). A record that cannot be read is reported with
// `readCode` (the table closed) and gives false.
bool ForEachCatalogueRecord(plat::HWND window, uint16_t readCode,
                            const std::function<bool(int32_t, CatalogueRecord &)> &visit);

// The window that owns the boxes the table access shows: the window in front.
plat::HWND ReportWindow();

}  // namespace catalogue
