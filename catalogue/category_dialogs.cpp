// Add category and Remove category: the icon records that decide which categories the main
// window shows. The icon table is kept sorted by CATEGORY through the engine's SORT.
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/command_text.h"
#include "catalogue/compare_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/table_snapshot.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

// Adds and removes records of the icon table from two modal dialogs. Both changes run in the same
// order: check that the KELP directory can stand in an engine command, take a snapshot, append or
// mark records, close the table, then let the engine SORT or PACK it. A failed write or engine run
// puts the snapshot back, and success ends in ResetAfterTableChange. The start functions must run
// first, since they set up the lists and the file-level variables that Add and Remove read; their
// result, 1 or 2, becomes the dialog's.
constexpr uint16_t kExistingList = 511, kNewOption = 512, kExistingOption = 513, kNewEdit = 514;
constexpr uint16_t kSelectedOption = 460, kChosenOption = 461, kRemoveList = 465;

// Entry i belongs to item i of the list box, because StartAdd appends to both together. The list
// box shows trimmed text with single ampersands, so the stored name is taken from here by index.
std::vector<std::string> gOffered;  // the 30-character names offered by Add category
// Holds the identifier of the checked radio button; Remove reads this and not the buttons.
uint16_t gRemoveOption = kSelectedOption;

void Report(HWND dialog, uint16_t code) { errorbox::ShowCatalogueError(dialog, code, errorbox::kFailureCode, 1, 1); }

// The code comes from the C runtime's last error, so this has to run before CloseTable or another
// file call can replace it.
void ReportDos(HWND dialog, const std::string &path) {
    errorbox::RecordErrorPath(path.c_str());
    errorbox::ShowCatalogueError(dialog, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
}

// Compares 30 characters, so the name passed in must already be padded with blanks to the full
// CATEGORY width.
bool InCategoryList(const char *name) {
    const CategoryList &list = State().categories;
    for (int i = 0; i <= list.last; ++i)
        if (EqualNoCase(list.entries[i], name, 30)) return true;
    return false;
}

// Offers the categories that occur in the catalogue but have no icon record, each of them once.
// False makes the dialog end with 2.
bool StartAdd(HWND dialog) {
    CentreOver(dialog, Main().window);
    gOffered.clear();
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) {
        Report(dialog, kCodeAddCategoryOpen);
        return false;
    }
    bool read = ForEachCatalogueRecord(dialog, kCodeAddCategoryRead, [&](int32_t, CatalogueRecord &r) {
        std::string name(r.category, sizeof r.category);
        // A category occurs in one catalogue record for each form listed under it, so names
        // already collected are skipped as well as those the main window shows.
        bool offered = InCategoryList(name.c_str());
        for (const std::string &o : gOffered) offered = offered || EqualNoCase(o.data(), name.data(), 30);
        if (offered) return true;
        gOffered.push_back(name);
        SendDlgItemMessage(dialog, kExistingList, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(SingleAmpersands(TrimmedField(name.data(), 30)).c_str()));
        return true;
    });
    if (!read) return false;
    CloseTable();
    return true;
}

// Filling the record with blanks first leaves the deletion flag unset and pads both text fields.
// The min calls keep a long value inside its field: a path value over 128 characters is cut there.
IconRecord NewIconRecord(const std::string &name) {
    IconRecord r;
    std::memset(&r, ' ', sizeof r);
    std::memcpy(r.category, name.data(), std::min(name.size(), sizeof r.category));
    // The default picture's stored text ends with a blank, which the field's padding gives anyway.
    std::string_view picture = kDefaultPicture;
    std::string path = State().kelpDir;
    // Only the part before the first blank is used; if there were no blank, find would give npos
    // and substr the whole text.
    path += picture.substr(0, picture.find(' '));
    std::string value = IconFileValue(State().kelpDir, path);
    std::memcpy(r.iconFile, value.data(), std::min(value.size(), sizeof r.iconFile));
    return r;
}

void TooMany(HWND dialog) { MessageBox(dialog, "Too many category icons.", "Stop Message", kMbOk | kMbIconStop); }

// Sorts the icon table by CATEGORY through the engine; the sorted table takes its place. False
// after a reported failure, the icon table then as the engine found it.
bool SortIcons(HWND dialog) {
    EngineBridge engine;
    if (!engine.Attach(dialog)) return false;
    // SORT writes its result to a second table in the KELP directory, and the icon table is
    // replaced only after the engine reported 0.
    std::string work = State().kelpDir + kIconWorkName;
    int16_t code = engine.Run("SORT " + CommandName(State().iconPath) + " CATEGORY " + CommandName(work));
    engine.Detach();
    if (code != 0) {
        errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
        return false;
    }
    return ReplaceTable(dialog, work, State().iconPath);
}

// Gives 1 when the names were added or there was nothing to add, and 2 after a failure. An empty
// name, or one that already exists, leaves the table untouched and gives 1.
int16_t Add(HWND dialog) {
    std::vector<std::string> names;
    bool fromList = IsDlgButtonChecked(dialog, kExistingOption) == BST_CHECKED;
    if (fromList) {
        std::vector<size_t> chosen;
        if (!SelectedItems(dialog, kExistingList, gOffered.size(), &chosen)) {
            Report(dialog, kCodeAddCategorySelection);
            return 2;
        }
        for (size_t i : chosen) names.push_back(gOffered[i]);
    } else {
        // 31 bytes take the 30 characters of CATEGORY and a NUL; longer input is cut by
        // GetDlgItemText.
        char text[31] = {};
        GetDlgItemText(dialog, kNewEdit, text, sizeof text);
        std::string name = text;
        if (!name.empty()) {
            // Padding comes before the lookup, since InCategoryList compares all 30 characters
            // against blank-padded entries.
            name.resize(30, ' ');
            if (InCategoryList(name.c_str())) {
                MessageBox(dialog, "Category already exists.", "Warning Message", kMbOk | kMbIconStop);
            } else {
                names.push_back(name);
            }
        }
    }
    if (names.empty()) return 1;
    if (!KelpDirTakesCommands(dialog)) return 2;
    // The new names are appended and then sorted in; should either fail, the table goes back to
    // what it was, so that it never holds an unsorted category.
    TableSnapshot before;
    if (!before.Take(dialog, State().iconPath)) return 2;
    if (!OpenTable(kOpenReadWrite, 1, kSeekAppend, 0, State().iconPath, kIconLayout)) return 2;
    // The limit is checked for all names together before the first append, so nothing has to be
    // put back: 25 records and one name give 26 and pass, 25 and two give 27 and are refused.
    if (RecordCount() + names.size() > kMaxCategories) {
        CloseTable();
        TooMany(dialog);
        return 2;
    }
    for (const std::string &name : names) {
        IconRecord r = NewIconRecord(name);
        std::memcpy(OpenTableNow().record, &r, sizeof r);
        if (!AppendRecord(true)) {
            ReportDos(dialog, State().iconPath);
            // The table is closed before the snapshot goes back, so that the file is not replaced
            // while it is still open here.
            CloseTable();
            before.PutBack(dialog);
            return 2;
        }
    }
    CloseTable();
    if (!SortIcons(dialog)) {
        before.PutBack(dialog);
        return 2;
    }
    ResetAfterTableChange();
    return 1;
}

bool StartRemove(HWND dialog) {
    CentreOver(dialog, Main().window);
    const CategoryList &list = State().categories;
    if (list.last >= 0) {
        // The radio button's own text serves as a prefix, with the name of the category selected
        // in the main window added to it.
        std::string option = WindowText(GetDlgItem(dialog, kSelectedOption)) + list.entries[Main().selected];
        SetDlgItemText(dialog, kSelectedOption, option.c_str());
    }
    // Items are added in the order of the category list, so an item's index is also its record
    // number when Remove marks it. A negative answer is the list box's error value.
    for (int i = 0; i <= list.last; ++i)
        if (SendDlgItemMessage(dialog, kRemoveList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(SingleAmpersands(list.entries[i]).c_str())) < 0) {
            Report(dialog, kCodeRemoveCategoryFill);
            return false;
        }
    EnableWindow(GetDlgItem(dialog, kRemoveList), false);
    gRemoveOption = kSelectedOption;
    CheckRadioButton(dialog, kSelectedOption, kChosenOption, kSelectedOption);
    return true;
}

// Returns 2 when the user declines or a step fails, and 1 when the records are gone or none was
// chosen.
int16_t Remove(HWND dialog) {
    if (MessageBox(dialog, "Remove selected category from KELP File Manager ?", "KELP - Remove Category",
                   kMbOkCancel | kMbIconExclamation) != kIdOk)
        return 2;
    // The marks and the PACK change the table; should either fail, it goes back to what it was.
    // A KELP directory that the PACK cannot name is refused before any mark is written.
    if (!KelpDirTakesCommands(dialog)) return 2;
    TableSnapshot before;
    if (!before.Take(dialog, State().iconPath)) return 2;
    if (!OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().iconPath, kIconLayout)) return 2;
    if (RecordCount() == 0) {
        CloseTable();
        return 2;
    }
    // Holds record numbers counted from 0. The category list follows the table's order, so an
    // index into one serves for the other.
    std::vector<int> marked;
    if (gRemoveOption == kSelectedOption) {
        marked.push_back(Main().selected);
    } else {
        std::vector<size_t> chosen;
        if (!SelectedItems(dialog, kRemoveList, size_t(State().categories.last + 1), &chosen)) {
            Report(dialog, kCodeRemoveCategorySelection);
            return 2;
        }
        for (size_t i : chosen) marked.push_back(int(i));
    }
    for (int i : marked)
        if (!WriteDeletionFlag(i, kDeletedMark)) {
            ReportDos(dialog, State().iconPath);
            CloseTable();
            before.PutBack(dialog);
            return 2;
        }
    // The marks have to be written and the table closed before the engine opens the same file for
    // PACK.
    CloseTable();
    if (marked.empty()) return 1;
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    EngineBridge engine;
    // A failed Attach gives -1, which is not an engine code: no box is shown for it below, yet the
    // snapshot still goes back because the records are already marked.
    int16_t code = engine.Attach(dialog) ? engine.Run("PACK " + CommandName(State().iconPath)) : -1;
    engine.Detach();
    if (code > 0) errorbox::ShowCatalogueError(dialog, uint16_t(code), errorbox::kEngineCode, 1, 0);
    if (code != 0) before.PutBack(dialog);
    // No SORT is needed here, since PACK keeps the remaining records in their order.
    if (code == 0) ResetAfterTableChange();
    SetCursor(old);
    return code == 0 ? 1 : 2;
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::AddCategoryProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!StartAdd(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case kNewOption:
        case kExistingOption:
            // The edit field and the list are enabled in turn, so only the input belonging to the
            // checked option can be used; Add reads the same radio button.
            CheckRadioButton(dialog, kNewOption, kExistingOption, uint16_t(wParam));
            EnableWindow(GetDlgItem(dialog, kNewEdit), wParam == kNewOption);
            EnableWindow(GetDlgItem(dialog, kExistingList), wParam == kExistingOption);
            return 1;
        case IDOK: {
            HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
            int16_t code = Add(dialog);
            SetCursor(old);
            // The dialog closes whatever Add returned, so after a refused name or a failure the
            // user has to open it again.
            EndDialog(dialog, code);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 22, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int16_t catalogue::RemoveCategoryProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!StartRemove(dialog)) EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case kSelectedOption:
        case kChosenOption:
            // The choice is recorded with the click, and the list is usable only while the second
            // option is checked.
            gRemoveOption = uint16_t(wParam);
            CheckRadioButton(dialog, kSelectedOption, kChosenOption, uint16_t(wParam));
            EnableWindow(GetDlgItem(dialog, kRemoveList), wParam == kChosenOption);
            return 1;
        case IDOK: EndDialog(dialog, Remove(dialog)); return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 24, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}
