// The print list dialog ZEBPRINT: which records (the forms of chosen categories, the matches of a
// search, or all) and which format (brief or comprehensive) go to the default printer.
#include <string>
#include <vector>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/main_window.h"
#include "catalogue/print_job.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"
#include "platform/ui/printer.h"

using namespace plat;

namespace catalogue {

namespace {

// CheckRadioButton clears a whole range of ids, so the record options must stay consecutive at 450
// to 452 and the format options at 454 and 455.
constexpr uint16_t kOptionCategories = 450, kOptionSearch = 451, kOptionAll = 452, kOptionBrief = 454,
                   kOptionComprehensive = 455, kCategoryChoice = 465;
constexpr uint16_t kPrintHelpTopic = 15;

struct PrintChoice {
    uint16_t records = kOptionCategories;
    PrintFormat format = PrintFormat::Brief;
};
// Shared by the dialog procedure and the print functions; Start resets it, so no choice carries
// over from an earlier opening.
PrintChoice gChoice;

// Keeps the stored choice, the radio buttons and the category list in step: the list takes input
// only under its own option.
void ChooseRecords(HWND dialog, uint16_t option) {
    gChoice.records = option;
    CheckRadioButton(dialog, kOptionCategories, kOptionAll, option);
    EnableWindow(GetDlgItem(dialog, kCategoryChoice), option == kOptionCategories);
}

void ChooseFormat(HWND dialog, uint16_t option) {
    gChoice.format = option == kOptionComprehensive ? PrintFormat::Comprehensive : PrintFormat::Brief;
    CheckRadioButton(dialog, kOptionBrief, kOptionComprehensive, option);
}

bool Start(HWND dialog) {
    CentreOver(dialog, Main().window);
    gChoice = PrintChoice{};
    ChooseRecords(dialog, kOptionCategories);
    ChooseFormat(dialog, kOptionBrief);
    const CategoryList &list = State().categories;
    // last is an index, not a count, so last = 4 adds five entries. The list box has no sort
    // style, so item i stays entries[i], which PrintCategories relies on.
    for (int i = 0; i <= list.last; ++i)
        if (SendDlgItemMessage(dialog, kCategoryChoice, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.entries[i])) <
            0) {
            errorbox::ShowCatalogueError(dialog, kCodePrintCategoryFill, errorbox::kFailureCode, 1, 1);
            return false;
        }
    // Clears running, which the dialog procedure tests before it acts on a command.
    Job() = PrintJob{};
    return true;
}

// The forms of the selected categories, in catalogue order. Gives the dialog's end code.
int16_t PrintCategories(HWND dialog) {
    std::vector<size_t> selected;
    if (!SelectedItems(dialog, kCategoryChoice, size_t(State().categories.last + 1), &selected)) {
        errorbox::ShowCatalogueError(dialog, kCodePrintCategoryRead, errorbox::kFailureCode, 1, 1);
        return 2;
    }
    std::vector<std::string> names;
    // Each name is copied as exactly 30 bytes, with no search for a terminator, because
    // EqualNoCase below compares that many.
    for (size_t i : selected) names.emplace_back(State().categories.entries[i], 30);
    // With no category selected the dialog ends with 2 before any job is started.
    if (names.empty()) return 2;
    if (!StartPrintJob(dialog, gChoice.format)) return 1;
    for (uint32_t n = 0; n < Job().recordCount; ++n) {
        // Reads from the table StartPrintJob opened; on failure GiveUpPrintJob reports the code
        // itself.
        if (!ReadRecordAt(int32_t(n))) {
            GiveUpPrintJob(kCodePrintRecordMatch);
            return 1;
        }
        const auto *r = reinterpret_cast<const CatalogueRecord *>(OpenTableNow().record);
        bool chosen = false;
        for (const std::string &name : names) chosen = chosen || EqualNoCase(r->category, name.data(), 30);
        // false means the job has already ended, so neither EndPrintJob nor GiveUpPrintJob
        // follows.
        if (chosen && !PrintRecord(int32_t(n))) return 1;
    }
    EndPrintJob();
    return 1;
}

// One forward LOCATE of the search query from record `start` (from 1): the match, 0 for none,
// -1 after the engine's error was shown.
int32_t NextMatch(HWND dialog, EngineBridge &engine, int32_t start) {
    JaxResultBlock block{};
    // The stored query ends in DISPLAY=, so for start = 8 the engine receives that text followed
    // by 8 999999 1.
    int16_t code = engine.RunWithBlock(State().command + " " + std::to_string(start) + " 999999 1", &block);
    if (code != 0) {
        errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
        return -1;
    }
    return block.foundRecord;
}

// The matches of a search the user describes. Gives the dialog's end code.
int16_t PrintSearchMatches(HWND dialog) {
    // This dialog must come first: on OK it leaves in State().command the query that NextMatch
    // sends. -1 means it could not be shown, 2 that it ended without a query.
    int16_t chosen = DialogBox(State().instance, kSearchSelectTemplate.name, dialog, SearchSelectProc);
    if (chosen == -1 || chosen == 2) return 2;
    if (!StartPrintJob(dialog, gChoice.format)) return 1;
    // The catalogue is opened for each match; the engine reads it in between.
    CloseTable();
    EngineBridge engine;
    if (!engine.Attach(dialog)) {
        GiveUpPrintJob();
        return 1;
    }
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    uint32_t found = 0;
    for (int32_t start = 1;;) {
        int32_t match = NextMatch(dialog, engine, start);
        if (match < 0) {
            engine.Detach();
            GiveUpPrintJob();
            SetCursor(old);
            return 1;
        }
        if (match == 0) break;
        // The engine numbers records from 1 and the table from 0: match 7 is opened as record 6,
        // and the next search starts at 8.
        if (!OpenTable(kOpenRead, 1, kSeekRecord, match - 1, State().cataloguePath, kCatalogueLayout)) {
            engine.Detach();
            GiveUpPrintJob();
            SetCursor(old);
            return 1;
        }
        bool going = PrintRecord(match - 1);
        CloseTable();
        ++found;
        // A match on the last record ends the scan here, so no search starts beyond the end of the
        // catalogue.
        if (!going || uint32_t(match) >= Job().recordCount) break;
        start = match + 1;
    }
    engine.Detach();
    if (found > 0) {
        EndPrintJob();
    } else if (Job().running) {
        // StartPrintJob has already begun the document with a heading, so with no match it is
        // given up, before the message waits for the user.
        Escape(Job().dc, FLUSHOUTPUT, 0, nullptr, nullptr);
        GiveUpPrintJob();
        MessageBox(dialog, "No match files.", "KELP message", kMbOk | kMbIconExclamation);
    }
    SetCursor(old);
    return 1;
}

int16_t PrintAll(HWND dialog) {
    if (!StartPrintJob(dialog, gChoice.format)) return 1;
    // PrintRecord passes over removed records itself, so each number is handed to it unchecked.
    for (uint32_t n = 0; n < Job().recordCount; ++n)
        if (!PrintRecord(int32_t(n))) return 1;
    EndPrintJob();
    return 1;
}

int16_t Print(HWND dialog) {
    // The search path sets the wait cursor itself, once its select dialog has closed.
    if (gChoice.records == kOptionSearch) return PrintSearchMatches(dialog);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    int16_t code = gChoice.records == kOptionCategories ? PrintCategories(dialog) : PrintAll(dialog);
    SetCursor(old);
    return code;
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::PrintListProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!Start(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        // While a job runs the dialog waits for it; only the "Printing" box takes input.
        if (Job().running) return 1;
        switch (wParam) {
        // Print runs the whole job inside this message, and the dialog then closes with its code,
        // even after a failure.
        case IDOK: EndDialog(dialog, Print(dialog)); return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, kPrintHelpTopic, 3); return 1;
        case kOptionCategories:
        case kOptionSearch:
        case kOptionAll: ChooseRecords(dialog, uint16_t(wParam)); return 1;
        case kOptionBrief:
        case kOptionComprehensive: ChooseFormat(dialog, uint16_t(wParam)); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
