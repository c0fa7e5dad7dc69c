// Sort: the catalogue reordered by one field through the engine's SORT into "_KELP2.DBF", which
// then takes the catalogue's place. About: the product lines and the catalogue's date.
#include <string>

#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/command_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/main_window.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

struct SortOption {
    uint16_t id;
    const char *field;
};
// The ids run from 500 to 506 without a gap, which the radio button range in SortProc relies on.
// Each name is a field of the catalogue layout and goes into the SORT command as it stands.
constexpr SortOption kSortOptions[] = {{500, "TITLE"},      {501, "CATEGORY"}, {502, "FORMNUM"}, {503, "REVDATE"},
                                       {504, "DEPARTMENT"}, {505, "FILENAME"}, {506, "DESIGNER"}};
constexpr const char *kSortWorkName = kCatalogueWorkName;
constexpr uint16_t kAboutLogo = 610, kAboutRule = 611, kAboutDate = 612;

// Builds one command, the word SORT followed by the catalogue, the field and the work table, and
// lets the engine run it. The dialog ends with 2 when the engine cannot be attached, as it does on
// Cancel, and with 1 once the command has run, even if the engine gave an error.
void RunSort(HWND dialog) {
    LibraryState &s = State();
    std::string command =
        "SORT " + CommandName(s.cataloguePath) + " " + s.sortField + " " + CommandName(s.kelpDir + kSortWorkName);
    EngineBridge engine;
    if (!engine.Attach(dialog)) return (void)EndDialog(dialog, 2);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    int16_t code = engine.Run(command);
    // Detached before the code is looked at, so the failing and the successful path both let go of
    // the engine.
    engine.Detach();
    if (code != 0) {
        errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
        // The engine leaves no work table behind it; one from an earlier run is not the catalogue.
        SetCursor(old);
        return (void)EndDialog(dialog, 1);
    }
    // ReplaceCatalogue shows its own errors and tries to bring the old catalogue back, so the
    // dialog ends the same way whatever it returns.
    ReplaceCatalogue(dialog, s.kelpDir + kSortWorkName);
    ResetAfterTableChange();
    SetCursor(old);
    EndDialog(dialog, 1);
}

// Only the header is wanted, so the table is opened without a record buffer and closed again at
// once. OpenTable has already shown its error when it gives 0.
void StartAbout(HWND dialog) {
    CentreOver(dialog, Main().window);
    if (!OpenTable(kOpenRead, 0, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) {
        EndDialog(dialog, 2);
        return;
    }
    // The header holds the year less 1900, then month and day, so 7 March 1995 is stored as 95, 3,
    // 7 and shown as 3/7/95.
    const uint8_t *date = OpenTableNow().header.updated;
    std::string text = std::to_string(date[1]) + "/" + std::to_string(date[2]) + "/" + std::to_string(date[0]);
    CloseTable();
    SetDlgItemText(dialog, kAboutDate, text.c_str());
}

void PaintAbout(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    RECT rule = ControlRectInClient(dialog, kAboutRule);
    // With the null brush Rectangle draws the outline alone and leaves the inside as it was.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rule.left, rule.top, rule.right, rule.bottom);
    SelectObject(dc, oldBrush);
    EndPaint(dialog, &ps);
    DrawLogo(dialog, kAboutLogo);
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

// A radio button only stores the field and moves the mark; nothing is sorted until OK. The option
// ids are tried first, and the second switch sees what is left.
int16_t catalogue::SortProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: CentreOver(dialog, Main().window); return 1;
    case WM_COMMAND:
        for (const SortOption &option : kSortOptions) {
            if (wParam != option.id) continue;
            State().sortField = option.field;
            CheckRadioButton(dialog, 500, 506, option.id);
            return 1;
        }
        switch (wParam) {
        case IDOK: RunSort(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 21, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int16_t catalogue::AboutProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: StartAbout(dialog); return 1;
    case WM_PAINT: PaintAbout(dialog); return 1;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, 1);
        return 1;
    default: return 0;
    }
}
