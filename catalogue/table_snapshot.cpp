/*
 * Reads a whole file into memory and can later put those bytes back under the same name. PutBack
 * uses the path and bytes of the last Take, so it must follow a Take that gave true.
 */
#include "catalogue/table_snapshot.h"

#include "catalogue/errorbox/errorbox.h"
#include "platform/replace.h"

using namespace plat;

namespace catalogue {

namespace {
void ReportDos(HWND window, const std::string &path) {
    if (CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);
    errorbox::RecordErrorPath(path.c_str());
    errorbox::ShowCatalogueError(window, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
}
}  // namespace

bool TableSnapshot::Take(HWND window, const std::string &path) {
    path_ = path;
    bytes_.clear();
    ClearLastErrors();
    FileGuard file(plat::OpenFile(path, Access::Read, Share::DenyWrite));
    char chunk[4096];
    // Starts at 1 to enter the loop, or at -1 when the open failed. Only 0, the end of the file,
    // counts as read whole.
    int32_t got = file.valid() ? 1 : -1;
    while (got > 0) {
        got = ReadFile(file.get(), chunk, sizeof chunk);
        if (got > 0) bytes_.insert(bytes_.end(), chunk, chunk + got);
    }
    if (got == 0 && file.reset()) return true;
    ReportDos(window, path);
    return false;
}

bool ReplaceWholeFile(const std::string &path, const void *data, size_t size) {
    FileGuard file(CreateUnplacedFile(path));
    bool ok = file.valid() && WriteFile(file.get(), data, uint32_t(size)) == int32_t(size) &&
              PlaceFile(file.get(), path, Placement::Replace);
    // The file is closed whatever happened before, and a failed close makes the result false.
    return file.reset() && ok;
}

bool TableSnapshot::PutBack(HWND window) const {
    ClearLastErrors();
    bool ok = ReplaceWholeFile(path_, bytes_.data(), bytes_.size());
    if (!ok) ReportDos(window, path_);
    return ok;
}

}  // namespace catalogue
