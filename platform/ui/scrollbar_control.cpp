// Scroll bars: range and position, and the requests the mouse and the keyboard make of the
// parent (the bar moves only when the parent sets its position).
#include <algorithm>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Draws a scroll bar and turns mouse and key actions into scroll messages to its parent. The state
// hangs on the window and is shared by the window procedure and the public Set and Get functions.
// Measure gives one geometry for drawing and hit testing, and PositionAt turns a pointer place
// back into a position. A drag moves only trackPosition; position changes through SetScrollPos and
// SetScrollRange. Request sends at once, so the parent may change the bar or destroy it before the
// call returns.
struct BarState : WindowExtra {
    int minimum = 0, maximum = 0, position = 0;  // a new bar has an empty range
    bool dragging = false;
    // Where the thumb is drawn while dragging is true; position keeps its old value meanwhile.
    int trackPosition = 0;
};

BarState &StateOf(Window &w) {
    // Made on first use. The cast below is unchecked, so the window must be a scroll bar; BarOf
    // tests the class for that reason.
    if (!w.extra) w.extra = std::make_unique<BarState>();
    return static_cast<BarState &>(*w.extra);
}

bool Vertical(const Window &w) { return w.style & SBS_VERT; }

// Lengths along the bar: the arrows are squares of the bar's width.
struct Parts {
    int length, arrow, thumb, thumbStart;
};

Parts Measure(HWND window, Window &w, BarState &s) {
    RECT r;
    GetClientRect(window, &r);
    Parts p{};
    p.length = Vertical(w) ? r.bottom : r.right;
    // At most half the length, so both arrows fit: a vertical bar 16 wide and 20 long gets arrows
    // of 10.
    p.arrow = std::min<int>(Vertical(w) ? r.right : r.bottom, p.length / 2);
    p.thumb = p.arrow;
    // The distance the thumb can travel, or 0 when the arrows leave no room.
    int span = std::max(0, p.length - 2 * p.arrow - p.thumb);
    int range = s.maximum - s.minimum;
    int pos = s.dragging ? s.trackPosition : s.position;
    // For a bar 16 wide and 200 long, span is 200 - 32 - 16 = 152; position 50 of 0..100 starts
    // the thumb at 16 + 76 = 92. An empty range puts it next to the first arrow and avoids
    // dividing by zero.
    p.thumbStart = p.arrow + (range > 0 ? span * (pos - s.minimum) / range : 0);
    return p;
}

void Request(HWND window, Window &w, uint16_t code, int position) {
    // The parent gets the position in the low 16 bits of lParam and the bar's handle in the high
    // ones.
    SendMessage(w.parent, Vertical(w) ? WM_VSCROLL : WM_HSCROLL, code,
                MAKELPARAM(static_cast<uint16_t>(position), window));
}

int PositionAt(HWND window, Window &w, BarState &s, int along) {
    Parts p = Measure(window, w, s);
    // At least 1, because it is the divisor below.
    int span = std::max(1, p.length - 2 * p.arrow - p.thumb);
    // Takes the pointer as the middle of the thumb. In a bar 16 wide and 200 long with range
    // 0..100, a pointer at 100 gives (100 - 16 - 8) * 100 / 152 = 50.
    int v = s.minimum + (along - p.arrow - p.thumb / 2) * (s.maximum - s.minimum) / span;
    return std::clamp(v, s.minimum, s.maximum);
}

void Paint(HWND window, Window &w, BarState &s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    FillSolid(dc, r, RGB(224, 224, 224));
    FrameRect(dc, &r, GetStockObject(BLACK_BRUSH));
    Parts p = Measure(window, w, s);
    // Gives a strip across the full width of the bar, so the code below need not care about its
    // direction.
    auto part = [&](int start, int size) {
        RECT q;
        if (Vertical(w)) SetRect(&q, 0, start, r.right, start + size);
        else SetRect(&q, start, 0, start + size, r.bottom);
        return q;
    };
    RECT first = part(0, p.arrow), last = part(p.length - p.arrow, p.arrow);
    FillSolid(dc, first, kFaceColour);
    FillSolid(dc, last, kFaceColour);
    Draw3dFrame(dc, first, false);
    Draw3dFrame(dc, last, false);
    // Arrow heads: small triangles of pixels.
    COLORREF arrowColour = !(w.style & WS_DISABLED) ? RGB(0, 0, 0) : kShadowColour;
    // Line k is 2k + 1 pixels wide: 1, 3, 5, 7. The lines of a move away from the start and those
    // of b towards it, so both heads point outwards.
    for (int k = 0; k < 4; ++k) {
        RECT a, b;
        int c = p.arrow / 2;
        if (Vertical(w)) {
            SetRect(&a, c - k, c - 2 + k, c + k + 1, c - 1 + k);
            SetRect(&b, c - k, p.length - p.arrow + c + 1 - k, c + k + 1, p.length - p.arrow + c + 2 - k);
        } else {
            SetRect(&a, c - 2 + k, c - k, c - 1 + k, c + k + 1);
            SetRect(&b, p.length - p.arrow + c + 1 - k, c - k, p.length - p.arrow + c + 2 - k, c + k + 1);
        }
        FillSolid(dc, a, arrowColour);
        FillSolid(dc, b, arrowColour);
    }
    // With nothing to scroll, or when disabled, the bar has no thumb.
    if (s.maximum > s.minimum && !(w.style & WS_DISABLED)) {
        RECT thumb = part(p.thumbStart, p.thumb);
        FillSolid(dc, thumb, kFaceColour);
        Draw3dFrame(dc, thumb, false);
    }
    if (GetFocus() == window) {
        RECT f = part(p.thumbStart, p.thumb);
        // Shrinks the focus mark by 3 pixels on each side, to lie inside the thumb's frame.
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, f);
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT ScrollBarProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w) return 0;
    BarState &s = StateOf(*w);
    switch (message) {
    // Asks the dialog for the arrow keys, which would otherwise move the focus between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window, *w, s); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    case WM_KEYDOWN: {
        // Stands for a key that makes no request, such as an arrow key across the bar's direction.
        uint16_t code = 0xFFFF;
        bool vertical = Vertical(*w);
        switch (wParam) {
        case VK_UP: if (vertical) code = SB_LINEUP; break;
        case VK_DOWN: if (vertical) code = SB_LINEDOWN; break;
        case VK_LEFT: if (!vertical) code = SB_LINEUP; break;
        case VK_RIGHT: if (!vertical) code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        if (code != 0xFFFF) Request(window, *w, code, s.position);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT ||
            wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            Request(window, *w, SB_ENDSCROLL, s.position);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        // SetFocus sends messages whose handlers may destroy this window, so it is looked up again
        // before its state is used.
        if (!(w = Find(window))) return 0;
        int along = static_cast<int16_t>(Vertical(*w) ? HIWORD(lParam) : LOWORD(lParam));
        Parts p = Measure(window, *w, s);
        if (along >= p.thumbStart && along < p.thumbStart + p.thumb && s.maximum > s.minimum) {
            s.dragging = true;
            s.trackPosition = s.position;
            // With the capture, moves and the release still arrive after the pointer has left the
            // bar.
            SetCapture(window);
            return 0;
        }
        // The thumb was ruled out above unless the range is empty. With arrows of 16 in a length
        // of 200 and the thumb at 92, a press at 5 is line up, 190 line down, 60 page up and 150
        // page down.
        uint16_t code = along < p.arrow ? SB_LINEUP
                        : along >= p.length - p.arrow ? SB_LINEDOWN
                        : along < p.thumbStart ? SB_PAGEUP
                                               : SB_PAGEDOWN;
        Request(window, *w, code, s.position);
        // The parent may have destroyed the bar while answering the first request.
        if (Find(window)) Request(window, *w, SB_ENDSCROLL, s.position);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging) {
            // The cast restores the sign: 5 pixels before the bar arrives as 0xFFFB and becomes
            // -5, which PositionAt limits to the minimum.
            int along = static_cast<int16_t>(Vertical(*w) ? HIWORD(lParam) : LOWORD(lParam));
            int pos = PositionAt(window, *w, s, along);
            // Moves within one position send nothing, so the parent hears only of real changes.
            if (pos != s.trackPosition) {
                s.trackPosition = pos;
                InvalidateRect(window, nullptr, true);
                Request(window, *w, SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging) {
            int along = static_cast<int16_t>(Vertical(*w) ? HIWORD(lParam) : LOWORD(lParam));
            s.trackPosition = PositionAt(window, *w, s, along);
            // Cleared before the request, so the thumb goes back to position unless the parent
            // sets a new one.
            s.dragging = false;
            ReleaseCapture();
            InvalidateRect(window, nullptr, true);
            Request(window, *w, SB_THUMBPOSITION, s.trackPosition);
            if (Find(window)) Request(window, *w, SB_ENDSCROLL, s.position);
        }
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

namespace {
// Gives null for anything but a scroll bar control asked for with SB_CTL; the callers then do
// nothing or report 0.
BarState *BarOf(HWND bar, int which) {
    Window *w = Find(bar);
    if (!w || which != SB_CTL || ClassOf(bar) != "SCROLLBAR") return nullptr;
    return &StateOf(*w);
}
}  // namespace

int SetScrollPos(HWND bar, int which, int position, bool redraw) {
    BarState *s = BarOf(bar, which);
    if (!s) return 0;
    int old = s->position;
    // std::clamp needs its bounds in order, so a reversed range such as 10..0 is sorted first. The
    // parent is not told, so it can call this while answering a request without starting another.
    s->position = std::clamp(position, std::min(s->minimum, s->maximum), std::max(s->minimum, s->maximum));
    if (redraw) InvalidateRect(bar, nullptr, true);
    return old;
}

int GetScrollPos(HWND bar, int which) {
    BarState *s = BarOf(bar, which);
    return s ? s->position : 0;
}

void SetScrollRange(HWND bar, int which, int minimum, int maximum, bool redraw) {
    BarState *s = BarOf(bar, which);
    if (!s) return;
    s->minimum = minimum;
    s->maximum = maximum;
    // Keeps the position inside the new range: 50 becomes 20 when 0..100 shrinks to 0..20.
    s->position = std::clamp(s->position, std::min(minimum, maximum), std::max(minimum, maximum));
    if (redraw) InvalidateRect(bar, nullptr, true);
}

void GetScrollRange(HWND bar, int which, int *minimum, int *maximum) {
    BarState *s = BarOf(bar, which);
    // Either pointer may be null when the caller wants only the other end.
    if (minimum) *minimum = s ? s->minimum : 0;
    if (maximum) *maximum = s ? s->maximum : 0;
}

}  // namespace plat
