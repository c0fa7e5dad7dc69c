// The PDF driver's setup dialog (DEVICEMODE): the paper and the resolution, kept in WIN.INI.
//
// Template "VELPDFMODE", caption "PDF Printer Setup": group 100 "Paper" with options 101 "&A4"
// and 102 "&Letter"; 104 "&Resolution (dots per inch):" and the edit 103; buttons "OK" (1) and
// "Cancel" (2). OK with a resolution outside 72 to 1200 says so and stays open.
#include <string>

#include "pdf_device.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

using namespace plat;

namespace velpdf {
extern HINSTANCE gInstance;
}

namespace {

constexpr uint16_t kPaperGroup = 100, kA4 = 101, kLetter = 102, kResolution = 103, kResolutionLabel = 104;
constexpr const char *kCaption = "PDF Printer Setup";

const DialogItem kItems[] = {
    {kPaperGroup, "BUTTON", "Paper", 8, 6, 120, 40, BS_GROUPBOX},
    {kA4, "BUTTON", "&A4", 16, 18, 50, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kLetter, "BUTTON", "&Letter", 16, 30, 50, 10, BS_AUTORADIOBUTTON},
    {kResolutionLabel, "STATIC", "&Resolution (dots per inch):", 8, 54, 96, 10, SS_LEFT},
    {kResolution, "EDIT", "", 104, 52, 24, 12, WS_BORDER | WS_TABSTOP | WS_GROUP},
    {IDOK, "BUTTON", "OK", 16, 72, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "Cancel", 76, 72, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kModeDialog{"VELPDFMODE", kCaption, WS_POPUP | WS_CAPTION | DS_MODALFRAME, nullptr,
                                 40, 30, 136, 94, kItems, sizeof kItems / sizeof kItems[0]};

}  // namespace

VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&kModeDialog, nullptr};

VEL_EXPORT int16_t DIALOGFN(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        velpdf::PdfSettings s = velpdf::ReadSettings();
        CheckRadioButton(dialog, kA4, kLetter, s.paper == velpdf::Paper::Letter ? kLetter : kA4);
        SendDlgItemMessage(dialog, kResolution, EM_LIMITTEXT, 4, 0);
        SetDlgItemInt(dialog, kResolution, s.dpi, false);
        return 1;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            bool number = false;
            int dpi = GetDlgItemInt(dialog, kResolution, &number, false);
            if (!number || dpi < velpdf::kMinDpi || dpi > velpdf::kMaxDpi) {
                MessageBox(dialog, "The resolution must be a number from 72 to 1200.", kCaption,
                           kMbOk | kMbIconExclamation);
                SetFocus(GetDlgItem(dialog, kResolution));
                return 1;
            }
            velpdf::PdfSettings s;
            s.paper = IsDlgButtonChecked(dialog, kLetter) ? velpdf::Paper::Letter : velpdf::Paper::A4;
            s.dpi = static_cast<int16_t>(dpi);
            velpdf::WriteSettings(s);
            EndDialog(dialog, IDOK);
            return 1;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        return 0;
    default: return 0;
    }
}

// Shows the setup dialog; 1 when the user confirmed it (the settings are then written), else 0.
VEL_EXPORT int16_t DEVICEMODE(HWND owner, HINSTANCE, const char *, const char *) {
    return DialogBox(velpdf::gInstance, "VELPDFMODE", owner, DIALOGFN) == IDOK ? 1 : 0;
}
