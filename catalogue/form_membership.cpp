// Add form and Remove form: a form listed under further categories (a copy of one of its records
// with another CATEGORY) or taken out of some of them (marked and DISPLAY "X"), never out of all.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

constexpr uint16_t kAddTitle = 531, kAddFile = 533, kAddList = 535, kRemoveTitle = 541, kRemoveFile = 543,
                   kRemoveList = 545;

// What the start step of a dialog leaves for its OK step. Both dialogs share the one gForm, and
// each start step resets it, so nothing from an earlier run is offered again.
struct Membership {
    CatalogueRecord source{};        // the record copied by Add form
    std::vector<std::string> names;  // the 30-character categories offered, in list order
};
Membership gForm;

void Report(HWND dialog, uint16_t code) { errorbox::ShowCatalogueError(dialog, code, errorbox::kFailureCode, 1, 1); }

// The offered categories selected in `list`; false after reporting `code`.
bool ChosenNames(HWND dialog, uint16_t list, uint16_t code, std::vector<std::string> *chosen) {
    std::vector<size_t> items;
    if (!SelectedItems(dialog, list, gForm.names.size(), &items)) {
        Report(dialog, code);
        return false;
    }
    for (size_t i : items) chosen->push_back(gForm.names[i]);
    return true;
}

// The path is recorded before the box is shown, and the code shown is the last C runtime error, so
// a call made in between that changes that error would change the message.
void ReportDos(HWND dialog) {
    errorbox::RecordErrorPath(State().cataloguePath.c_str());
    errorbox::ShowCatalogueError(dialog, uint16_t(CrtLastError()), errorbox::kDosError, 1, 1);
}

void NoForm(HWND dialog) { MessageBox(dialog, "No form has been selected.", "KELP Message", kMbOk | kMbIconStop); }

// Reads the selected title's record; false after a reported failure (or no selection).
bool ReadSelected(HWND dialog, uint16_t readCode, CatalogueRecord *record) {
    int32_t n = SelectedTitleRecord();
    if (n < 0) {
        NoForm(dialog);
        return false;
    }
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
    if (!ReadRecordAt(n)) {
        Report(dialog, readCode);
        return false;
    }
    std::memcpy(record, OpenTableNow().record, sizeof *record);
    return true;  // the table stays open for the caller's walk
}

bool SameFile(const CatalogueRecord &a, const CatalogueRecord &b) {
    return EqualNoCase(a.fileName, b.fileName, sizeof a.fileName);
}

// Offers the categories the form is not yet listed in. With categories 0, 1 and 2 and a form
// listed in 1, candidate[1] turns false and the list box gets 0 and 2.
bool StartAddForm(HWND dialog) {
    CentreOver(dialog, Main().window);
    gForm = Membership{};
    CatalogueRecord selected;
    if (!ReadSelected(dialog, kCodeAddFormRead, &selected)) return false;
    std::string title(selected.title, sizeof selected.title);
    DoubleAmpersands(title, sizeof selected.title + 1);
    SetDlgItemText(dialog, kAddTitle, title.c_str());
    SetDlgItemText(dialog, kAddFile, (TrimmedField(selected.fileName, 8) + kFormExtension).c_str());
    const CategoryList &list = State().categories;
    bool candidate[kMaxCategories];
    std::fill(candidate, candidate + kMaxCategories, true);
    // A fallback for when the walk finds no listed record of this file; otherwise the last listed
    // one it meets becomes the source of the copies.
    gForm.source = selected;
    bool read = ForEachCatalogueRecord(dialog, kCodeAddFormRead, [&](int32_t, CatalogueRecord &r) {
        // Records whose DISPLAY is not blank do not count, so a category the form was taken out of
        // by RemoveForm is offered again.
        if (!SameFile(r, selected) || r.display != ' ') return true;
        gForm.source = r;
        for (int i = 0; i <= list.last; ++i)
            if (EqualNoCase(list.entries[i], r.category, 30)) candidate[i] = false;
        return true;
    });
    if (!read) return false;
    CloseTable();
    // last is the index of the final category, not a count, hence the inclusive bound.
    for (int i = 0; i <= list.last; ++i) {
        if (!candidate[i]) continue;
        // Stored at the full 30 characters, since AddForm copies that many bytes into CATEGORY
        // without looking at the string's length.
        gForm.names.emplace_back(list.entries[i], 30);
        if (SendDlgItemMessage(dialog, kAddList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.entries[i])) < 0) {
            Report(dialog, kCodeAddFormFill);
            return false;
        }
    }
    return true;
}

// Appends one copy of gForm.source per chosen category, differing only in CATEGORY. Gives 1 when
// all were appended or none was chosen, and 2 after a failure; the result becomes the dialog's.
int16_t AddForm(HWND dialog) {
    std::vector<std::string> chosen;
    if (!ChosenNames(dialog, kAddList, kCodeAddFormSelection, &chosen)) return 2;
    if (chosen.empty()) return 1;
    if (!OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return 2;
    // Each append restores the table when it fails itself; the ones before it are cut off here,
    // so that a failure leaves the form in none of the chosen categories rather than some.
    const TableHeaderBytes header = OpenTableNow().header;
    // Taken with the header before the first append, as the state to return to. A negative size
    // means it could not be learned, and then nothing is rolled back.
    const int64_t size = FileSize(OpenTableNow().file);
    for (const std::string &category : chosen) {
        CatalogueRecord copy = gForm.source;
        std::memcpy(copy.category, category.data(), sizeof copy.category);
        std::memcpy(OpenTableNow().record, &copy, sizeof copy);
        if (!AppendRecord(true)) {
            // Before the error box, which closes the table; the append's error is the one shown.
            uint16_t dos = DosLastError();
            int16_t crt = CrtLastError();
            // The file is cut only once the old header is completely written back; cutting it
            // first could leave a header that counts records no longer there.
            if (size >= 0 && WriteFileAt(OpenTableNow().file, 0, &header, sizeof header) == int32_t(sizeof header))
                SetFileSize(OpenTableNow().file, size);
            // The rollback's own file calls can change the last errors, so the append's saved
            // values are put back before ReportDos reads them.
            SetLastErrors(dos, crt);
            ReportDos(dialog);
            CloseTable();
            return 2;
        }
    }
    CloseTable();
    return 1;
}

// Lists the categories that now show the form and refuses to go on with fewer than two, because
// taking it out of its only one would leave it listed nowhere.
bool StartRemoveForm(HWND dialog) {
    CentreOver(dialog, Main().window);
    gForm = Membership{};
    CatalogueRecord selected;
    if (!ReadSelected(dialog, kCodeRemoveFormRead, &selected)) return false;
    SetDlgItemText(dialog, kRemoveTitle, TrimmedField(selected.title, sizeof selected.title).c_str());
    SetDlgItemText(dialog, kRemoveFile, (TrimmedField(selected.fileName, 8) + kFormExtension).c_str());
    gForm.source = selected;
    bool filled = true;
    bool read = ForEachCatalogueRecord(dialog, kCodeRemoveFormRead, [&](int32_t, CatalogueRecord &r) {
        if (r.display != ' ' || std::memcmp(r.fileName, selected.fileName, 8) != 0) return true;
        gForm.names.emplace_back(r.category, 30);
        // The string in names is passed rather than r.category because a record field has no
        // terminating NUL.
        filled = SendDlgItemMessage(dialog, kRemoveList, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(gForm.names.back().c_str())) >= 0;
        // A false result ends the walk at the first line the list box refuses; filled then tells
        // that case apart from a read failure.
        return filled;
    });
    if (!read) return false;
    if (!filled) {
        Report(dialog, kCodeRemoveFormFill);
        return false;
    }
    CloseTable();
    if (gForm.names.size() <= 1) {
        MessageBox(dialog, " Cannot remove form from last category in which it is listed.", "KELP message",
                   kMbOk | kMbIconStop);
        return false;
    }
    return true;
}

// Marks the form's records in the chosen categories instead of erasing them, so record numbers
// stay as they are. Gives 1 when the marks and the table date are written, otherwise 2.
int16_t RemoveForm(HWND dialog) {
    std::vector<std::string> chosen;
    if (!ChosenNames(dialog, kRemoveList, kCodeRemoveFormSelection, &chosen)) return 2;
    // With three categories offered, one or two may be chosen; choosing all three is refused
    // before the table is opened for writing.
    if (chosen.size() == gForm.names.size()) {
        MessageBox(dialog, "You can't remove the form from all categories.", "KELP message", kMbOk | kMbIconStop);
        return 2;
    }
    if (!OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return 2;
    bool written = true;
    std::vector<std::pair<int32_t, CatalogueRecord>> changed;  // each record taken, as it was
    bool read = ForEachCatalogueRecord(dialog, kCodeRemoveFormRead, [&](int32_t n, CatalogueRecord &r) {
        if (std::memcmp(r.fileName, gForm.source.fileName, 8) != 0) return true;
        bool taken = false;
        for (const std::string &c : chosen) taken = taken || EqualNoCase(r.category, c.data(), 30);
        if (!taken) return true;
        // Must come before the two marks are set: r is changed in place, and this copy is what the
        // undo loop writes back.
        changed.emplace_back(n, r);
        r.deleted = kDeletedMark;
        r.display = kRemovedMark;
        // WriteRecordAt takes its data from the table's buffer, so the changed record is copied
        // there first.
        std::memcpy(OpenTableNow().record, &r, sizeof r);
        written = WriteRecordAt(n);
        return written;
    });
    if (!written) ReportDos(dialog);
    // A walk that stops part way writes back the records it changed (one that came short too), so
    // the form is taken out of every chosen category or of none.
    if (!read || !written) {
        // Showing an error closes the table, so it is opened again when there is something to
        // undo. If that fails, the loop below stops at once.
        if (!changed.empty() && OpenTableNow().file == kNoFile)
            OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout);
        for (const auto &[n, record] : changed) {
            if (OpenTableNow().file == kNoFile) break;
            std::memcpy(OpenTableNow().record, &record, sizeof record);
            WriteRecordAt(n);
        }
        CloseTable();
        return 2;
    }
    // The date is stamped once, after the last record is written. Result 2 is reported here as a
    // DOS error; any nonzero result ends the dialog with 2.
    int16_t stamp = StampTableDate();
    if (stamp == 2) ReportDos(dialog);
    CloseTable();
    return stamp == 0 ? 1 : 2;
}

// Serves both dialogs, with adding choosing the pair of steps. The dialog ends with 1 when OK
// succeeds and with 2 on Cancel or a failure, including a failed start, where the table may still
// be open and is closed first.
int16_t MembershipProc(HWND dialog, uint16_t message, WPARAM wParam, bool adding) {
    switch (message) {
    case WM_INITDIALOG:
        if (!(adding ? StartAddForm(dialog) : StartRemoveForm(dialog))) {
            CloseTable();
            EndDialog(dialog, 2);
        }
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: EndDialog(dialog, adding ? AddForm(dialog) : RemoveForm(dialog)); return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, adding ? 25 : 26, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::AddFormProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MembershipProc(d, m, w, true); }
int16_t catalogue::RemoveFormProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MembershipProc(d, m, w, false); }
