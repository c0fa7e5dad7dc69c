// Private stand-in for the table store's file operations, used until tablestore/tablestore.h
// offers them; every function here then forwards to the table store.
#include "jax/enginefile.h"

#include <cstring>

#include "platform/platform.h"

namespace jax {

namespace {

int16_t OpenCode(uint16_t dosError, FileRole role) {
    int r = static_cast<int>(role);
    switch (dosError) {
    case 2: { static const int16_t c[] = {99, 88, 142}; return c[r]; }
    case 3: { static const int16_t c[] = {146, 147, 148}; return c[r]; }
    case 32: { static const int16_t c[] = {143, 144, 145}; return c[r]; }
    case 5: { static const int16_t c[] = {157, 158, 159}; return c[r]; }
    case 4: return 58;
    default: return 149;
    }
}

}  // namespace

int16_t EngineFile::Open(const char *name, OpenMode mode, FileRole role) {
    Close();
    plat::HFILE f = plat::kNoFile;
    switch (mode) {
    case OpenMode::ReadShared: f = plat::OpenFile(name, plat::Access::Read, plat::Share::DenyWrite); break;
    case OpenMode::ReadWriteExclusive:
        f = plat::OpenFile(name, plat::Access::ReadWrite, plat::Share::Exclusive);
        break;
    case OpenMode::CreateExclusive: f = plat::CreateFile(name, plat::Share::Exclusive); break;
    }
    if (f == plat::kNoFile) return OpenCode(plat::DosLastError(), role);
    file_.reset(f);
    return 0;
}

void EngineFile::Close() { file_.reset(); }

int16_t ReadTableInfo(plat::HFILE file, TableInfo *info) {
    if (!ReadExact(file, info->header, 32)) return 44;
    info->recordCount = plat::LoadU32(info->header + 4);
    info->headerLength = plat::LoadU16(info->header + 8);
    info->recordLength = plat::LoadU16(info->header + 10);
    if (info->header[0] != 3 && info->header[0] != 0x83) return 5;
    if (info->recordLength > 4000) return 102;
    if (info->headerLength < 64) return 11;
    if (info->headerLength >= 4160) return 140;
    info->fieldCount = info->headerLength / 32 - 1;
    return 0;
}

int16_t LookUpField(plat::HFILE file, const TableInfo &info, std::string_view name,
                    FieldInfo *field) {
    if (!SeekTo(file, 32)) return 44;
    uint32_t offset = 1;
    for (int i = 0; i < info.fieldCount; ++i) {
        uint8_t d[32];
        if (!ReadExact(file, d, 32)) return 44;
        size_t len = strnlen(reinterpret_cast<char *>(d), 11);
        if (std::string_view(reinterpret_cast<char *>(d), len) == name) {
            std::memcpy(field->name, d, len);
            field->name[len] = '\0';
            field->type = static_cast<char>(d[11]);
            field->width = d[16];
            field->decimals = d[17];
            field->offset = static_cast<uint16_t>(offset);
            if (offset + d[16] > info.recordLength) return 44;
            return 0;
        }
        offset += d[16];
    }
    return 34;
}

void StampToday(uint8_t header[32]) {
    plat::DosDate today = plat::Today();
    header[1] = static_cast<uint8_t>(today.year - 1900);
    header[2] = today.month;
    header[3] = today.day;
}

bool FileExists(const char *name) { return plat::DosFileExists(name); }

uint64_t DiskFreeBytes(const char *path, uint32_t *sectorSize) {
    plat::DiskSpace space;
    std::string_view p(path);
    std::string drive = (p.size() >= 2 && p[1] == ':') ? std::string(p.substr(0, 2)) : ".";
    if (!plat::GetDiskSpace(drive, &space)) {
        *sectorSize = 512;
        return 0;
    }
    *sectorSize = space.bytesPerSector;
    uint64_t bytes = space.availableClusters * space.sectorsPerCluster * space.bytesPerSector;
    return bytes >= space.bytesPerSector ? bytes - space.bytesPerSector : 0;
}

bool ReadExact(plat::HFILE file, void *buffer, uint32_t count) {
    return plat::ReadFile(file, buffer, count) == static_cast<int32_t>(count);
}

bool WriteExact(plat::HFILE file, const void *buffer, uint32_t count) {
    return plat::WriteFile(file, buffer, count) == static_cast<int32_t>(count);
}

bool SeekTo(plat::HFILE file, int64_t offset) {
    return plat::SeekFile(file, offset, plat::SeekFrom::Start) == offset;
}

}  // namespace jax
