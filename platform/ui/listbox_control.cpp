// List boxes: single and multiple selection, sorted, tab stops, prefix search, notices, and the
// height of whole items.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Runs a list box by keeping its items, selection and scroll position in a ListState hung on the
// window and answering the messages sent to it. ListBoxProc finds the window and its state first,
// then hands mouse presses to Click and keys to MoveBy or FindItem; these change the state, ask
// for a redraw and tell the parent. Messages from the program change the same state but send no
// LBN_SELCHANGE. Single selection lives in `current`, multiple selection in the items' own flags,
// so code that reads a selection must ask Multiple first.
struct Item {
    std::string text;
    LPARAM data = 0;
    bool selected = false;
};

struct ListState : WindowExtra {
    std::vector<Item> items;
    int current = -1;  // single: the selection; both: the focused item
    // Index of the item on the first row. ClampTop must run after the item count or the height
    // changes, or the list can stay scrolled past its end.
    int top = 0;
    std::vector<int> tabStops;  // pixels; empty: every 32 dialog units
};

// Makes the state on the first message that needs it. The cast is unchecked, so `extra` of a list
// box must hold nothing but a ListState.
ListState &StateOf(Window &w) {
    if (!w.extra) w.extra = std::make_unique<ListState>();
    return static_cast<ListState &>(*w.extra);
}

bool Multiple(const Window &w) { return w.style & LBS_MULTIPLESEL; }
int Count(const ListState &s) { return static_cast<int>(s.items.size()); }

int ItemHeight(HWND window) { return FontOf(ControlFont(window)).height; }

// Whole rows that fit, at least 1 even in a tiny list: 100 pixels at 16 per item give 6. The inner
// max keeps a zero font height from dividing.
int Rows(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return std::max(1, r.bottom / std::max(1, ItemHeight(window)));
}

// The pixels by which the list's client area is higher than its whole items; 0 for a list that
// keeps its height (LBS_NOINTEGRALHEIGHT, or lower than one item).
int PartRowHeight(HWND window, const Window &w) {
    if (w.style & LBS_NOINTEGRALHEIGHT) return 0;
    RECT r;
    GetClientRect(window, &r);
    int h = std::max(1, ItemHeight(window));
    // 100 pixels at 16 per item leave 4 to cut. At 12 pixels the remainder would be the whole
    // height, so such a list gives 0 and is left alone.
    return r.bottom > h ? r.bottom % h : 0;
}

// Cuts a list that has just been resized (or given a font) down to whole items, where it stands.
void FitWholeItems(HWND window, const Window &w) {
    int part = PartRowHeight(window, w);
    // The MoveWindow below can come back here through WM_SIZE; the height is whole by then, and
    // this return ends the round.
    if (part == 0) return;
    RECT r;
    GetWindowRect(window, &r);
    POINT corner{r.left, r.top};
    // GetWindowRect gives screen pixels, but a child is placed in its parent's client pixels.
    if (w.style & WS_CHILD) ScreenToClient(w.parent, &corner);
    MoveWindow(window, corner.x, corner.y, r.right - r.left, r.bottom - r.top - part, true);
}

// The bar is part of the client area and drawn by Paint. Click asks the same question, so the
// strip that scrolls is the strip that is shown.
bool HasBar(HWND window, const Window &w, const ListState &s) {
    return (w.style & WS_VSCROLL) && Count(s) > Rows(window);
}

// Orders byte by byte without case, and a text that is the start of another comes first: "ab"
// against "ABC" gives -1. The unsigned casts matter because tolower is undefined for negative
// values.
int CompareNoCase(const std::string &a, const std::string &b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches any text.
bool StartsWithNoCase(const std::string &text, const std::string &prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, true); }

// With 10 items and 4 rows `top` may go up to 6, which keeps the last page full; when everything
// fits it is 0.
void ClampTop(HWND window, ListState &s) {
    int maxTop = std::max(0, Count(s) - Rows(window));
    s.top = std::clamp(s.top, 0, maxTop);
}

// Scrolls no further than needed. With 4 rows and top 2, index 7 gives top 4, showing items 4 to
// 7; an index already in view changes nothing.
void EnsureVisible(HWND window, ListState &s, int index) {
    if (index < 0) return;
    int rows = Rows(window);
    if (index < s.top) s.top = index;
    else if (index >= s.top + rows) s.top = index - rows + 1;
    ClampTop(window, s);
}

void Notify(HWND window, const Window &w, uint16_t code) {
    if (w.style & LBS_NOTIFY) NotifyParent(window, code);
}

// Searches from the item after `start` and wraps round, so `start` itself is tried last: 5 items
// from 3 go 4, 0, 1, 2, 3. A start outside the list begins at item 0.
int FindItem(const ListState &s, int start, const std::string &prefix, bool exact) {
    int n = Count(s);
    if (n == 0) return LB_ERR;
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const std::string &t = s.items[static_cast<size_t>(i)].text;
        if (exact ? CompareNoCase(t, prefix) == 0 : StartsWithNoCase(t, prefix)) return i;
    }
    return LB_ERR;
}

int Insert(HWND window, Window &w, ListState &s, int at, const char *text, bool sorted) {
    if (Count(s) >= kListBoxMaxItems) {
        Notify(window, w, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    std::string t = text ? text : "";
    if (sorted) {
        // The given position is ignored. Passing over equal texts puts a duplicate after those
        // already there. The scan stops at the first greater text, so it relies on the items being
        // in order.
        at = 0;
        while (at < Count(s) && CompareNoCase(s.items[static_cast<size_t>(at)].text, t) <= 0) ++at;
    } else if (at < 0 || at > Count(s)) {
        // -1, also in its 16-bit form 0xFFFF, means append; other positions outside the list are
        // refused.
        if (at != -1 && at != 0xFFFF) return LB_ERR;
        at = Count(s);
    }
    s.items.insert(s.items.begin() + at, Item{t, 0, false});
    // Keeps `current` on the same item: with current 2, an insert at 1 makes it 3. No selection
    // (-1) stays -1, since `at` is never negative here.
    if (s.current >= at) ++s.current;
    Redraw(window);
    return at;
}

// Selects `index` as the user does (single selection); gives whether it changed.
bool SelectSingle(HWND window, ListState &s, int index) {
    // -1 is let through and clears the selection; EnsureVisible then leaves the scroll position as
    // it is.
    if (index < -1 || index >= Count(s)) return false;
    bool changed = s.current != index;
    s.current = index;
    EnsureVisible(window, s, index);
    Redraw(window);
    return changed;
}

// Draws the text piece by piece between tabs. `cx` is measured from the start of the text, as the
// stops are, and `x` is added only when drawing.
void DrawItemText(HDC dc, HWND window, const ListState &s, const std::string &text, int x, int y) {
    Window *w = plat::ui::Find(window);
    if (!(w->style & LBS_USETABSTOPS) || text.find('\t') == std::string::npos) {
        TextOut(dc, x, y, text.c_str(), -1);
        return;
    }
    int bx, by;
    DialogBaseUnits(&bx, &by);
    std::vector<int> stops = s.tabStops;
    FontData &font = FontOf(ControlFont(window));
    int cx = 0;
    size_t start = 0;
    int tab = 0;
    for (;;) {
        size_t end = text.find('\t', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        TextOut(dc, x + cx, y, part.c_str(), -1);
        if (end == std::string::npos) break;
        cx += TextWidth(font, part);
        int next;
        // Two or more stops are positions, one for each tab in turn. A single stop is a repeating
        // interval, and tabs beyond the given stops use the default interval.
        if (stops.size() > 1 && tab < static_cast<int>(stops.size())) {
            next = stops[static_cast<size_t>(tab)];
        } else {
            // A horizontal dialog unit is a quarter of the base width, so a base of 8 gives 64
            // pixels.
            int every = stops.size() == 1 ? stops[0] : 32 * bx / 4;
            every = std::max(every, 1);
            // Goes to the next multiple strictly beyond the text: with an interval of 64, both 64
            // and 70 lead to 128.
            next = (cx / every + 1) * every;
        }
        // Text that has already run past its stop pushes the next piece one pixel on, so pieces
        // never step backwards.
        if (next <= cx) next = cx + 1;
        cx = next;
        ++tab;
        start = end + 1;
    }
}

void Paint(HWND window, Window &w, ListState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    FillSolid(dc, r, kWindowColour);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window));
    SetBkMode(dc, TRANSPARENT);
    int h = ItemHeight(window);
    bool bar = HasBar(window, w, s);
    int right = bar ? r.right - kScrollBarWidth : r.right;
    bool focused = GetFocus() == window;
    bool enabled = !(w.style & WS_DISABLED);
    // Goes on while a row starts inside the client area, so a list that keeps an uneven height
    // also shows its last, cut-off row.
    for (int row = 0; s.top + row < Count(s) && row * h < r.bottom; ++row) {
        int i = s.top + row;
        const Item &item = s.items[static_cast<size_t>(i)];
        bool selected = Multiple(w) ? item.selected : i == s.current;
        RECT line;
        SetRect(&line, 0, row * h, right, row * h + h);
        if (selected) FillSolid(dc, line, kHighlightColour);
        SetTextColor(dc, !enabled ? kGrayTextColour : selected ? RGB(255, 255, 255) : kTextColour);
        DrawItemText(dc, window, s, item.text, 2, row * h);
        // The focus frame follows `current`, which in a multiple selection list may be an item
        // that is not selected.
        if (focused && i == s.current) DrawFocusRect(dc, line);
    }
    if (bar) {
        RECT track;
        SetRect(&track, right, 0, r.right, r.bottom);
        FillSolid(dc, track, kFaceColour);
        FrameRect(dc, &track, GetStockObject(BLACK_BRUSH));
        RECT up, down;
        SetRect(&up, right, 0, r.right, kScrollBarWidth);
        SetRect(&down, right, r.bottom - kScrollBarWidth, r.right, r.bottom);
        Draw3dFrame(dc, up, false);
        Draw3dFrame(dc, down, false);
        // The thumb's travel is the height less two arrows and the thumb itself. With a height of
        // 160 and a bar width of 16 it is 112, so at the last top the thumb starts at 128 and ends
        // at 144, where the down arrow begins.
        int span = r.bottom - 3 * kScrollBarWidth;
        int maxTop = std::max(1, Count(s) - Rows(window));
        int y = kScrollBarWidth + span * s.top / maxTop;
        RECT thumb;
        SetRect(&thumb, right, y, r.right, y + kScrollBarWidth);
        Draw3dFrame(dc, thumb, false);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// `to` is the wanted index, not a distance, and is clamped to the list. A multiple selection list
// moves just its focus, without a notice; a single one selects and tells the parent if the item
// changed, so Down on the last item is silent.
void MoveBy(HWND window, Window &w, ListState &s, int to) {
    if (Count(s) == 0) return;
    to = std::clamp(to, 0, Count(s) - 1);
    if (Multiple(w)) {
        s.current = to;
        EnsureVisible(window, s, to);
        Redraw(window);
    } else if (SelectSingle(window, s, to)) {
        Notify(window, w, LBN_SELCHANGE);
    }
}

void Click(HWND window, Window &w, ListState &s, int x, int y, bool doubleClick) {
    RECT r;
    GetClientRect(window, &r);
    // A press on the bar scrolls and leaves the selection alone: the arrows go one item, the upper
    // or lower half of the track one page.
    if (HasBar(window, w, s) && x >= r.right - kScrollBarWidth) {
        int rows = Rows(window);
        if (y < kScrollBarWidth) s.top -= 1;
        else if (y >= r.bottom - kScrollBarWidth) s.top += 1;
        else if (y < r.bottom / 2) s.top -= rows;
        else s.top += rows;
        ClampTop(window, s);
        Redraw(window);
        return;
    }
    int index = s.top + y / std::max(1, ItemHeight(window));
    if (index >= Count(s)) return;
    if (Multiple(w)) {
        Item &item = s.items[static_cast<size_t>(index)];
        // The first press of a double click has already toggled the item; toggling again would
        // undo it.
        if (!doubleClick) item.selected = !item.selected;
        s.current = index;
        Redraw(window);
        if (!doubleClick) Notify(window, w, LBN_SELCHANGE);
    } else if (SelectSingle(window, s, index)) {
        Notify(window, w, LBN_SELCHANGE);
    }
    // The parent may destroy the window while handling LBN_SELCHANGE, so it is looked up again
    // before `w` is used.
    if (doubleClick && plat::ui::Find(window)) Notify(window, w, LBN_DBLCLK);
}

}  // namespace

LRESULT ListBoxProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = plat::ui::Find(window);
    if (!w) return 0;
    ListState &s = StateOf(*w);
    int n = Count(s);
    // Reads wParam as signed 16 bits: 0xFFFF becomes -1, and the range checks below refuse it
    // where it has no meaning of its own. `n` is the count before the message acts.
    int index = static_cast<int16_t>(wParam);
    switch (message) {
    case WM_CREATE:
        if (w->style & LBS_NOREDRAW) w->redraw = false;
        // Not shown yet: the new height needs no moving.
        w->rect.bottom = static_cast<int16_t>(w->rect.bottom - PartRowHeight(window, *w));
        return 0;
    case WM_SIZE:
        FitWholeItems(window, *w);
        // Must follow the fit, since the number of rows depends on the final height.
        ClampTop(window, s);
        return 0;
    case WM_SETFONT:
        // Goes first so that the fit is measured with the new font.
        DefWindowProc(window, message, wParam, lParam);
        if ((w = plat::ui::Find(window))) FitWholeItems(window, *w);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Claims the background as erased, because Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window, *w, s); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(window);
        Notify(window, *w, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE: Redraw(window); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        // Moving the focus runs other handlers, which may destroy this window; neither `w` nor `s`
        // may be used until it is found again.
        if ((w = plat::ui::Find(window)))
            Click(window, *w, s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)),
                  message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_KEYDOWN: {
        int rows = Rows(window);
        int at = std::max(s.current, 0);
        switch (wParam) {
        case VK_UP: MoveBy(window, *w, s, s.current < 0 ? 0 : at - 1); break;
        case VK_DOWN: MoveBy(window, *w, s, s.current < 0 ? 0 : at + 1); break;
        // Paging moves one less than the visible rows, so one item stays as context: with 6 rows,
        // Page Down from item 10 goes to 15.
        case VK_PRIOR: MoveBy(window, *w, s, at - (rows - 1)); break;
        case VK_NEXT: MoveBy(window, *w, s, at + (rows - 1)); break;
        case VK_HOME: MoveBy(window, *w, s, 0); break;
        case VK_END: MoveBy(window, *w, s, n - 1); break;
        default: break;
        }
        return 0;
    }
    case WM_CHAR: {
        unsigned char c = static_cast<unsigned char>(wParam);
        if (c == ' ' && Multiple(*w) && s.current >= 0 && s.current < n) {
            Item &item = s.items[static_cast<size_t>(s.current)];
            item.selected = !item.selected;
            Redraw(window);
            Notify(window, *w, LBN_SELCHANGE);
        } else if (std::isalnum(c)) {
            // The next item whose text starts with the character, after the focused one.
            int found = FindItem(s, s.current, std::string(1, static_cast<char>(c)), false);
            // Repeating a letter steps through its matches and wraps. If just the focused item
            // matches, the search comes back to it.
            if (found >= 0) MoveBy(window, *w, s, found);
        }
        return 0;
    }
    case LB_ADDSTRING:
        return Insert(window, *w, s, -1, reinterpret_cast<const char *>(lParam), w->style & LBS_SORT);
    case LB_INSERTSTRING:
        // Puts the text where asked even in an LBS_SORT list.
        return Insert(window, *w, s, wParam == 0xFFFF ? -1 : index, reinterpret_cast<const char *>(lParam), false);
    case LB_DELETESTRING:
        if (index < 0 || index >= n) return LB_ERR;
        s.items.erase(s.items.begin() + index);
        // Deleting the current item leaves none current; deleting an earlier one shifts the index,
        // so current 5 becomes 4 when item 2 goes.
        if (s.current == index) s.current = -1;
        else if (s.current > index) --s.current;
        ClampTop(window, s);
        Redraw(window);
        return Count(s);
    case LB_RESETCONTENT:
        s.items.clear();
        s.current = -1;
        s.top = 0;
        Redraw(window);
        return 0;
    case LB_GETCOUNT: return n;
    case LB_GETTEXT: {
        if (index < 0 || index >= n || !lParam) return LB_ERR;
        const std::string &t = s.items[static_cast<size_t>(index)].text;
        // Copies the closing zero too, so the caller's buffer needs one byte more than
        // LB_GETTEXTLEN gives.
        std::memcpy(reinterpret_cast<char *>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
        if (index < 0 || index >= n) return LB_ERR;
        return static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size());
    case LB_GETITEMDATA:
        if (index < 0 || index >= n) return LB_ERR;
        return s.items[static_cast<size_t>(index)].data;
    case LB_SETITEMDATA:
        if (index < 0 || index >= n) return LB_ERR;
        s.items[static_cast<size_t>(index)].data = lParam;
        return 0;
    case LB_SETCURSEL:
        if (Multiple(*w)) return LB_ERR;
        if (wParam == 0xFFFF) index = -1;
        if (index < -1 || index >= n) {
            s.current = -1;
            Redraw(window);
            return LB_ERR;
        }
        SelectSingle(window, s, index);
        // Clearing with -1 also answers LB_ERR, although it was done.
        return index < 0 ? LB_ERR : index;
    case LB_GETCURSEL: return s.current;
    case LB_SETSEL: {
        if (!Multiple(*w)) return LB_ERR;
        int which = static_cast<int>(lParam);
        // Here lParam carries the index and wParam the new state; -1 in 32 or 16 bits means the
        // whole list.
        if (which == -1 || static_cast<uint16_t>(which) == 0xFFFF) {
            for (Item &item : s.items) item.selected = wParam != 0;
        } else {
            if (which < 0 || which >= n) return LB_ERR;
            s.items[static_cast<size_t>(which)].selected = wParam != 0;
            s.current = which;
        }
        Redraw(window);
        return 0;
    }
    case LB_GETSEL:
        if (index < 0 || index >= n) return LB_ERR;
        return Multiple(*w) ? s.items[static_cast<size_t>(index)].selected : index == s.current;
    case LB_GETSELCOUNT: {
        if (!Multiple(*w)) return LB_ERR;
        return std::count_if(s.items.begin(), s.items.end(), [](const Item &i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
        if (!Multiple(*w) || !lParam) return LB_ERR;
        auto *out = reinterpret_cast<int16_t *>(lParam);
        int written = 0;
        // wParam is the room in the caller's array, in items; selected items beyond it are left
        // out.
        for (int i = 0; i < n && written < wParam; ++i)
            if (s.items[static_cast<size_t>(i)].selected) out[written++] = static_cast<int16_t>(i);
        return written;
    }
    case LB_SELITEMRANGE: {
        if (!Multiple(*w)) return LB_ERR;
        int first = LOWORD(lParam), last = HIWORD(lParam);
        // Both ends are included and cut to the list: 3 to 100 among 10 items sets 3 to 9, and a
        // first above the last sets nothing.
        for (int i = std::max(0, first); i <= std::min(last, n - 1); ++i) s.items[static_cast<size_t>(i)].selected = wParam != 0;
        Redraw(window);
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        if (!lParam) return LB_ERR;
        return FindItem(s, wParam == 0xFFFF ? -1 : index, reinterpret_cast<const char *>(lParam),
                    message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        if (!lParam) return LB_ERR;
        int found = FindItem(s, wParam == 0xFFFF ? -1 : index, reinterpret_cast<const char *>(lParam), false);
        if (found < 0) return LB_ERR;
        if (Multiple(*w)) return LB_ERR;
        SelectSingle(window, s, found);
        return found;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
        // An empty list accepts any index from 0 up, and ClampTop then brings it back to 0.
        if (index < 0 || (index >= n && n > 0)) return LB_ERR;
        s.top = index;
        ClampTop(window, s);
        Redraw(window);
        return 0;
    case LB_SETTABSTOPS: {
        s.tabStops.clear();
        int bx, by;
        DialogBaseUnits(&bx, &by);
        auto *stops = reinterpret_cast<const int16_t *>(lParam);
        // Turns dialog units into pixels: 40 units at a base width of 8 become 80. A null array or
        // a count of 0 leaves no stops, which restores the default interval.
        for (int i = 0; i < wParam && stops; ++i) s.tabStops.push_back(stops[i] * bx / 4);
        Redraw(window);
        return 1;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui
