// Change Category Icon: the host's file dialog picks another picture for the selected category.
#include <cstddef>
#include <cstring>
#include <string>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/icon_file_request.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/table_snapshot.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

using FileDialogProc = int16_t (*)(HWND, HINSTANCE, uint16_t, IconFileRequest *);

// The directory that help runs in. IconFileHook sets it when the dialog starts and again after
// help has run, so it has to outlive the single message.
std::string gStartDirectory;

// Call this before any other file work: it reads the error that the failed call left behind.
void ReportDos(HWND window) {
    if (CrtLastError() == 0) SetLastErrors(kDosDiskFull, kCrtNoSpc);  // a write that came short
    errorbox::RecordErrorPath(State().iconPath.c_str());
    errorbox::ShowCatalogueError(window, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
}

}  // namespace

// Reads the selected record for its present picture, lets the host's dialog edit a copy of that
// path, and writes only when the answer names another file. The table is closed before the dialog
// opens, so it is not held while the user chooses; StoreIconFile opens it again for writing.
void ChangeCategoryIcon(HWND window) {
    MainWindowState &m = Main();
    const CategoryList &list = State().categories;
    // A last index below zero means an empty list, so there is no record to change.
    if (list.last < 0) return;
    char path[kIconFileNameBuffer] = {};
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().iconPath, kIconLayout)) return;
    if (!ReadRecordAt(m.selected)) {
        errorbox::ShowCatalogueError(window, kCodeIconPictureRead, errorbox::kFailureCode, 1, 1);
        return;
    }
    IconRecord icon;
    std::memcpy(&icon, OpenTableNow().record, sizeof icon);
    CloseTable();
    std::string current = IconPicturePath(State().kelpDir, icon.iconFile);
    // The buffer starts as zeros and the copy stops one short of its end, so the text stays
    // terminated however long the path is.
    std::memcpy(path, current.data(), std::min(current.size(), sizeof path - 1));
    std::string title = "KELP - Change Category Icon -- " + TrimmedField(list.entries[m.selected], 30);
    IconFileRequest request{};
    request.sixteen = 16;
    request.title = title.c_str();
    request.fileName = path;
    request.filter = "*.TIF,*.BMP,*.PCX";
    request.fileNameAgain = path;
    request.hook = IconFileHook;
    HINSTANCE host = m.host;
    auto dialog = host ? reinterpret_cast<FileDialogProc>(GetModuleProcByOrdinal(host, kIconFileDialogOrdinal)) : nullptr;
    // Without a host, or without that export in it, the command ends with no message, just as when
    // the dialog returns 0.
    if (!dialog || dialog(window, State().instance, 0, &request) == 0) return;
    path[sizeof path - 1] = '\0';
    if (CompareNoCase(path, current.c_str()) == 0) return;
    std::string value = IconFileValue(State().kelpDir, path);
    if (value.empty()) {
        MessageBox(window, "This picture cannot be kept: a picture whose path has a blank must be in the KELP directory.",
                   "KELP Stop Message", kMbOk | kMbIconStop);
        return;
    }
    if (!StoreIconFile(window, m.selected, value)) return;
    LoadCategories();
    InvalidateRect(window, nullptr, true);
}

bool StoreIconFile(HWND window, int32_t record, const std::string &path) {
    char field[128];
    // Blanks fill the field behind the name, so that nothing of a longer old name stays in the
    // record.
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, path.data(), std::min(path.size(), sizeof field));
    // A write that fails or comes short puts the table back whole, so that no record holds part
    // of a name and no date a change that did not happen.
    TableSnapshot before;
    if (!before.Take(window, State().iconPath)) return false;
    if (!OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().iconPath, kIconLayout)) return false;
    // Records count from 0 behind the header: record 2 starts two whole records past headerLength,
    // and the offset of iconFile is added to that.
    int64_t at = int64_t(OpenTableNow().header.headerLength.get()) + int64_t(record) * sizeof(IconRecord) +
                 offsetof(IconRecord, iconFile);
    // The date is stamped only after all 128 bytes are written, since && stops at a short write; a
    // failed stamp undoes the write too.
    bool ok = WriteFileAt(OpenTableNow().file, at, field, sizeof field) == int32_t(sizeof field) && StampTableDate() == 0;
    if (!ok) {
        ReportDos(window);
        CloseTable();
        before.PutBack(window);
        return false;
    }
    CloseTable();
    return true;
}

}  // namespace catalogue

using namespace catalogue;

// Called by the host's file dialog with each of its messages: Help runs with the directory that
// was current when the dialog started.
int16_t catalogue::IconFileHook(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return 0;
    if (wParam == kIconDialogStarts) {
        gStartDirectory = CurrentDirectory();
        return 1;
    }
    if (wParam == kIconDialogHelp) {
        std::string dialogDirectory = CurrentDirectory();
        if (!SetCurrentDirectory(gStartDirectory)) {
            errorbox::ShowCatalogueError(dialog, kCodeIconStartDirectory, errorbox::kFailureCode, 1, 0);
            return 1;
        }
        errorbox::ShowHelp(dialog, 0, 23, 3);
        // Whatever directory help ends in serves the next help call; the dialog then gets its own
        // back.
        gStartDirectory = CurrentDirectory();
        if (!SetCurrentDirectory(dialogDirectory))
            errorbox::ShowCatalogueError(dialog, kCodeIconDialogDirectory, errorbox::kFailureCode, 1, 0);
        return 1;
    }
    return 0;
}
