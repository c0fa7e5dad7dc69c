/*
 * Gives table-store results back as result codes: a file is opened, its header read into a
 * TableInfo, and the field count kept there bounds the later field search.
 */
#include "jax/enginefile.h"

namespace jax {

int16_t EngineFile::Open(const char *name, OpenMode mode, FileRole role) {
    Close();
    plat::HFILE f = ts::OpenEngineFile(name, mode, role);
    if (f == plat::kNoFile) return StoreCode();
    file_.reset(f);
    return 0;
}

int16_t ReadTableInfo(plat::HFILE file, TableInfo *info) {
    if (plat::SeekFile(file, 0, plat::SeekFrom::Start) != 0) return Fail(ts::kErrTableRead);
    int fields = ts::ReadTableHeader(file, &info->header);
    if (fields < 0) return StoreCode();
    info->fieldCount = fields;
    return 0;
}

int16_t LookUpField(plat::HFILE file, const TableInfo &info, std::string_view name,
                    FieldInfo *field) {
    if (plat::SeekFile(file, 32, plat::SeekFrom::Start) != 32) return Fail(ts::kErrTableRead);
    if (!ts::FindField(file, info.fieldCount, name, &field->descriptor, &field->offset)) {
        // A false result means either a failed read or no such name; the store's failure state
        // tells them apart.
        return ts::Failed() ? StoreCode() : Fail(ts::kErrNoSuchField);
    }
    // With a record length of 100, a field at offset 95 may be 5 wide, not 6.
    if (uint32_t(field->offset) + field->width() > info.recordLength())
        return Fail(ts::kErrTableRead);
    return 0;
}

}  // namespace jax
