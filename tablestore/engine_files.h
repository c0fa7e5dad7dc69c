// Opening files for the engine, and the table header, descriptor and disk space operations
// every command shares. All report failure through the error cell and return at once.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "tablestore/table_format.h"

namespace ts {

enum class OpenMode : uint8_t {
    ReadShared,          // read only; others may read, nobody may write
    ReadWriteExclusive,  // read and write; no other opener
    CreateExclusive,     // create or truncate; no other opener
};

// Which family of codes a failed open reports.
enum class FileRole : uint8_t { Table, SecondFile, Index };

// Checks the name (base name at most 8, extension at most 3) and opens or creates the file.
// kNoFile with the role's code in the error cell on failure.
plat::HFILE OpenEngineFile(std::string_view name, OpenMode mode, FileRole role);
// The code the name alone fails with for this role (no name 157..., base name too long 151...,
// extension too long 152...), also stored in the error cell; 0 for a sound name.
uint16_t CheckEngineFileName(std::string_view name, FileRole role);
// The code a failed open of this role reports for a DOS error number (2, 3, 4, 5, 32, ...).
uint16_t OpenErrorCode(uint16_t dosError, FileRole role);
// True when a file of that name exists (any attributes).
bool FileExists(std::string_view name);

// Reads the 32 header bytes at the file position and checks them: 44 short read, 5 version,
// 102 recordLength, 11 no fields, 140 more than 128 fields. The field count, or -1.
int ReadTableHeader(plat::HFILE file, TableHeader *header);
// The DB4 export's reading: 44, 102, 141 (more than 255 fields); no version test. Field count or -1.
int ReadTableHeaderLoose(plat::HFILE file, TableHeader *header);
// Reads one descriptor at the file position; false with 44 on a short read.
bool ReadFieldDescriptor(plat::HFILE file, FieldDescriptor *field);
// Whether the file holds every record its header counts. Appending after a header that counts
// records the file does not have would leave a hole read back as records of zero bytes: the
// commands that append check first. false with 44, as reading a missing record gives.
bool HoldsCountedRecords(plat::HFILE file, const TableHeader &header);
// Writes the 32 header bytes at offset 0; false with 55 on a short write.
bool WriteTableHeader(plat::HFILE file, const TableHeader &header);
// Writes one descriptor at the file position; false with 55 on a short write.
bool WriteFieldDescriptor(plat::HFILE file, const FieldDescriptor &field);

// Reads descriptors from the file position (just after the header) looking for `name` (upper
// case, exact). When found: true, *field and *offset (its place in the record, counting the
// deletion mark as 0) are set, and the file stands after that descriptor. false when absent
// (the error cell untouched: the command reports 34) or on a short read (44 in the cell).
bool FindField(plat::HFILE file, int fieldCount, std::string_view name, FieldDescriptor *field,
               uint16_t *offset);

// headerLength + (k - 1) * recordLength for record k (from 1).
inline uint64_t RecordOffset(const TableHeader &header, uint32_t k) {
    return header.headerLength + uint64_t(k - 1) * header.recordLength;
}

// Sets year, month and day from the system date.
void StampToday(TableHeader *header);

// Upper-cases the name in place (a to z only), then: 43 first a digit, 49 first '_',
// 37 another character than A-Z 0-9 _, 38 more than 10 characters. The code (0 = valid), also
// stored in the error cell. `name` is zero-terminated.
uint16_t CheckFieldName(char *name);
// C width 1-254 decimals 0; N width 1-19, decimals 0 at width 1 or 2, else at most width - 2 and
// at most 9; D width 8 decimals 0. 39 type, 40 width, 41 decimals. The code, also in the cell.
uint16_t CheckFieldDefinition(char type, std::string_view widthText, std::string_view decimalsText);

// Free bytes on the path's drive less one sector (0 when the drive cannot be measured), and the
// sector size in *sectorSize when given.
int64_t DiskFreeBytes(std::string_view path, uint32_t *sectorSize = nullptr);

// Reads record k (from 1) into `record` (recordLength bytes, filled with spaces first);
// false with 44 on a short read.
bool ReadRecord(plat::HFILE file, const TableHeader &header, uint32_t k, uint8_t *record);
// Writes record k whole at its offset; false with 55 on a short write.
bool WriteRecord(plat::HFILE file, const TableHeader &header, uint32_t k, const uint8_t *record);

// Seeks, reads or writes exactly `count` bytes; false with `shortCode` (44, 150, 55 ...) in the
// cell when fewer move or the seek fails.
bool ReadExact(plat::HFILE file, uint64_t offset, void *buffer, uint32_t count, uint16_t shortCode);
bool WriteExact(plat::HFILE file, uint64_t offset, const void *buffer, uint32_t count,
                uint16_t shortCode = 55);
// The same in one system call each, leaving the file position where it was (index pages, whose
// every access names its offset).
bool ReadAt(plat::HFILE file, uint64_t offset, void *buffer, uint32_t count, uint16_t shortCode);
bool WriteAt(plat::HFILE file, uint64_t offset, const void *buffer, uint32_t count,
             uint16_t shortCode = 55);

}  // namespace ts
