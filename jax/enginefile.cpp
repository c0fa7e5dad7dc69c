#include "jax/enginefile.h"

namespace jax {

int16_t LastCode() {
    uint16_t code = ts::ErrorCell();
    return static_cast<int16_t>(code != 0 ? code : uint16_t{ts::kErrOpenOther});
}

int16_t EngineFile::Open(const char *name, OpenMode mode, FileRole role) {
    Close();
    plat::HFILE f = ts::OpenEngineFile(name, mode, role);
    if (f == plat::kNoFile) return LastCode();
    file_.reset(f);
    return 0;
}

int16_t ReadTableInfo(plat::HFILE file, TableInfo *info) {
    if (plat::SeekFile(file, 0, plat::SeekFrom::Start) != 0) return ts::SetErrorCell(44);
    int fields = ts::ReadTableHeader(file, &info->header);
    if (fields < 0) return LastCode();
    info->fieldCount = fields;
    return 0;
}

int16_t LookUpField(plat::HFILE file, const TableInfo &info, std::string_view name,
                    FieldInfo *field) {
    if (plat::SeekFile(file, 32, plat::SeekFrom::Start) != 32) return ts::SetErrorCell(44);
    if (!ts::FindField(file, info.fieldCount, name, &field->descriptor, &field->offset)) {
        return ts::Failed() ? LastCode() : ts::SetErrorCell(ts::kErrNoSuchField);
    }
    if (uint32_t(field->offset) + field->width() > info.recordLength())
        return ts::SetErrorCell(ts::kErrTableRead);
    return 0;
}

}  // namespace jax
