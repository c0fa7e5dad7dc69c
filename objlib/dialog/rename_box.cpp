// The rename box (LibRename): shows the selected object's name and takes the new one.
#include <string>

#include "objlib/dialog/dialog_codes.h"
#include "objlib/dialog/library_box.h"
#include "objlib/dialog/library_templates.h"
#include "objlib/dialog/sub_boxes.h"
#include "objlib/dialog/vellibs.h"
#include "objlib/dialog/window_place.h"
#include "objlib/library_messages.h"

using namespace plat;

namespace objlib {
namespace {

LibraryBox *gRenaming = nullptr;

// OK: an empty name and a name the list holds already are refused by message and the box
// stays; otherwise the selected entry takes the new name.
void Confirm(HWND box, LibraryBox &main) {
    char buffer[kNewNameRead] = {};
    GetDlgItemText(box, kIdRenameTo, buffer, sizeof buffer);
    const std::string name = buffer;
    if (name.empty()) {
        ShowLibraryMessage(box, kMsgNoNewName);
        SetFocus(GetDlgItem(box, kIdRenameTo));
        return;
    }
    switch (main.FindItemPrefix(std::string(1, kLiveMark) + name)) {
    case ListSearch::Failed:
        ShowLibraryError(main, kCodeListSearch);
        EndDialog(box, kEndFailed);
        return;
    case ListSearch::Found:
        ShowLibraryMessage(main.window(), kMsgNameTaken);
        SetFocus(GetDlgItem(box, kIdRenameTo));
        return;
    case ListSearch::NotFound: break;
    }
    LibStatus renamed = MarkObject(main, main.paths(), MarkAction::Rename, name);
    EndDialog(box, renamed.ok() ? kEndOpened : kEndFailed);
}

}  // namespace

int16_t RunRenameBox(LibraryBox &main) {
    gRenaming = &main;
    int16_t result = DialogBoxParam(LibraryInstance(), kRenameBoxName, main.window(),
                                    VELLIBRENAMEDLG, reinterpret_cast<LPARAM>(&main));
    gRenaming = nullptr;
    return result;
}

}  // namespace objlib

int16_t VELLIBRENAMEDLG(HWND box, uint16_t message, WPARAM wParam, LPARAM) {
    using namespace objlib;
    if (!gRenaming) return 0;
    LibraryBox &main = *gRenaming;
    switch (message) {
    case WM_INITDIALOG: {
        CentreOver(box, main.window());
        if (main.NameText().empty()) {
            ShowLibraryError(main, kCodeRenameNoName);
            EndDialog(box, kEndFailed);
            return 1;
        }
        // The entry renamed is the selected one, also when only the start of its name was typed.
        SetDlgItemText(box, kIdRenameFrom, main.SelectedName().c_str());
        SendDlgItemMessage(box, kIdRenameTo, EM_LIMITTEXT, kNameBoxLimit, 0);
        SetFocus(GetDlgItem(box, kIdRenameTo));
        return 0;
    }
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: Confirm(box, main); break;
        case IDCANCEL: EndDialog(box, kEndCancelled); break;
        case kIdRenameHelp: ShowLibraryHelp(box, kHelpRename); break;
        default: break;
        }
        return 1;
    default:
        return 0;
    }
}
