/*
 * Opens the engine's files and moves headers, field descriptors and records between them and
 * memory. Each open first checks the name, then turns a DOS error into a code that depends on the
 * file's role. Header and descriptor reads continue from the current file position, so their order
 * matters: header first, then the descriptors one after another. Record access computes its own
 * offset. Failures leave a code in the shared error cell.
 */
#include "tablestore/engine_files.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/dosdir.h"
#include "platform/errors.h"
#include "tablestore/error_cell.h"

namespace ts {
namespace {

enum class NameFault : uint8_t { None, NoName, NameTooLong, ExtensionTooLong };

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The base name and extension are measured in the last path component, at its first '.': a
// '.' in a directory name (common on this system's host) does not count. '/' separates like '\'.
NameFault ExamineName(std::string_view name) {
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (IsSeparator(name[i])) start = i + 1;
    std::string_view last = name.substr(start);
    // For "C:\DATA.DIR\CUST.DBF" only "CUST.DBF" is measured: base 4, extension 3. Any later dot
    // counts as a character of the extension.
    size_t dot = last.find('.');
    size_t baseLength = dot == std::string_view::npos ? last.size() : dot;
    // Catches an empty name, one that ends in a separator, and one such as ".DBF".
    if (baseLength == 0) return NameFault::NoName;
    if (baseLength > 8) return NameFault::NameTooLong;
    if (dot != std::string_view::npos && last.size() - dot - 1 > 3) return NameFault::ExtensionTooLong;
    return NameFault::None;
}

uint16_t ByRole(FileRole role, uint16_t table, uint16_t second, uint16_t index) {
    switch (role) {
    case FileRole::Table: return table;
    case FileRole::SecondFile: return second;
    case FileRole::Index: return index;
    }
    return table;
}

}  // namespace

// Only works out the code; storing it in the error cell is left to the caller.
uint16_t OpenErrorCode(uint16_t dosError, FileRole role) {
    switch (dosError) {
    case plat::kDosFileNotFound: return ByRole(role, 99, 88, 142);
    case plat::kDosPathNotFound: return ByRole(role, 146, 147, 148);
    case plat::kDosSharingViolation: return ByRole(role, 143, 144, 145);
    case plat::kDosAccessDenied: return ByRole(role, 157, 158, 159);
    case plat::kDosTooManyOpenFiles: return kErrTooManyFiles;
    default: return kErrOpenOther;
    }
}

uint16_t CheckEngineFileName(std::string_view name, FileRole role) {
    uint16_t code = 0;
    switch (ExamineName(name)) {
    // These are also the codes OpenErrorCode gives for access denied, so the code alone does not
    // tell the two cases apart.
    case NameFault::NoName: code = ByRole(role, 157, 158, 159); break;
    case NameFault::NameTooLong: code = ByRole(role, 151, 153, 155); break;
    case NameFault::ExtensionTooLong: code = ByRole(role, 152, 154, 156); break;
    case NameFault::None: return 0;
    }
    SetErrorCell(code);
    return code;
}

plat::HFILE OpenEngineFile(std::string_view name, OpenMode mode, FileRole role) {
    // Checked before any open, so that a bad name never creates or truncates a file.
    if (CheckEngineFileName(name, role) != 0) return plat::kNoFile;
    plat::HFILE file = plat::kNoFile;
    switch (mode) {
    case OpenMode::ReadShared:
        file = plat::OpenFile(name, plat::Access::Read, plat::Share::DenyWrite);
        break;
    case OpenMode::ReadWriteExclusive:
        file = plat::OpenFile(name, plat::Access::ReadWrite, plat::Share::Exclusive);
        break;
    case OpenMode::CreateExclusive:
        file = plat::CreateFile(name, plat::Share::Exclusive);
        break;
    }
    // The DOS error is fetched straight after the failed open, before another platform call can
    // replace it.
    if (file == plat::kNoFile) SetErrorCell(OpenErrorCode(plat::DosLastError(), role));
    return file;
}

bool FileExists(std::string_view name) { return plat::DosFileExists(name); }

// On success the file position stands just after the bytes read, so reads that go by position can
// follow on.
bool ReadExact(plat::HFILE file, uint64_t offset, void *buffer, uint32_t count, uint16_t shortCode) {
    if (plat::SeekFile(file, int64_t(offset), plat::SeekFrom::Start) != int64_t(offset) ||
        plat::ReadFile(file, buffer, count) != int32_t(count)) {
        SetErrorCell(shortCode);
        return false;
    }
    return true;
}

bool WriteExact(plat::HFILE file, uint64_t offset, const void *buffer, uint32_t count,
                uint16_t shortCode) {
    if (plat::SeekFile(file, int64_t(offset), plat::SeekFrom::Start) != int64_t(offset) ||
        plat::WriteFile(file, buffer, count) != int32_t(count)) {
        SetErrorCell(shortCode);
        return false;
    }
    return true;
}

bool ReadAt(plat::HFILE file, uint64_t offset, void *buffer, uint32_t count, uint16_t shortCode) {
    if (plat::ReadFileAt(file, int64_t(offset), buffer, count) != int32_t(count)) {
        SetErrorCell(shortCode);
        return false;
    }
    return true;
}

bool WriteAt(plat::HFILE file, uint64_t offset, const void *buffer, uint32_t count, uint16_t shortCode) {
    if (plat::WriteFileAt(file, int64_t(offset), buffer, count) != int32_t(count)) {
        SetErrorCell(shortCode);
        return false;
    }
    return true;
}

namespace {
// Does not seek: the caller must have the file standing at the right place.
bool ReadHere(plat::HFILE file, void *buffer, uint32_t count, uint16_t shortCode) {
    if (plat::ReadFile(file, buffer, count) != int32_t(count)) {
        SetErrorCell(shortCode);
        return false;
    }
    return true;
}
}  // namespace

// Expects the file to stand at its start and leaves it at the first descriptor. When a check after
// the read fails, *header has already been filled in.
int ReadTableHeader(plat::HFILE file, TableHeader *header) {
    uint8_t raw[32];
    if (!ReadHere(file, raw, sizeof raw, kErrTableRead)) return -1;
    *header = DecodeTableHeader(raw);
    if (header->version != kTableVersion && header->version != kTableVersionMemo) {
        SetErrorCell(kErrVersion);
        return -1;
    }
    if (header->recordLength > kMaxRecordLength) {
        SetErrorCell(kErrRecordLength);
        return -1;
    }
    // 64 bytes are the 32 of the header and one 32-byte descriptor, the least a table with a field
    // can have.
    if (header->headerLength < 64) {
        SetErrorCell(kErrNoFields);
        return -1;
    }
    // 4160 / 32 - 1 is 129, the first field count refused; 4159 still gives 128.
    if (header->headerLength >= 4160) {
        SetErrorCell(kErrTooManyFields);
        return -1;
    }
    // The division drops any bytes after the last full descriptor: a header length of 161 gives 5
    // - 1 = 4 fields.
    return header->headerLength / 32 - 1;
}

int ReadTableHeaderLoose(plat::HFILE file, TableHeader *header) {
    uint8_t raw[32];
    if (!ReadHere(file, raw, sizeof raw, kErrTableRead)) return -1;
    *header = DecodeTableHeader(raw);
    if (header->recordLength > kMaxRecordLength) {
        SetErrorCell(kErrRecordLength);
        return -1;
    }
    // 8224 / 32 - 1 is 256, one field more than the 255 allowed here.
    if (header->headerLength >= 8224) {
        SetErrorCell(kErrTooManyFieldsLoose);
        return -1;
    }
    return header->headerLength / 32 - 1;
}

// The bytes go straight into the structure, so its layout must stay that of the file.
bool ReadFieldDescriptor(plat::HFILE file, FieldDescriptor *field) {
    return ReadHere(file, field, sizeof *field, kErrTableRead);
}

// Leaves the position at byte 32, where WriteFieldDescriptor can go on with the first descriptor.
bool WriteTableHeader(plat::HFILE file, const TableHeader &header) {
    uint8_t raw[32];
    EncodeTableHeader(header, raw);
    return WriteExact(file, 0, raw, sizeof raw, kErrWrite);
}

bool WriteFieldDescriptor(plat::HFILE file, const FieldDescriptor &field) {
    if (plat::WriteFile(file, &field, sizeof field) != int32_t(sizeof field)) {
        SetErrorCell(kErrWrite);
        return false;
    }
    return true;
}

bool FindField(plat::HFILE file, int fieldCount, std::string_view name, FieldDescriptor *field,
               uint16_t *offset) {
    // Starts at 1 because the deletion mark takes byte 0. After fields of width 10 and 8, the
    // third lies at 1 + 10 + 8 = 19.
    uint16_t running = 1;
    for (int i = 0; i < fieldCount; ++i) {
        FieldDescriptor d;
        if (!ReadFieldDescriptor(file, &d)) return false;
        // strnlen stops at the array's end, since a name may fill it without a terminator.
        std::string_view stored(d.name, strnlen(d.name, sizeof d.name));
        if (stored == name) {
            *field = d;
            *offset = running;
            return true;
        }
        running = static_cast<uint16_t>(running + d.width);
    }
    return false;
}

void StampToday(TableHeader *header) {
    plat::DosDate today = plat::Today();
    // The year is kept in one byte as years since 1900: 2024 becomes 124.
    header->year = static_cast<uint8_t>(today.year - 1900);
    header->month = today.month;
    header->day = today.day;
}

int64_t DiskFreeBytes(std::string_view path, uint32_t *sectorSize) {
    plat::DiskSpace space;
    if (!plat::GetDiskSpace(path, &space)) {
        if (sectorSize) *sectorSize = 512;
        return 0;
    }
    if (sectorSize) *sectorSize = space.bytesPerSector;
    // With 100 free clusters of 8 sectors of 512 bytes this gives 409600 - 512 = 409088. A full
    // drive gives -512, so callers must compare the result as signed.
    return int64_t(space.availableClusters * space.sectorsPerCluster * space.bytesPerSector) -
           int64_t(space.bytesPerSector);
}

bool ReadRecord(plat::HFILE file, const TableHeader &header, uint32_t k, uint8_t *record) {
    std::memset(record, ' ', header.recordLength);
    return ReadExact(file, RecordOffset(header, k), record, header.recordLength, kErrTableRead);
}

bool HoldsCountedRecords(plat::HFILE file, const TableHeader &header) {
    int64_t size = plat::FileSize(file);
    // The offset of the record after the last is where the counted records end: a header of 161
    // bytes and 10 records of 50 need 661 bytes. The negative size is tested first, because as an
    // unsigned number it would pass for a huge file.
    if (size < 0 || uint64_t(size) < RecordOffset(header, header.recordCount + 1)) {
        SetErrorCell(kErrTableRead);
        return false;
    }
    return true;
}

// With k one past recordCount this appends. The header's count is not changed here, so the caller
// has to raise it and write the header.
bool WriteRecord(plat::HFILE file, const TableHeader &header, uint32_t k, const uint8_t *record) {
    return WriteExact(file, RecordOffset(header, k), record, header.recordLength, kErrWrite);
}

}  // namespace ts
