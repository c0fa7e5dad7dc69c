// DEVICEMODE: the "dtMODE" dialog, which says that there is nothing to set up.
#include "prndrv/prndrv.h"

namespace prndrv {
namespace {

enum : uint16_t { kNoModesText = 100 };

// Stays 0 until SetInstance is called.
plat::HINSTANCE moduleInstance = 0;

// The buttons sit evenly in the template's width of 160: 26 + 48 ends the first at 74, and the
// second runs from 86 to 134, which leaves 26 on the right as on the left.
const plat::DialogItem kModeItems[] = {
    {kNoModesText, "STATIC", "The VelPrn driver has no modes.", 10, 10, 140, 10, plat::SS_CENTER | plat::SS_NOPREFIX},
    {plat::IDOK, "BUTTON", "OK", 26, 30, 48, 14, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP | plat::WS_GROUP},
    {plat::IDCANCEL, "BUTTON", "Cancel", 86, 30, 48, 14, plat::BS_PUSHBUTTON | plat::WS_TABSTOP},
};

}  // namespace

// Stands outside the unnamed namespace because exports.cpp takes its address; the extern
// declaration in the header gives this const object external linkage.
const plat::DialogTemplate kModeDialog{"dtMODE",
                                       " VelPrn output driver v1.00em ",
                                       plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::DS_MODALFRAME,
                                       nullptr,
                                       40,
                                       30,
                                       160,
                                       52,
                                       kModeItems,
                                       sizeof kModeItems / sizeof kModeItems[0]};

void SetInstance(plat::HINSTANCE instance) { moduleInstance = instance; }

int16_t ModeDialogProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM) {
    switch (message) {
    case plat::WM_INITDIALOG: return 1;
    case plat::WM_COMMAND:
        // Other commands are reported as not handled, and the dialog stays open.
        if (wParam != plat::IDOK && wParam != plat::IDCANCEL) return 0;
        // The button's id becomes the result of DialogBox, which DeviceMode turns into 1 for OK
        // and 0 for anything else.
        plat::EndDialog(dialog, static_cast<int16_t>(wParam));
        return 1;
    default: return 0;
    }
}

int16_t DeviceMode(plat::HWND owner) {
    // The template is this module's own, whatever instance the caller passes.
    return plat::DialogBox(moduleInstance, kModeDialog.name, owner, ModeDialogProc) == plat::IDOK ? 1 : 0;
}

}  // namespace prndrv
