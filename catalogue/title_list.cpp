// The title list of the main window: the titles of the selected category page by page, with the
// "{MORE ABOVE...}" and "{MORE BELOW...}" items, and Open.
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/main_window.h"
#include "catalogue/title_page.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

// Switched on and off together with the form info button, depending on whether a title is
// selected.
constexpr uint16_t kTitleMenuCommands[] = {kCmdLock, kCmdUnlock, kCmdDelete, kCmdUndelete,
                                           kCmdSort, kCmdAddForm, kCmdRemoveForm};

void Report(uint16_t code) { errorbox::ShowCatalogueError(Main().window, code, errorbox::kFailureCode, 1, 1); }

HWND List() { return GetDlgItem(Main().window, kTitleList); }

// Fills the next (direction 1) or the previous page into `page` and moves F and G; false after
// a reported failure.
bool FillPage(const char (&category)[30], TitlePage *page) {
    // The direction chooses the reader. The page bounds in the window state move only after a
    // successful read, so after a failure they still describe the page before.
    MainWindowState &m = Main();
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return false;
    bool read = m.direction == 1 ? ReadPageForward(category, m.firstRecord, m.lastRecord, page)
                                 : ReadPageBackward(category, m.firstRecord, page);
    if (!read) {
        Report(kCodeRecordRead);
        return false;
    }
    CloseTable();
    m.firstRecord = page->first;
    m.lastRecord = page->last;
    return true;
}

// The selected slot's category, 30 characters blank-padded; false when the slot is empty.
bool SelectedCategory(char (&category)[30]) {
    MainWindowState &m = Main();
    char text[65] = {};
    // Slots are numbered from the first visible category: with top 5 and selected 7, the third
    // slot is read.
    GetDlgItemText(m.window, uint16_t(kSlotName + m.selected - m.top), text, sizeof text);
    if (text[0] == '\0') return false;
    std::string name = SingleAmpersands(text);
    // Padded with blanks because ListedUnder compares all 30 characters with the record's field.
    std::memset(category, ' ', sizeof category);
    std::memcpy(category, name.data(), std::min(name.size(), sizeof category));
    return true;
}

}  // namespace

void EnableTitleCommands(bool on) {
    HWND window = Main().window;
    EnableWindow(GetDlgItem(window, kFormInfoButton), on);
    HMENU menu = GetMenu(window);
    for (uint16_t id : kTitleMenuCommands) EnableMenuItem(menu, id, on ? MF_ENABLED : MF_GRAYED);
    // Changed items on the menu bar itself do not show until the bar is drawn again.
    DrawMenuBar(window);
}

// Gives -1 both when nothing is selected and when a MORE item is, so callers need one test for a
// real title.
int32_t SelectedTitleRecord() {
    MainWindowState &m = Main();
    LRESULT sel = SendMessage(List(), LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= m.titleCount) return -1;
    return m.titleMap[sel] >= 0 ? m.titleMap[sel] : -1;
}

// Fills the list with the page that the direction and page bounds call for. Whether the list has
// the focus decides between turning a page and starting the category afresh, so the focus must be
// right before the call. Drawing is off while the items change.
void LoadTitleList() {
    MainWindowState &m = Main();
    HWND list = List();
    SendMessage(list, WM_SETREDRAW, 0, 0);
    SendMessage(list, LB_SETCURSEL, 0xFFFF, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    m.titleCount = 0;
    // A new category starts at its first page; a page change comes from the list itself.
    if (GetFocus() != list) m.firstRecord = m.lastRecord = 1;
    char category[30];
    if (!SelectedCategory(category)) {
        SendMessage(list, WM_SETREDRAW, 1, 0);
        EnableTitleCommands(false);
        return;
    }
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    TitlePage page;
    if (FillPage(category, &page)) {
        for (const TitleItem &item : page.items) {
            LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
            if (at < 0) {
                Report(kCodeTitleAdd);
                SendMessage(list, LB_RESETCONTENT, 0, 0);
                m.titleCount = 0;
                break;
            }
            // titleMap[i] must belong to list item i, because later look-ups use the selected
            // index directly.
            m.titleMap[m.titleCount++] = item.map;
        }
    }
    SendMessage(list, LB_SETCURSEL, 0, 0);
    SendMessage(list, WM_SETREDRAW, 1, 0);
    InvalidateRect(list, nullptr, true);
    SendMessage(list, LB_SETTOPINDEX, 0, 0);
    SetFocus(list);
    if (SendMessage(list, LB_GETCURSEL, 0, 0) >= 0) {
        EnableTitleCommands(true);
        // The first item is a MORE item on a later page, so the selection moves down to the first
        // real title.
        if (m.titleMap[0] < 0) SendMessage(list, LB_SETCURSEL, 1, 0);
    } else {
        EnableWindow(GetDlgItem(m.window, kFormInfoButton), false);
    }
    SetCursor(old);
    InvalidateRect(m.window, nullptr, true);
}

void TitleListNotified(uint16_t code) {
    MainWindowState &m = Main();
    LRESULT sel = SendMessage(List(), LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= m.titleCount) return;
    if (code == LBN_SELCHANGE) {
        EnableTitleCommands(m.titleMap[sel] >= 0);
    } else if (code == LBN_DBLCLK) {
        if (m.titleMap[sel] == kMoreBelow) {
            m.direction = 1;
            LoadTitleList();
        } else if (m.titleMap[sel] == kMoreAbove) {
            m.direction = 0;
            LoadTitleList();
            // Set back to forward for the next load. A new category starts at record 1, and
            // reading backward from there would find no titles.
            m.direction = 1;
        } else {
            OpenCommand();
        }
    }
}

// What opening means depends on the focus: on the window or the category bar it loads the titles,
// on one of the two buttons it sends that button's command, and otherwise it acts on the selected
// list item.
void OpenCommand() {
    MainWindowState &m = Main();
    HWND focus = GetFocus();
    HWND bar = GetDlgItem(m.window, kCategoryBar);
    if (focus == m.window || focus == bar) return LoadTitleList();
    if (focus == GetDlgItem(m.window, kFormInfoButton) || focus == GetDlgItem(m.window, kHelpButton)) {
        SendMessage(m.window, WM_COMMAND, GetDlgCtrlID(focus), 0);
        return;
    }
    LRESULT sel = SendMessage(List(), LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= m.titleCount) {
        SetFocus(bar);
        // With the focus now on the bar, the second call takes the first branch and loads the
        // list.
        return OpenCommand();
    }
    int32_t map = m.titleMap[sel];
    if (map < 0) {
        // The list needs the focus before loading, or LoadTitleList would go back to the first
        // page instead of turning it.
        SetFocus(List());
        m.direction = map == kMoreBelow ? 1 : 0;
        LoadTitleList();
        m.direction = 1;
        return;
    }
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return CloseMainWindow(2);
    if (!ReadRecordAt(map)) {
        Report(kCodeRecordRead);
        return CloseMainWindow(2);
    }
    CatalogueRecord record;
    std::memcpy(&record, OpenTableNow().record, sizeof record);
    CloseTable();
    // A deleted form is refused with a message, and the window stays open for another choice.
    if (record.deleted == kDeletedMark) {
        MessageBox(m.window, "File has been deleted", "Open File Message", kMbOk | kMbIconExclamation);
        return;
    }
    char *name = State().chosenFormName;
    size_t n = 0;
    // Stops at the first blank, so "FORM12  " gives "FORM12". A name that fills the field has no
    // end mark, hence the size test; the target needs one character more than the field.
    while (n < sizeof record.fileName && record.fileName[n] != ' ' && record.fileName[n] != '\0') {
        name[n] = record.fileName[n];
        ++n;
    }
    name[n] = '\0';
    CloseMainWindow(1);
}

}  // namespace catalogue
