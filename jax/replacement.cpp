/*
 * Holds one file under a guard: Create opens it nameless, Place names it once written.
 */
#include "jax/replacement.h"

#include "platform/errors.h"

namespace jax {

int16_t Replacement::Create(const std::string &name, ts::FileRole role) {
    // A file still held goes first, so a refused name leaves none open.
    Close();
    if (ts::CheckEngineFileName(name, role) != 0) return StoreCode();
    file_.reset(plat::CreateUnplacedFile(name));
    if (file_.valid()) return 0;
    return Fail(static_cast<int16_t>(ts::OpenErrorCode(plat::DosLastError(), role)));
}

int16_t Replacement::Place(const std::string &name, plat::Placement placement) {
    if (plat::PlaceFile(file_.get(), name, placement)) return 0;
    // The last error is read before another call can change it; Replace ignores it.
    int16_t code = placement == plat::Placement::Replace            ? kErrNotPlaced
                   : plat::DosLastError() == plat::kDosFileExists ? kErrTargetExists
                                                                    : int16_t{ts::kErrWrite};
    return Fail(code);
}

}  // namespace jax
