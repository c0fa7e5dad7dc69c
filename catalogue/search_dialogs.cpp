// Search: the select dialog builds a query of one or two fields, the display counts the matches
// and steps through them ten at a time with the engine's LOCATE, forward and backward.
#include <cstring>
#include <string>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/command_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

struct QueryField {
    uint16_t id;
    const char *name;
};
constexpr QueryField kQueryFields[] = {
    {kFieldTitle, "TITLE"},       {kFieldCategory, "CATEGORY"},     {kFieldFormNumber, "FORMNUM"},
    {kFieldRevision, "REVDATE"},  {kFieldDesigner, "DESIGNER"},     {kFieldDepartment, "DEPARTMENT"},
    {kFieldDescription, "DESCRIPT"},
};
constexpr const char *kLocateWord = "LOCATE ";
constexpr const char *kCountWord = "COUNT  ";  // the same length, so the rest stays in place
constexpr uint16_t kNextButton = 600, kPreviousButton = 601, kFoundCount = 597;
constexpr int kFoundSlots = 10;

constexpr int kRefusedText = -1;
// A search reads at most this many characters of a field; the edits take no more, so that what
// the user sees typed is what is searched for, never a text cut short unseen.
constexpr int kSearchTextLimit = 29;

// The query: "LOCATE " + the catalogue + " " + one or two FIELD='text' joined by " and " +
// " and DISPLAY="; gives the number of terms, or kRefusedText after the refusal was shown. The
// quotes keep a text's blanks inside its own word; its own quotes are dropped, so it cannot end
// the word early, and a text of nothing but quotes is no term (the engine refuses '').
int BuildQuery(HWND dialog, std::string *query) {
    *query = kLocateWord + CommandName(State().cataloguePath) + " ";
    int terms = 0;
    for (const QueryField &field : kQueryFields) {
        char text[kSearchTextLimit + 1] = {};
        GetDlgItemText(dialog, field.id, text, sizeof text);
        std::string value;
        for (const char *c = text; *c; ++c)
            if (*c != '\'') value += *c;
        if (value.empty()) continue;
        // The engine has no way to quote a group keyword: a text holding one is refused, so
        // that a search compares only the text typed.
        if (HoldsGroupKeyword(value)) {
            MessageBox(dialog, "A search text cannot hold @set, @range or @file.", "KELP Message",
                       kMbOk | kMbIconStop);
            SetFocus(GetDlgItem(dialog, field.id));
            return kRefusedText;
        }
        if (terms > 0) *query += " and ";
        *query += std::string(field.name) + "='" + value + "'";
        ++terms;
    }
    return terms;
}

// The search display's state: the found window of ten record numbers (from 1; -1 for none).
struct FoundWindow {
    int32_t entries[kFoundSlots];
    int k = 0;
    uint32_t recordCount = 0;
    bool shownMarked = false;
};
FoundWindow gFound;

void NoMoreFiles(HWND dialog) { MessageBox(dialog, "No more files", "KELP message", kMbOk | kMbIconExclamation); }

// The query with its start and tail: forward (999999 1) or backward (1 -1).
std::string Located(int32_t start, bool forward) {
    return State().command + " " + std::to_string(start) + (forward ? " 999999 1" : " 1 -1");
}

// One LOCATE; false after an engine error was shown.
bool Locate(HWND dialog, EngineBridge &engine, int32_t start, bool forward, int32_t *found) {
    JaxResultBlock block{};
    std::string command = Located(start, forward);
    int16_t code = engine.RunWithBlock(command, &block);
    if (code != 0) {
        errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
        return false;
    }
    *found = block.foundRecord;
    return true;
}

// Reads entry K's record and shows it; false after a reported failure.
bool ShowFound(HWND dialog) {
    int32_t record = gFound.entries[gFound.k];
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
    if (!ReadRecordAt(record - 1)) {
        errorbox::ShowCatalogueError(dialog, kCodeRecordRead, errorbox::kFailureCode, 1, 1);
        return false;
    }
    CatalogueRecord shown;
    std::memcpy(&shown, OpenTableNow().record, sizeof shown);
    gFound.shownMarked = shown.deleted == kDeletedMark;
    InvalidateRect(dialog, nullptr, true);
    ShowFormRecord(dialog, shown);
    CloseTable();
    return true;
}

// Fills entries from..9 forward from `start`; false after an engine error (shown).
bool FillForward(HWND dialog, EngineBridge &engine, int from, int32_t start) {
    for (int i = from; i < kFoundSlots; ++i) {
        int32_t found = 0;
        if (!Locate(dialog, engine, start, true, &found)) return false;
        if (found == 0) break;
        gFound.entries[i] = found;
        if (uint32_t(found) >= gFound.recordCount) break;
        start = found + 1;
    }
    return true;
}

bool StartDisplay(HWND dialog) {
    CentreOver(dialog, Main().window);
    if (!OpenTable(kOpenRead, 0, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
    gFound = FoundWindow{};
    gFound.recordCount = RecordCount();
    CloseTable();
    EngineBridge engine;
    if (!engine.Attach(dialog)) return false;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    std::string &query = State().command;
    query.replace(0, std::strlen(kLocateWord), kCountWord);
    JaxResultBlock block{};
    int16_t code = engine.RunWithBlock(query, &block);
    query.replace(0, std::strlen(kCountWord), kLocateWord);
    bool ok = code == 0;
    if (!ok) {
        errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
    } else if (block.matchCount == 0) {
        MessageBox(dialog, "No match files.", "KELP message", kMbOk | kMbIconExclamation);
        ok = false;
    }
    if (ok) {
        SetDlgItemText(dialog, kFoundCount, std::to_string(uint16_t(block.matchCount)).c_str());
        for (int32_t &entry : gFound.entries) entry = -1;
        ok = FillForward(dialog, engine, 0, 1);
    }
    engine.Detach();
    SetCursor(old);
    if (!ok) return false;
    gFound.k = 0;
    if (!ShowFound(dialog)) {
        EndDialog(dialog, 0);
        return true;
    }
    EnableWindow(GetDlgItem(dialog, kPreviousButton), false);
    return true;
}

void Next(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, kPreviousButton), true);
    if (gFound.k == kFoundSlots - 1) {
        // The last five move up, and the five after them are found.
        std::memmove(gFound.entries, gFound.entries + 5, 5 * sizeof gFound.entries[0]);
        for (int i = 5; i < kFoundSlots; ++i) gFound.entries[i] = -1;
        EngineBridge engine;
        if (!engine.Attach(dialog)) return (void)EndDialog(dialog, 2);
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        bool ok = gFound.entries[4] < 0 || uint32_t(gFound.entries[4]) >= gFound.recordCount ||
                  FillForward(dialog, engine, 5, gFound.entries[4] + 1);
        engine.Detach();
        SetCursor(old);
        if (!ok) return (void)EndDialog(dialog, 2);
        gFound.k = 5;
    } else {
        ++gFound.k;
    }
    if (gFound.entries[gFound.k] == -1) {
        NoMoreFiles(dialog);
        EnableWindow(GetDlgItem(dialog, kNextButton), false);
        --gFound.k;
        return;
    }
    ShowFound(dialog);
}

void Previous(HWND dialog) {
    if (gFound.entries[gFound.k] == 1) {
        NoMoreFiles(dialog);
        EnableWindow(GetDlgItem(dialog, kPreviousButton), false);
        return;
    }
    EnableWindow(GetDlgItem(dialog, kNextButton), true);
    if (gFound.k > 0) {
        --gFound.k;
    } else {
        // The first five move down, and the five before them are found backward.
        std::memmove(gFound.entries + 5, gFound.entries, 5 * sizeof gFound.entries[0]);
        for (int i = 0; i < 5; ++i) gFound.entries[i] = -1;
        EngineBridge engine;
        if (!engine.Attach(dialog)) return (void)EndDialog(dialog, 2);
        HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
        bool ok = true;
        for (int i = 4; i >= 0 && ok; --i) {
            int32_t start = gFound.entries[i + 1] - 1, found = 0;
            if (start < 1) break;
            ok = Locate(dialog, engine, start, false, &found);
            if (!ok || found == 0) break;
            gFound.entries[i] = found;
        }
        engine.Detach();
        SetCursor(old);
        if (!ok) return (void)EndDialog(dialog, 2);
        gFound.k = 4;
    }
    if (gFound.entries[gFound.k] == -1) {
        NoMoreFiles(dialog);
        EnableWindow(GetDlgItem(dialog, kPreviousButton), false);
        ++gFound.k;
        return;
    }
    ShowFound(dialog);
}

void OpenFound(HWND dialog) {
    int32_t record = gFound.entries[gFound.k];
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout) ||
        !ReadRecordAt(record - 1)) {
        CloseTable();
        errorbox::ShowCatalogueError(dialog, kCodeSearchOpenRead, errorbox::kFailureCode, 1, 1);
        return (void)EndDialog(dialog, 2);
    }
    CatalogueRecord chosen;
    std::memcpy(&chosen, OpenTableNow().record, sizeof chosen);
    CloseTable();
    if (chosen.deleted == kDeletedMark) {
        MessageBox(dialog, "File has been deleted", "Open File Message", kMbOk | kMbIconExclamation);
    } else {
        std::string name = TrimmedField(chosen.fileName, sizeof chosen.fileName);
        name = name.substr(0, name.find(' '));
        std::memcpy(State().chosenFormName, name.c_str(), name.size() + 1);
        SendMessage(Main().window, WM_COMMAND, kCmdOpenFromSearch, 0);
    }
    EndDialog(dialog, 1);
}

void PaintDisplay(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    if (gFound.shownMarked) {
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 10, 0, kDeletedWarning, -1);
    }
    EndPaint(dialog, &ps);
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::SearchSelectProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CentreOver(dialog, Main().window);
        for (const QueryField &field : kQueryFields)
            SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, kSearchTextLimit, 0);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: {
            std::string query;
            int terms = BuildQuery(dialog, &query);
            if (terms == kRefusedText) return 1;
            if (terms == 0) return EndDialog(dialog, 2), 1;
            if (terms > 2) {
                int16_t answer = MessageBox(dialog, "At most 2 fields can be chosen.\nSelect YES to continue.",
                                            "KELP Message", kMbYesNo | kMbIconStop);
                if (answer != kIdYes) EndDialog(dialog, 2);
                return 1;
            }
            State().command = query + " and DISPLAY=";
            EndDialog(dialog, 1);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 10, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int16_t catalogue::SearchDisplayProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!StartDisplay(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_PAINT: PaintDisplay(dialog); return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: OpenFound(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kNextButton: Next(dialog); return 1;
        case kPreviousButton: Previous(dialog); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 6, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
