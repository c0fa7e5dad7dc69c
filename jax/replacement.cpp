#include "jax/replacement.h"

#include "platform/errors.h"

namespace jax {

int16_t Replacement::Create(const std::string &name, ts::FileRole role) {
    Close();
    if (uint16_t code = ts::CheckEngineFileName(name, role)) return int16_t(code);
    file_.reset(plat::CreateUnplacedFile(name));
    if (file_.valid()) return 0;
    return int16_t(ts::SetErrorCell(ts::OpenErrorCode(plat::DosLastError(), role)));
}

int16_t Replacement::Place(const std::string &name, plat::Placement placement) {
    if (plat::PlaceFile(file_.get(), name, placement)) return 0;
    uint16_t code = placement == plat::Placement::Replace ? 7
                    : plat::DosLastError() == plat::kDosFileExists ? 87
                                                                     : 55;
    return int16_t(ts::SetErrorCell(code));
}

}  // namespace jax
