// The INFO dialog: what the loaded help file says about itself.
#include <cstdio>

#include "help/viewer/help_window.h"

using namespace plat;
using namespace help;

namespace {

// Month, day and year (years since 1900, as stored), without leading zeros.
std::string DateText(const HlxDate &date) {
    char text[16];
    // The year is printed as stored, so 1995 shows as 95. Three bytes give at most "255-255-255",
    // which fits the buffer with its NUL.
    std::snprintf(text, sizeof text, "%u-%u-%u", unsigned(date.month), unsigned(date.day),
                  unsigned(date.year));
    return text;
}

}  // namespace

int16_t VELHELPINFODLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto *w = reinterpret_cast<HelpWindow *>(lParam);
        // Set before the INFO record is read, so a dialog that fails below still counts as
        // started.
        if (w) w->subDialogStarted = true;
        CentreOver(dialog, GetParent(dialog));
        HlxInfo info;
        // Without a window or an INFO record there is nothing to show: the error box comes first,
        // while the dialog can still own it, then the dialog ends with -1.
        if (!w || !w->file.CopyInfo(&info)) {
            ShowHelpErrorCode(dialog, kCodeInfoRecord);
            EndDialog(dialog, -1);
            return 1;
        }
        // The strings own their text, which keeps each c_str() valid and NUL-terminated until the
        // loop has set it.
        const struct {
            uint16_t id;
            std::string text;
        } fields[] = {
            {kIdInfoFullTitle, std::string(FieldText(info.fullTitle))},
            {kIdInfoSubTitle, std::string(FieldText(info.subTitle))},
            {kIdInfoShortTitle, std::string(FieldText(info.shortTitle))},
            {kIdInfoContact1, std::string(FieldText(info.contact1))},
            {kIdInfoContact2, std::string(FieldText(info.contact2))},
            {kIdInfoContact3, std::string(FieldText(info.contact3))},
            {kIdInfoCreated, DateText(info.created)},
            {kIdInfoRevised, DateText(info.revised)},
        };
        for (const auto &f : fields) SetDlgItemText(dialog, f.id, f.text.c_str());
        return 1;
    }
    case WM_COMMAND:
        // Ends with 1 for Ok and 0 for cancel, both distinct from the -1 of a failed start.
        if (wParam == IDOK) EndDialog(dialog, 1);
        else if (wParam == IDCANCEL) EndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}
