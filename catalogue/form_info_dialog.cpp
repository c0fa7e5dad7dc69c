// The form information dialog ZEBFORMINFO, the record display it shares with the search display
// and the print list, and the last-saved time of a form file.
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

bool gShownMarked = false;

std::string Field(const char *field, size_t width) { return std::string(field, width); }

// A value shown with one leading blank, its ampersands doubled to the field's width + 1.
std::string Shown(const char *field, size_t width) {
    std::string text = Field(field, width);
    DoubleAmpersands(text, width + 1);
    return " " + text;
}

bool StartFormInfo(HWND dialog) {
    CentreOver(dialog, Main().window);
    int32_t record = SelectedTitleRecord();
    if (record < 0 || !OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
    if (!ReadRecordAt(record)) {
        errorbox::ShowCatalogueError(dialog, kCodeRecordRead, errorbox::kFailureCode, 1, 1);
        return false;
    }
    CatalogueRecord shown;
    std::memcpy(&shown, OpenTableNow().record, sizeof shown);
    gShownMarked = shown.deleted == kDeletedMark;
    ShowFormRecord(dialog, shown);
    CloseTable();
    return true;
}

void PaintWarning(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    if (gShownMarked) {
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 60, 0, kDeletedWarning, -1);
    }
    EndPaint(dialog, &ps);
}

}  // namespace

// The year is shown with two digits, as the revision date beside it is (MM-DD-YY): counting on
// from 99 would show the year 2026 as "126".
std::string FormatDosStamp(uint16_t date, uint16_t time) {
    int month = (date >> 5) & 0x0F, day = date & 0x1F, year = ((date >> 9) + 80) % 100;
    int hour = time >> 11, minutes = (time >> 5) & 0x3F;
    char half = hour < 12 ? 'a' : 'p';
    if (hour == 0) hour = 12;
    else if (hour > 12) hour -= 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d  %d:%02d%c", month, day, year, hour, minutes, half);
    return text;
}

std::string FormatLastSaved(HWND window, const std::string &path) {
    FileGuard file(plat::OpenFile(path, Access::Read, Share::DenyNone));
    uint16_t date = 0, time = 0;
    if (!file.valid() || !GetFileDateTime(file.get(), &date, &time)) {
        // The catalogue's table may be open under this display: it is left open.
        errorbox::ShowCatalogueError(window, kCodeFormFileMissing, errorbox::kFailureCode, 1, 0);
        return std::string(8, ' ');
    }
    return FormatDosStamp(date, time);
}

void ShowFormRecord(HWND dialog, const CatalogueRecord &r) {
    std::string title = Field(r.title, sizeof r.title);
    DoubleAmpersands(title, sizeof r.title + 1);
    title.insert(title.begin(), r.deleted == kDeletedMark ? '*' : ' ');
    SetDlgItemText(dialog, kInfoTitle, title.c_str());
    SetDlgItemText(dialog, kInfoCategory, Shown(r.category, sizeof r.category).c_str());
    SetDlgItemText(dialog, kInfoFormNumber, Shown(r.formNumber, sizeof r.formNumber).c_str());
    const char *d = r.revisionDate;
    std::string date = d[0] == ' ' ? std::string(9, ' ')
                                   : std::string(" ") + d[4] + d[5] + "-" + d[6] + d[7] + "-" + d[2] + d[3];
    SetDlgItemText(dialog, kInfoRevision, date.c_str());
    std::string name = TrimmedField(r.fileName, sizeof r.fileName);
    SetDlgItemText(dialog, kInfoFileName, (" " + name + kFormExtension).c_str());
    std::string saved = FormatLastSaved(dialog, State().kelpDir + name + kFormExtension);
    SetDlgItemText(dialog, kInfoLastSaved, (" " + saved).c_str());
    SetDlgItemText(dialog, kInfoDesigner, Shown(r.designer, sizeof r.designer).c_str());
    SetDlgItemText(dialog, kInfoDepartment, Shown(r.department, sizeof r.department).c_str());
    SetDlgItemText(dialog, kInfoDescription, Shown(r.description, sizeof r.description).c_str());
}

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::FormInfoProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        gShownMarked = false;
        if (!StartFormInfo(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_PAINT: PaintWarning(dialog); return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            // The main window opens the form selected in its list and ends.
            SendMessage(Main().window, WM_COMMAND, IDOK, 0);
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 5, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
