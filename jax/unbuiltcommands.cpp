// The commands that copy, create, clone, update, export, import, copy structures, change fields
// and total are not built yet: each gives 2, as an unknown command does. Each routine leaves
// this file when it is built.
#include "jax/commands.h"

namespace jax {

namespace {
constexpr int16_t kNotAvailable = 2;
}

int16_t CopyRecords(const char *, const char *, int32_t, int32_t) { return kNotAvailable; }
int16_t TotalField(const char *, const char *, const char *, const char *, const char *, int,
                   TotalOperation) {
    return kNotAvailable;
}
int16_t StructureCopy(const char *, const char *, ScopyKinds, int16_t, int16_t) {
    return kNotAvailable;
}
int16_t ExportTable(const char *, const char *, int) { return kNotAvailable; }
int16_t ImportTable(const char *, const char *, int, bool) { return kNotAvailable; }
int16_t CloneRecord(const char *, const char *) { return kNotAvailable; }
int16_t UpdateRecord(const char *, const char *, const char *, const char *, bool) {
    return kNotAvailable;
}
int16_t CreateTable(const char *) { return kNotAvailable; }
int16_t FieldAdd(const char *, const char *, const char *, const char *, const char *) {
    return kNotAvailable;
}
int16_t FieldDelete(const char *, const char *) { return kNotAvailable; }
int16_t FieldRename(const char *, const char *, const char *) { return kNotAvailable; }
int16_t FieldReplace(const char *, const char *, const char *, const char *, const char *,
                     const char *) {
    return kNotAvailable;
}
int16_t FieldCopy(const char *, const char *, const char *) { return kNotAvailable; }
int16_t FieldList(const char *) { return kNotAvailable; }
int16_t FieldRead(const char *, const char *, const char *, const char *) { return kNotAvailable; }

}  // namespace jax
