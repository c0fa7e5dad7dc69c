// The category column of the main window: loading the categories, the five slots with their
// pictures and the picture cache, the selection mark, and moving the selection by scroll bar,
// mouse and keyboard.
#include <algorithm>
#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/compare_text.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/category_list.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/host_imports.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"

using namespace plat;

namespace catalogue {

namespace {

// Shows up to five neighbouring categories, from index top onwards, and moves the selection among
// them. A picture goes from its icon record's path through the host's drawing into the slot's box,
// and the box's pixels are then kept in one of five cache parts used as a ring. LoadCategories
// fills the list and sets the bar's range; after that the bar, a click or a key changes top and
// selected in the shared main window state and invalidates the column. MarkSelection relies on
// selected staying between top and top + 4.
constexpr uint16_t kCategoryMenuCommands[] = {kCmdSearch, kCmdLock,         kCmdUnlock,          kCmdDelete,
                                              kCmdUndelete, kCmdPrintList,  kCmdSort,            kCmdChangeIcon,
                                              kCmdRemoveCategory, kCmdAddForm, kCmdRemoveForm};

int Last() { return State().categories.last; }

void Report(uint16_t code) { errorbox::ShowCatalogueError(Main().window, code, errorbox::kFailureCode, 1, 1); }

// The slot's name: the category with every "&" doubled, so that it shows as one.
void SetSlotName(int k) {
    MainWindowState &m = Main();
    std::string text;
    int i = m.top + k;
    if (i <= Last()) {
        text = State().categories.entries[i];
        DoubleAmpersands(text, 2 * sizeof State().categories.entries[i]);
    }
    // The text is set only when it differs, which spares the control a needless repaint. A slot
    // beyond the last category gets an empty text, clearing a name left by a longer list.
    if (WindowText(GetDlgItem(m.window, uint16_t(kSlotName + k))) != text)
        SetDlgItemText(m.window, uint16_t(kSlotName + k), text.c_str());
}

// The parts lie one after another in a single buffer, so with 6000 bytes a part, part 2 would
// begin at byte 12000.
uint8_t *CachePart(int part) { return Main().cache + size_t(part) * Main().cachePartSize; }

// The box's pixels into a cache part.
void KeepBoxPixels(HDC boxDc, int part) {
    MainWindowState &m = Main();
    HBITMAP shot = CreateCompatibleBitmap(boxDc, m.pictureWidth, m.pictureHeight);
    if (!shot) return;
    HDC memory = CreateCompatibleDC(boxDc);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, m.pictureWidth, m.pictureHeight, boxDc, 0, 0, SRCCOPY);
    // Raw device bits are kept, not a bitmap handle, so DrawFromCache must rebuild the picture
    // with the matching width, height, planes and bits per pixel.
    GetBitmapBits(shot, int32_t(m.cachePartSize), CachePart(part));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(shot);
}

// Has the host draw category i's picture into slot k's box and keeps it in a cache part.
bool DrawFromFile(int k, int part, const IconRecord &icon) {
    MainWindowState &m = Main();
    HWND box = GetDlgItem(m.window, uint16_t(kSlotPicture + k));
    RECT r;
    GetClientRect(box, &r);
    const int16_t place[4] = {0, 0, r.right, r.bottom};
    std::string path = IconPicturePath(State().kelpDir, icon.iconFile);
    HDC dc = GetDC(box);
    bool drawn = !path.empty() && HostDrawPicture(m.host, box, dc, path.c_str(), place);
    // The box is copied whether or not the host drew, so later repaints from the cache repeat what
    // the box showed at this moment.
    KeepBoxPixels(dc, part);
    ReleaseDC(box, dc);
    SetSlotName(k);
    return drawn;
}

bool DrawFromCache(int k, int part) {
    MainWindowState &m = Main();
    // CreateBitmap copies the bits, so the temporary bitmap can be deleted below while the cache
    // part stays usable.
    HBITMAP bitmap = CreateBitmap(m.pictureWidth, m.pictureHeight, m.picturePlanes, m.pictureBits, CachePart(part));
    if (!bitmap) return false;
    HWND box = GetDlgItem(m.window, uint16_t(kSlotPicture + k));
    HDC dc = GetDC(box);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, m.pictureWidth, m.pictureHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(box, dc);
    DeleteObject(bitmap);
    SetSlotName(k);
    return true;
}

// Icon record i into `icon`; false (0x31C0 reported) on a failed read.
bool ReadIconRecord(int i, IconRecord *icon) {
    if (!ReadRecordAt(i)) {
        Report(kCodeIconReadDrawing);
        return false;
    }
    // The caller gets its own copy because the next read reuses the table's record buffer, and
    // DrawOneFromFile closes the table before it draws.
    std::memcpy(icon, OpenTableNow().record, sizeof *icon);
    return true;
}

// Draws category `category` from its file into slot k and cache part `part`; false when the
// icon record could not be read (reported). *drawn says whether the host drew it.
bool DrawOneFromFile(int k, int part, int category, bool *drawn) {
    // A table that does not open also gives false, and *drawn then keeps the caller's value.
    if (!OpenTable(kOpenRead, 1, kSeekHeader, 0, State().iconPath, kIconLayout)) return false;
    IconRecord icon;
    bool ok = ReadIconRecord(category, &icon);
    CloseTable();
    if (ok) *drawn = DrawFromFile(k, part, icon);
    return ok;
}

void SelectionChanged() {
    SetScrollPos(GetDlgItem(Main().window, kCategoryBar), SB_CTL, Main().selected, true);
    RefreshCategoryColumn();
}

// For jumps that may go further than one place. Turning the ring brings in a single new picture,
// so here a full reload is requested through reloadPictures instead.
void ReloadAt(int top, int selected) {
    Main().top = top;
    Main().selected = selected;
    Main().reloadPictures = true;
    SelectionChanged();
}

// T when category i is to be shown: i itself when at most L - 4, else max(L - 4, 0).
int TopFor(int i) { return i <= Last() - 4 ? i : std::max(Last() - 4, 0); }

}  // namespace

bool LoadCategories() {
    MainWindowState &m = Main();
    CategoryList &list = State().categories;
    if (!ReadCategoryList(&list)) return false;
    int count = list.last + 1;
    // The list may have shrunk since the last load, so top and selected are pulled back into it.
    // With ten categories (last is 9) top can be 5 at most; with three, max(2 - 4, 0) gives 0.
    if (m.top > std::max(list.last - 4, 0)) m.top = std::max(list.last - 4, 0);
    if (m.selected > list.last) m.selected = std::max(list.last, 0);
    for (int k = 0; k < kSlotCount; ++k) {
        m.slotRects[k] = ControlRectInClient(m.window, uint16_t(kSlotArea + k));
        SetSlotName(k);
    }
    InvalidateRect(GetDlgItem(m.window, kCategoryGroup), nullptr, true);
    EnableCategoryCommands(count > 0);
    HWND bar = GetDlgItem(m.window, kCategoryBar);
    SetScrollRange(bar, SB_CTL, 0, std::max(list.last, 0), false);
    SetScrollPos(bar, SB_CTL, m.selected, true);
    m.reloadPictures = true;
    return true;
}

// LoadCategories passes false for an empty list, which greys the commands in kCategoryMenuCommands
// and disables the OK button. A new command that needs a category belongs in that table too.
void EnableCategoryCommands(bool on) {
    HWND window = Main().window;
    HMENU menu = GetMenu(window);
    for (uint16_t id : kCategoryMenuCommands) EnableMenuItem(menu, id, on ? MF_ENABLED : MF_GRAYED);
    EnableWindow(GetDlgItem(window, IDOK), on);
    DrawMenuBar(window);
}

// Slot k's picture lies in cache part (ring + k) % kSlotCount, and each mode has to keep that
// true. For the two one-step modes the caller must have changed top already, because the incoming
// category is worked out from it.
void DrawCategoryPictures(PictureMode mode) {
    MainWindowState &m = Main();
    int last = Last();
    if (last < 0 || !m.cache) return;
    bool allDrawn = true;
    switch (mode) {
    case PictureMode::Reload: {
        // With ring at 0, slot k and part k coincide, which the DrawFromFile(k, k, icon) call
        // below depends on.
        m.ring = 0;
        if (!OpenTable(kOpenRead, 1, kSeekHeader, 0, State().iconPath, kIconLayout)) return;
        for (int k = 0; k < kSlotCount && m.top + k <= last; ++k) {
            IconRecord icon;
            if (!ReadIconRecord(m.top + k, &icon)) break;
            // The draw call stands before the && so that a slot is still drawn after an earlier
            // one failed.
            allDrawn = DrawFromFile(k, k, icon) && allDrawn;
        }
        CloseTable();
        break;
    }
    case PictureMode::Cache:
        for (int k = 0; k < kSlotCount && m.top + k <= last; ++k)
            if (!DrawFromCache(k, (m.ring + k) % kSlotCount)) {
                Report(kCodeCacheBitmap);
                break;
            }
        break;
    case PictureMode::DownByOne:
        // The slot that scrolled out gives its cache part to the category coming in at the bottom.
        if (m.top + 4 <= last && !DrawOneFromFile(4, m.ring, m.top + 4, &allDrawn)) return;
        // Example: top went from 0 to 1 with ring 0, so category 5 was drawn into part 0. Ring
        // becomes 1, and slot 4 now maps to (1 + 4) % 5 = 0, that same part.
        m.ring = (m.ring + 1) % kSlotCount;
        break;
    case PictureMode::UpByOne:
        // Adding kSlotCount - 1 steps back without a negative remainder: ring 0 becomes 4, the
        // part of the bottom slot that scrolled out, and slot 0 takes it over.
        m.ring = (m.ring + kSlotCount - 1) % kSlotCount;
        if (!DrawOneFromFile(0, m.ring, m.top, &allDrawn)) return;
        break;
    }
    // An empty picture path or a host that did not draw moves the focus to the category bar. Cache
    // mode leaves allDrawn true and so does not touch the focus.
    if (!allDrawn) SetFocus(GetDlgItem(m.window, kCategoryBar));
}

// The slot lies inside the enlarged frame and is inverted twice, which restores it; only a border
// 4 pixels wide stays inverted. Marking the same place again would remove the border.
void MarkSelection(HDC dc) {
    MainWindowState &m = Main();
    if (Last() < 0) return;
    RECT slot = m.slotRects[m.selected - m.top];
    RECT frame = slot;
    InflateRect(&frame, 4, 4);
    InvertRect(dc, &frame);
    InvertRect(dc, &slot);
}

// The column is painted afresh: the platform erases its background (its children spared) and
// the window's paint draws the pictures from the cache and the mark.
void RefreshCategoryColumn() {
    MainWindowState &m = Main();
    RECT column = ControlRectInClient(m.window, kCategoryGroup);
    column.left = int16_t(column.left - 8);
    column.top = int16_t(column.top - 8);
    InvalidateRect(m.window, &column, true);
}

void MoveSelection(uint16_t code, int position) {
    MainWindowState &m = Main();
    int L = Last();
    // S and T refer to the window state itself, so DrawCategoryPictures sees a new top as soon as
    // it is assigned.
    int &S = m.selected, &T = m.top;
    auto beep = [] { MessageBeep(0); };
    if (L < 0) {
        beep();
        return;
    }
    switch (code) {
    case SB_LINEUP:
        if (S == 0) return beep();
        if (S > T) {
            --S;
        } else {
            --S;
            --T;
            DrawCategoryPictures(PictureMode::UpByOne);
        }
        break;
    case SB_LINEDOWN:
        if (S == L) return beep();
        if (S < T + 4) {
            ++S;
        } else {
            ++S;
            ++T;
            DrawCategoryPictures(PictureMode::DownByOne);
        }
        break;
    case SB_PAGEUP:
        // L below 5 means at most five categories, which all fit in the slots, so there is no page
        // to turn.
        if (S == 0 || L < 5) return beep();
        if (S > T) {
            S = T;
        } else {
            // The selection is at the top slot here, so both move up five: T = S = 7 becomes 2,
            // and T = S = 3 stops at 0.
            return ReloadAt(std::max(T - 5, 0), std::max(S - 5, 0));
        }
        break;
    case SB_PAGEDOWN:
        if (S == L || L < 5) return beep();
        if (S < T + 4) {
            S = T + 4;
        } else if (S + 5 > L) {
            // The last page is kept full. With L = 12, paging from T = 0, S = 4 gives T = 5, S =
            // 9; the next page would need 14, so it stops at T = 8, S = 12.
            return ReloadAt(L - 4, L);
        } else {
            return ReloadAt(T + 5, S + 5);
        }
        break;
    case SB_THUMBPOSITION: {
        // With L = 9, position 3 gives top 3, while position 7 gives top 5 so that slots 5 to 9
        // stay filled.
        int p = std::clamp(position, 0, L);
        return ReloadAt(TopFor(p), p);
    }
    // Dragging the thumb changes nothing; the column moves once the thumb is released and
    // SB_THUMBPOSITION arrives.
    case SB_THUMBTRACK: return;
    case SB_TOP:
        if (T > 0) return ReloadAt(0, 0);
        if (S == 0) return beep();
        S = 0;
        break;
    case SB_BOTTOM:
        if (S == L) return beep();
        if (L >= T + 5) return ReloadAt(std::max(L - 4, 0), L);
        S = L;
        break;
    default: return;
    }
    SelectionChanged();
}

// The bar gets the focus even when the click hits no filled slot, so that the keys handled by
// CategoryBarProc work afterwards. A click on the category already selected redraws nothing.
void ClickAt(POINT client) {
    MainWindowState &m = Main();
    SetFocus(GetDlgItem(m.window, kCategoryBar));
    for (int k = 0; k < kSlotCount; ++k) {
        if (m.top + k > Last() || !PtInRect(&m.slotRects[k], client)) continue;
        if (m.top + k != m.selected) {
            m.selected = m.top + k;
            SelectionChanged();
        }
        return;
    }
}

}  // namespace catalogue

using namespace catalogue;

// The scroll bar of the category column takes every key: letters and digits pick a category,
// Enter opens, Esc cancels, Tab and Shift+Tab leave the column.
LRESULT catalogue::CategoryBarProc(HWND bar, uint16_t message, WPARAM wParam, LPARAM lParam) {
    MainWindowState &m = Main();
    WNDPROC own = m.savedBarProc;
    if (!own) return DefWindowProc(bar, message, wParam, lParam);
    // Without this answer the dialog manager would keep Tab, Enter and Esc for itself and the
    // branches below would not see them.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN) {
        int L = State().categories.last;
        bool letter = (wParam >= '0' && wParam <= '9') || (wParam >= 'A' && wParam <= 'Z');
        if (letter) {
            // The search starts after the selection, wraps round and ends on the selection itself,
            // so pressing a letter repeatedly steps through its categories. With L = 9 and 3
            // selected, step 1 tries 4 and step 10 tries 13 % 10 = 3.
            for (int step = 1; L >= 0 && step <= L + 1; ++step) {
                int i = (m.selected + step) % (L + 1);
                if (AnsiUpper(static_cast<unsigned char>(State().categories.entries[i][0])) != wParam) continue;
                if (i < m.top || i > m.top + 4) {
                    m.top = i <= L - 4 ? i : std::max(L - 4, 0);
                    m.reloadPictures = true;
                }
                m.selected = i;
                SetScrollPos(bar, SB_CTL, i, true);
                RefreshCategoryColumn();
                break;
            }
            // The bar's own procedure is handed a space in place of the letter or digit, whether
            // or not a category matched.
            wParam = VK_SPACE;
        } else if (wParam == VK_RETURN) {
            SendMessage(m.window, WM_COMMAND, IDOK, 0);
        } else if (wParam == VK_ESCAPE) {
            SendMessage(m.window, WM_COMMAND, IDCANCEL, 0);
        } else if (wParam == VK_TAB) {
            if (GetKeyState(VK_SHIFT) < 0)
                SetFocus(GetDlgItem(m.window, SelectedTitleRecord() >= 0 ? kFormInfoButton : kHelpButton));
            else
                SetFocus(GetDlgItem(m.window, kTitleList));
        }
    }
    return CallWindowProc(own, bar, message, wParam, lParam);
}
