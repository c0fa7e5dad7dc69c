// The about box (LibAbout).
#include "objlib/dialog/library_box.h"
#include "objlib/dialog/library_templates.h"
#include "objlib/dialog/sub_boxes.h"
#include "objlib/dialog/vellibs.h"
#include "objlib/dialog/window_place.h"

using namespace plat;

namespace objlib {

// Runs the modal box over the owner, whose handle travels through lParam to the procedure for
// centring.
int16_t RunAboutBox(HWND owner) {
    return DialogBoxParam(LibraryInstance(), kAboutBoxName, owner, VELLIBABOUTDLG, LPARAM(owner));
}

}  // namespace objlib

int16_t VELLIBABOUTDLG(HWND box, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        objlib::CentreOver(box, HWND(lParam));
        return 1;
    case WM_COMMAND:
        // OK and Cancel both give kEndOpened: LibraryBox::About ends the main box as failed on any
        // other result.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(box, objlib::kEndOpened);
        return 1;
    default:
        return 0;
    }
}
