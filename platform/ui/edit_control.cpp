// Single-line edits: typing, selection, text limits and change notices.
#include <algorithm>
#include <cctype>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Runs a one-line text field as a window procedure. EditProc looks up the window and its EditState
// and turns keys, clicks and EM_ messages into changes of the anchor, the caret or the text.
// Typing, deleting and EM_REPLACESEL go through Replace, caret moves through MoveCaret; both
// scroll the caret into view and invalidate, and Paint redraws from the state. Handlers run by a
// notification or a focus change may destroy the window, so it is looked up again before its state
// is used further.
constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;

struct EditState : WindowExtra {
    int anchor = 0, caret = 0;  // the selection runs between them
    int limit = kDefaultLimit;
    int scroll = 0;             // the first character shown
    bool modified = false;
};

// Made on the first message that needs it. The cast is unchecked, so an edit's window must not
// hold another kind of WindowExtra.
EditState &StateOf(Window &w) {
    if (!w.extra) w.extra = std::make_unique<EditState>();
    return static_cast<EditState &>(*w.extra);
}

int Len(const Window &w) { return static_cast<int>(w.text.size()); }

// One asterisk per byte keeps the password text as long as the real one, so indexes into one are
// valid in the other.
std::string Shown(const Window &w) {
    return (w.style & ES_PASSWORD) ? std::string(w.text.size(), '*') : w.text;
}

void Changed(HWND window) {
    NotifyParent(window, EN_UPDATE);
    NotifyParent(window, EN_CHANGE);
}

// Keeps the caret inside the visible part.
void ScrollToCaret(HWND window, Window &w, EditState &s) {
    RECT r;
    GetClientRect(window, &r);
    int width = r.right - 2 * kMargin;
    FontData &font = FontOf(ControlFont(window));
    std::string shown = Shown(w);
    s.scroll = std::clamp(s.scroll, 0, Len(w));
    if (s.caret < s.scroll) s.scroll = s.caret;
    // Drops characters on the left one at a time until the text up to the caret fits. With 8-pixel
    // characters, a width of 40 and the caret at 7, scroll goes from 0 to 2, as 5 x 8 = 40 is not
    // over the width.
    while (s.scroll < s.caret &&
           TextWidth(font, shown.substr(s.scroll, s.caret - s.scroll)) > width)
        ++s.scroll;
}

// Puts text in place of the selection, or at the caret when there is none; an empty insert
// deletes. The limit binds the user alone: EM_REPLACESEL passes byUser false and may exceed it.
void Replace(HWND window, Window &w, EditState &s, const std::string &insert, bool byUser) {
    int a = std::min(s.anchor, s.caret), b = std::max(s.anchor, s.caret);
    std::string text = insert;
    if (w.style & ES_UPPERCASE)
        for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w.style & ES_LOWERCASE)
        for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Selected characters make room as they go: a limit of 10 with 8 characters, 3 of them
    // selected, leaves 10 - (8 - 3) = 5. The result is negative when a program has set text beyond
    // the limit.
    int room = s.limit - (Len(w) - (b - a));
    if (byUser && static_cast<int>(text.size()) > room) {
        text.resize(static_cast<size_t>(std::max(room, 0)));
        NotifyParent(window, EN_MAXTEXT);
        // The parent's handler may have destroyed the window, which would leave w and s dangling.
        if (!Find(window)) return;
    }
    if (text.empty() && a == b) return;
    w.text = w.text.substr(0, a) + text + w.text.substr(b);
    s.anchor = s.caret = a + static_cast<int>(text.size());
    s.modified = true;
    ScrollToCaret(window, w, s);
    InvalidateRect(window, nullptr, true);
    Changed(window);
}

int CharAt(HWND window, Window &w, EditState &s, int x) {
    FontData &font = FontOf(ControlFont(window));
    std::string shown = Shown(w);
    int pos = s.scroll;
    while (pos < Len(w)) {
        int left = TextWidth(font, shown.substr(s.scroll, pos - s.scroll));
        int right = TextWidth(font, shown.substr(s.scroll, pos + 1 - s.scroll));
        // Past the middle of a character the click means the gap after it. With 8-pixel characters
        // and no scrolling, x = 5 gives 3 < 4 and position 0, x = 7 gives 5 and position 1.
        if (x - kMargin < (left + right) / 2) break;
        ++pos;
    }
    return pos;
}

void Paint(HWND window, Window &w, EditState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    FillSolid(dc, r, kWindowColour);
    FontData &font = FontOf(ControlFont(window));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window));
    bool focused = GetFocus() == window;
    std::string shown = Shown(w).substr(static_cast<size_t>(std::min(s.scroll, Len(w))));
    int y = (r.bottom - font.height) / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !(w.style & WS_DISABLED) ? kTextColour : kGrayTextColour);
    TextOut(dc, kMargin, y, shown.c_str(), -1);
    int a = std::max(std::min(s.anchor, s.caret) - s.scroll, 0);
    int b = std::max(std::max(s.anchor, s.caret) - s.scroll, 0);
    // The selected part is drawn a second time over the plain text. An end scrolled off to the
    // left counts as 0.
    if (focused && a != b) {
        int x0 = kMargin + TextWidth(font, shown.substr(0, a));
        int x1 = kMargin + TextWidth(font, shown.substr(0, b));
        RECT sel;
        SetRect(&sel, x0, y, x1, y + font.height);
        FillSolid(dc, sel, kHighlightColour);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOut(dc, x0, y, shown.substr(a, b - a).c_str(), -1);
    }
    if (focused) {
        int cx = kMargin + TextWidth(font, shown.substr(0, std::max(s.caret - s.scroll, 0)));
        RECT caret;
        SetRect(&caret, cx, y, cx + 1, y + font.height);
        FillSolid(dc, caret, RGB(0, 0, 0));
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

void MoveCaret(HWND window, Window &w, EditState &s, int to, bool extend) {
    s.caret = std::clamp(to, 0, Len(w));
    if (!extend) s.anchor = s.caret;
    ScrollToCaret(window, w, s);
    InvalidateRect(window, nullptr, true);
}

}  // namespace

LRESULT EditProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w) return 0;
    EditState &s = StateOf(*w);
    bool readOnly = w->style & ES_READONLY;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window, *w, s); return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        s.anchor = s.caret = s.scroll = 0;
        s.modified = false;
        InvalidateRect(window, nullptr, true);
        Changed(window);
        return 1;
    case WM_CHAR: {
        unsigned char c = static_cast<unsigned char>(wParam);
        if (readOnly) return 0;
        if (c == 8) {
            // With nothing selected, backspace first selects the character before the caret; at
            // position 0 the selection stays empty and Replace does nothing.
            if (s.anchor == s.caret && s.caret > 0) s.anchor = s.caret - 1;
            Replace(window, *w, s, "", true);
        } else if (c >= 0x20 && c != 0x7F) {
            Replace(window, *w, s, std::string(1, static_cast<char>(c)), true);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (wParam) {
        // Without Shift, an arrow key drops a selection and lands on its edge: anchor 5 and caret
        // 2 give 2 for left and 5 for right.
        case VK_LEFT: MoveCaret(window, *w, s, (!shift && s.anchor != s.caret) ? std::min(s.anchor, s.caret) : s.caret - 1, shift); break;
        case VK_RIGHT: MoveCaret(window, *w, s, (!shift && s.anchor != s.caret) ? std::max(s.anchor, s.caret) : s.caret + 1, shift); break;
        case VK_HOME: MoveCaret(window, *w, s, 0, shift); break;
        case VK_END: MoveCaret(window, *w, s, Len(*w), shift); break;
        case VK_DELETE:
            if (readOnly) break;
            if (s.anchor == s.caret && s.caret < Len(*w)) s.anchor = s.caret + 1;
            Replace(window, *w, s, "", true);
            break;
        default: break;
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(window);
        // SetFocus sends messages whose handlers may destroy the window, hence the new lookup
        // before w and s are used.
        if ((w = Find(window))) MoveCaret(window, *w, s, CharAt(window, *w, s, static_cast<int16_t>(LOWORD(lParam))), false);
        return 0;
    case WM_LBUTTONDBLCLK:
        s.anchor = 0;
        MoveCaret(window, *w, s, Len(*w), true);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, true);
        NotifyParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, true);
        NotifyParent(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    case EM_GETSEL:
        return MAKELPARAM(static_cast<uint16_t>(std::min(s.anchor, s.caret)),
                          static_cast<uint16_t>(std::max(s.anchor, s.caret)));
    case EM_SETSEL: {
        int start = LOWORD(lParam), end = HIWORD(lParam);
        // As the end, 0xFFFF means the end of the text, so 0 and 0xFFFF select it all. As the
        // start it means the end just worked out, which leaves no selection, so this test must
        // come first.
        if (end == 0xFFFF) end = Len(*w);
        if (start == 0xFFFF) start = end;
        s.anchor = std::clamp(start, 0, Len(*w));
        MoveCaret(window, *w, s, end, true);
        return 1;
    }
    case EM_REPLACESEL:
        if (lParam) Replace(window, *w, s, reinterpret_cast<const char *>(lParam), false);
        return 0;
    // 0 brings back the default. Text already longer than the new limit stays.
    case EM_LIMITTEXT: s.limit = wParam ? wParam : kDefaultLimit; return 0;
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui
