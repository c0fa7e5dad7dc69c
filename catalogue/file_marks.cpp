// Delete, Undelete, Lock and Unlock: the deletion mark of catalogue records and the read-only
// attribute of form files, for the selected form, the forms of chosen categories, or (Lock and
// Unlock) every form. The four dialogs share one layout and one start-up.
#include <cstring>
#include <string>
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

enum class MarkKind { Lock = 1, Unlock = 2, Delete = 3, Undelete = 4 };

// The three options must stay consecutive: Choose hands 460 to 462 to CheckRadioButton as one
// range.
constexpr uint16_t kOptionSelected = 460, kOptionCategories = 461, kOptionAll = 462, kTitleValue = 463,
                   kFileValue = 464, kCategoryChoice = 465, kTitleLabel467 = 467, kFileLabel = 468,
                   kCategoryLabel = 469, kDeleteNote = 560;

// What differs between the four dialogs: the codes shown when the catalogue walk or the category
// selection fails, and the topic of the Help button.
struct KindCodes {
    uint16_t read, list, helpTopic;
};
KindCodes CodesOf(MarkKind kind) {
    switch (kind) {
    case MarkKind::Lock: return {kCodeLockRead, kCodeLockList, 11};
    case MarkKind::Unlock: return {kCodeUnlockRead, kCodeUnlockList, 12};
    case MarkKind::Delete: return {kCodeDeleteRead, kCodeDeleteList, 13};
    case MarkKind::Undelete: return {kCodeUndeleteRead, kCodeUndeleteList, 14};
    }
    return {0, 0, 0};
}

// What one dialog knows between its start and its OK.
struct MarkDialog {
    MarkKind kind = MarkKind::Delete;
    uint16_t option = kOptionCategories;
    std::string fileName;  // the selected form's file, "NAME.VOR"
    bool hasSelection = false;
};
// One state serves all four dialogs, so only one of them can be open at a time. PrepareFileDialog
// resets it.
MarkDialog gMark;

// Asks for the close action as well, so an open table may already be closed when this returns.
void Report(HWND dialog, uint16_t code) {
    errorbox::ShowCatalogueError(dialog, code, errorbox::kFailureCode, 1, 1);
}

// Leaves the table open, so a walk can report one file and go on to the next. The path is recorded
// first because it becomes the caption of the box.
void ReportDos(HWND dialog, const std::string &path) {
    errorbox::RecordErrorPath(path.c_str());
    errorbox::ShowCatalogueError(dialog, uint16_t(CrtLastError()), errorbox::kDosError, 1, 0);
}

// Empty for a record whose FILENAME names no plain file: the attribute calls then fail and the
// failure is shown, rather than touching a file outside the KELP directory.
std::string FormPath(const CatalogueRecord &r) {
    std::string name(r.fileName, sizeof r.fileName);
    return FormFilePath(name.substr(0, name.find(' ')));
}

void EnableGroups(HWND dialog, bool file, bool categories) {
    for (uint16_t id : {kTitleLabel467, kFileLabel, kTitleValue, kFileValue}) EnableWindow(GetDlgItem(dialog, id), file);
    for (uint16_t id : {kCategoryLabel, kCategoryChoice}) EnableWindow(GetDlgItem(dialog, id), categories);
}

// Keeps the stored option, the radio buttons and the enabled controls in step. With kOptionAll
// both groups are disabled.
void Choose(HWND dialog, uint16_t option) {
    gMark.option = option;
    CheckRadioButton(dialog, kOptionSelected, kOptionAll, option);
    EnableGroups(dialog, option == kOptionSelected, option == kOptionCategories);
}

// The title cut to what fits in the value control.
std::string Fitted(HWND dialog, std::string title) {
    HWND value = GetDlgItem(dialog, kTitleValue);
    HDC dc = GetDC(value);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(value, dc);
    RECT r;
    GetClientRect(value, &r);
    // An estimate from the average character width: a control 200 wide with an average of 8 takes
    // 25 characters. A width of zero gives 254, which means no cut.
    int fits = metrics.tmAveCharWidth > 0 ? r.right / metrics.tmAveCharWidth : 254;
    if (fits < 254 && title.size() > size_t(fits)) title.resize(size_t(fits));
    return title;
}

// Whether the selected form can be what the dialog works on.
bool SelectedIsTarget(HWND dialog, bool marked) {
    // Undelete goes by the mark alone, so the form file need not exist.
    if (gMark.kind == MarkKind::Undelete) return marked;
    std::string path = State().kelpDir + gMark.fileName;
    uint8_t attributes = 0;
    bool read = GetFileAttributes(path, &attributes);
    if (!read) ReportDos(dialog, path);
    // Any attribute bit makes the file a target for Unlock, not just read-only.
    if (gMark.kind == MarkKind::Unlock) return read && attributes != 0;
    // Lock and Delete want the same thing: an unmarked record whose file could be read and is not
    // read-only.
    return !marked && read && !(attributes & kAttrReadOnly);
}

bool PrepareFileDialog(HWND dialog, MarkKind kind) {
    // Clears what an earlier dialog left behind, above all its file name.
    gMark = MarkDialog{};
    gMark.kind = kind;
    bool marks = kind == MarkKind::Delete || kind == MarkKind::Undelete;
    // Delete and Undelete cannot be applied to the whole catalogue, so that option is hidden.
    if (marks) ShowWindow(GetDlgItem(dialog, kOptionAll), SW_HIDE);
    if (kind != MarkKind::Delete) ShowWindow(GetDlgItem(dialog, kDeleteNote), SW_HIDE);
    CentreOver(dialog, Main().window);
    int32_t record = SelectedTitleRecord();
    bool target = false;
    // A negative record number means no form is selected; the dialog then starts on categories.
    if (record >= 0) {
        if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
        if (!ReadRecordAt(record)) {
            Report(dialog, kCodeMarkStartRead);
            return false;
        }
        CatalogueRecord r;
        // Copied out before CloseTable, since the record buffer belongs to the open table.
        std::memcpy(&r, OpenTableNow().record, sizeof r);
        CloseTable();
        std::string title(r.title, sizeof r.title);
        // A static control takes a single ampersand as an underline prefix, so each is doubled to
        // show as itself. This comes before the cut, so the doubled characters count towards the
        // width.
        DoubleAmpersands(title, sizeof r.title + 1);
        SetDlgItemText(dialog, kTitleValue, Fitted(dialog, title).c_str());
        gMark.fileName = TrimmedField(r.fileName, sizeof r.fileName) + kFormExtension;
        SetDlgItemText(dialog, kFileValue, gMark.fileName.c_str());
        gMark.hasSelection = true;
        target = SelectedIsTarget(dialog, r.deleted == kDeletedMark);
    }
    if (target) {
        Choose(dialog, kOptionSelected);
    } else {
        // A form the operation cannot apply to is still shown, but its option cannot be chosen.
        // MarkRecords relies on this: it does not check the lock of a selected form again.
        EnableWindow(GetDlgItem(dialog, kOptionSelected), false);
        Choose(dialog, kOptionCategories);
    }
    const CategoryList &list = State().categories;
    // last is an index, not a count, hence the <= here and the + 1 in SelectedCategories. That
    // function uses list box positions as indexes into entries, so the box must keep this order.
    for (int i = 0; i <= list.last; ++i)
        if (SendDlgItemMessage(dialog, kCategoryChoice, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.entries[i])) < 0) {
            Report(dialog, kCodeMarkStartList);
            return false;
        }
    return true;
}

// The selected categories, upper-cased 30-character names; false after a reported failure.
bool SelectedCategories(HWND dialog, std::vector<std::string> *names) {
    std::vector<size_t> chosen;
    if (!SelectedItems(dialog, kCategoryChoice, size_t(State().categories.last + 1), &chosen)) {
        Report(dialog, CodesOf(gMark.kind).list);
        return false;
    }
    for (size_t i : chosen) {
        // Takes exactly 30 characters, padding included, because InCategories compares the full
        // field width.
        std::string name(State().categories.entries[i], 30);
        for (char &c : name) c = char(AnsiUpper(uint8_t(c)));
        names->push_back(name);
    }
    return true;
}

// An empty list matches no record.
bool InCategories(const CatalogueRecord &r, const std::vector<std::string> &names) {
    for (const std::string &name : names)
        if (EqualNoCase(r.category, name.data(), 30)) return true;
    return false;
}

// Delete and Undelete: writes the deletion flag of every record the option takes. Gives the
// dialog's end code.
int16_t MarkRecords(HWND dialog) {
    bool deleting = gMark.kind == MarkKind::Delete;
    std::vector<std::string> names;
    if (gMark.option == kOptionCategories && !SelectedCategories(dialog, &names)) return 2;
    // The catalogue stores the name without its extension, so "ORDER.VOR" is compared as "ORDER".
    std::string base = gMark.fileName.substr(0, gMark.fileName.find('.'));
    if (!OpenTable(kOpenReadWrite, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) return 2;
    bool skipped = false, written = true;
    std::vector<std::pair<int32_t, char>> changed;  // the records marked so far and their flag before
    bool read = ForEachCatalogueRecord(dialog, CodesOf(gMark.kind).read, [&](int32_t n, CatalogueRecord &r) {
        // Undelete passes over records whose display field is not blank, even when the option
        // would take them. Delete does not.
        if (!deleting && r.display != ' ') return true;
        bool taken;
        if (gMark.option == kOptionSelected) {
            std::string name(r.fileName, sizeof r.fileName);
            name = name.substr(0, name.find(' '));
            // The walk goes on after a match, so every record naming this file is marked.
            taken = CompareNoCase(name.c_str(), base.c_str()) == 0;
        } else {
            taken = InCategories(r, names);
            if (taken && deleting) {
                uint8_t attributes = 0;
                std::string path = FormPath(r);
                // A file whose attributes cannot be read is reported, but its record stays taken,
                // so the entry of a missing form can still be deleted.
                if (!GetFileAttributes(path, &attributes)) {
                    ReportDos(dialog, path);
                } else if (attributes & kAttrReadOnly) {
                    // Locked files are only noted here; one warning after the walk covers them
                    // all.
                    skipped = true;
                    taken = false;
                }
            }
        }
        if (taken && !WriteDeletionFlag(n, deleting ? kDeletedMark : ' ')) {
            ReportDos(dialog, State().cataloguePath);
            // Assigns and returns false in one step, which stops the walk and tells the code below
            // that a write failed.
            return written = false;
        }
        // Keeps the old flag rather than assuming a blank, so a record that was already marked is
        // still marked after a rollback.
        if (taken) changed.emplace_back(n, r.deleted);
        return true;
    });
    // A walk that stops part way takes its marks back off, so the catalogue is as it was rather
    // than half marked.
    if (!read || !written) {
        // Reporting a read failure may have closed the table, so it is opened again, but only when
        // there are marks to take back.
        if (!changed.empty() && OpenTableNow().file == kNoFile)
            OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout);
        if (OpenTableNow().file != kNoFile)
            for (const auto &[n, flag] : changed) WriteDeletionFlag(n, flag);
        CloseTable();
        return 2;
    }
    // The date is stamped only after every mark is written. A result of 2 is reported here; any
    // other nonzero result also ends with 2, but without a box from this function. The marks stay
    // in either case.
    int16_t stamp = StampTableDate();
    if (stamp == 2) ReportDos(dialog, State().cataloguePath);
    CloseTable();
    if (stamp != 0) return 2;
    if (skipped)
        MessageBox(dialog, "The record (or records) can't be deleted because the file (or files) has been locked.",
                   "KELP Delete Warning Message", kMbOk | kMbIconExclamation);
    return 1;
}

// Lock and Unlock: the attributes of every form file the option takes.
int16_t SetAttributes(HWND dialog) {
    bool locking = gMark.kind == MarkKind::Lock;
    // This is the whole attribute value given to the file, not a bit merged into what it has.
    uint8_t attributes = locking ? kAttrReadOnly : kAttrNormal;
    auto set = [&](const std::string &path) {
        // A failure is shown and the remaining files are still tried; the end code stays 1.
        if (!SetFileAttributes(path, attributes)) ReportDos(dialog, path);
    };
    // A single form needs no catalogue walk, so the table is not opened.
    if (gMark.option == kOptionSelected) {
        set(State().kelpDir + gMark.fileName);
        return 1;
    }
    std::vector<std::string> names;
    if (gMark.option == kOptionCategories) {
        if (!SelectedCategories(dialog, &names)) return 2;
        // With no category chosen there is nothing to do, and the dialog ends as if cancelled.
        if (names.empty()) return 2;
    }
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) return 2;
    bool warned = false;
    bool read = ForEachCatalogueRecord(dialog, CodesOf(gMark.kind).read, [&](int32_t, CatalogueRecord &r) {
        if (gMark.option == kOptionCategories && !InCategories(r, names)) return true;
        // Lock leaves the files of marked records alone, as Delete in turn leaves locked files
        // unmarked. The warning is raised only if such a record has a blank display field. Unlock
        // takes marked records too.
        if (locking && r.deleted == kDeletedMark)
            warned = warned || r.display == ' ';
        else
            set(FormPath(r));
        return true;
    });
    if (!read) return 2;
    CloseTable();
    if (warned)
        MessageBox(dialog, "The file (or files) can't be locked because the record (or records) has been marked for deletion.",
                   "KELP Lock Warning Message", kMbOk | kMbIconExclamation);
    return 1;
}

// Shared by the four dialogs. It gives 1 for a message it handled and 0 for the rest. The dialog
// ends with 1 when the work was carried out and with 2 when it was cancelled or failed.
int16_t MarkProc(HWND dialog, uint16_t message, WPARAM wParam, MarkKind kind) {
    switch (message) {
    case WM_INITDIALOG:
        if (!PrepareFileDialog(dialog, kind)) EndDialog(dialog, 2);
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case kOptionSelected:
        case kOptionCategories:
        case kOptionAll: Choose(dialog, uint16_t(wParam)); return 1;
        case IDOK: {
            // Locking or unlocking one form is a single attribute call; everything else walks the
            // catalogue and shows the wait cursor.
            bool waits = gMark.kind == MarkKind::Delete || gMark.kind == MarkKind::Undelete ||
                         gMark.option != kOptionSelected;
            HCURSOR old = waits ? SetCursor(LoadCursor(0, IDC_WAIT)) : 0;
            int16_t code = kind == MarkKind::Delete || kind == MarkKind::Undelete ? MarkRecords(dialog)
                                                                                   : SetAttributes(dialog);
            if (waits) SetCursor(old);
            EndDialog(dialog, code);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, CodesOf(kind).helpTopic, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

// A dialog procedure has no parameter for the kind, so each of these four binds its own and passes
// it with every message.
int16_t catalogue::DeleteProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MarkProc(d, m, w, MarkKind::Delete); }
int16_t catalogue::UndeleteProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MarkProc(d, m, w, MarkKind::Undelete); }
int16_t catalogue::LockProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MarkProc(d, m, w, MarkKind::Lock); }
int16_t catalogue::UnlockProc(HWND d, uint16_t m, WPARAM w, LPARAM) { return MarkProc(d, m, w, MarkKind::Unlock); }
