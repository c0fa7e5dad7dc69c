// The table-store file services the commands use, behind one small door: opening a file with
// the engine's modes and error codes, the table header, finding a field, the header date.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace jax {

enum class OpenMode : uint8_t { ReadShared, ReadWriteExclusive, CreateExclusive };
enum class FileRole : uint8_t { Table, SecondFile, Index };

// An open engine file, closed when it goes out of scope.
class EngineFile {
public:
    EngineFile() = default;
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;
    ~EngineFile() { Close(); }

    // Opens or creates the file; gives 0 or the open code of its role.
    int16_t Open(const char *name, OpenMode mode, FileRole role);
    void Close();
    plat::HFILE get() const { return file_.get(); }
    bool valid() const { return file_.valid(); }

private:
    plat::FileGuard file_;
};

// The table header as read, with its numbers taken out.
struct TableInfo {
    uint8_t header[32] = {};
    uint32_t recordCount = 0;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    int fieldCount = 0;
};

// Reads and checks the header at the start of the file (44, 5, 102, 11, 140).
int16_t ReadTableInfo(plat::HFILE file, TableInfo *info);

struct FieldInfo {
    char name[11] = {};
    char type = 0;
    uint8_t width = 0;
    uint8_t decimals = 0;
    uint16_t offset = 0;  // in the record; the deletion mark is 0
};

// Finds a field by its upper-case name among the descriptors after the header; leaves the file
// after that descriptor. Gives 0, 34 when no field has that name, 44 on a short read, and 44
// when the field would end beyond the record length the header gives (a damaged header).
int16_t LookUpField(plat::HFILE file, const TableInfo &info, std::string_view name,
                    FieldInfo *field);

// Sets the header date to today.
void StampToday(uint8_t header[32]);
// Whether a file of that name exists.
bool FileExists(const char *name);
// Free bytes of the path's drive less one sector, and the sector size.
uint64_t DiskFreeBytes(const char *path, uint32_t *sectorSize);

// Reads or writes exactly count bytes at the file position; false when fewer moved.
bool ReadExact(plat::HFILE file, void *buffer, uint32_t count);
bool WriteExact(plat::HFILE file, const void *buffer, uint32_t count);
bool SeekTo(plat::HFILE file, int64_t offset);

}  // namespace jax
