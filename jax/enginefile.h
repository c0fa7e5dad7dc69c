// The table-store services the commands use, with their failures given back as result codes:
// an open engine file that closes itself, the checked table header, finding a field.
#pragma once
#include <cstdint>
#include <string_view>

#include "jax/result_cell.h"
#include "tablestore/tablestore.h"

namespace jax {

using ts::FileRole;
using ts::OpenMode;

// An open engine file, closed when it goes out of scope.
class EngineFile {
public:
    EngineFile() = default;
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;
    ~EngineFile() { Close(); }

    // Opens or creates the file (OpenEngineFile); gives 0 or the open code of its role.
    int16_t Open(const char *name, OpenMode mode, FileRole role);
    void Close() { file_.reset(); }
    plat::HFILE get() const { return file_.get(); }

private:
    plat::FileGuard file_;
};

// The table header as read and checked, and its field count.
struct TableInfo {
    ts::TableHeader header;
    int fieldCount = 0;
    uint32_t recordCount() const { return header.recordCount; }
    uint16_t headerLength() const { return header.headerLength; }
    uint16_t recordLength() const { return header.recordLength; }
};

// Reads and checks the header at offset 0 (44, 5, 102, 11, 140).
int16_t ReadTableInfo(plat::HFILE file, TableInfo *info);

struct FieldInfo {
    ts::FieldDescriptor descriptor;
    uint16_t offset = 0;  // in the record; the deletion mark is 0
    uint8_t width() const { return descriptor.width; }
    char type() const { return descriptor.type; }
};

// Finds a field by its upper-case name among the descriptors; leaves the file after that
// descriptor. Gives 0, 34 when no field has that name, 44 on a short read, and 44 as well when
// the field would end beyond the record length the header gives (a damaged header: the field
// cannot be read from any record).
int16_t LookUpField(plat::HFILE file, const TableInfo &info, std::string_view name,
                    FieldInfo *field);

}  // namespace jax
