// Buttons: push and default buttons, check boxes, option buttons and group boxes.
#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// What a button remembers between messages, kept in its window's extra slot. While tracking is
// set, a mouse press is under way and pushed follows whether the pointer is over the button.
struct ButtonState : WindowExtra {
    uint16_t check = BST_UNCHECKED;
    bool pushed = false;
    bool tracking = false;
};

// The state is made on first use. The cast is unchecked, so only windows whose extra slot was
// filled here may be passed.
ButtonState &StateOf(Window &w) {
    if (!w.extra) w.extra = std::make_unique<ButtonState>();
    return static_cast<ButtonState &>(*w.extra);
}

bool IsRadio(uint32_t type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(uint32_t type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// Repaints only on a real change and doesn't tell the parent; notification is left to Click.
void SetCheck(HWND window, uint16_t check) {
    Window *w = Find(window);
    if (!w) return;
    ButtonState &s = StateOf(*w);
    if (s.check != check) {
        s.check = check;
        InvalidateRect(window, nullptr, true);
    }
}

// The option buttons of the same group as `window` (from the WS_GROUP control before it up to
// the next WS_GROUP control).
std::vector<HWND> GroupOf(HWND window) {
    // The list holds every sibling in the range, whatever its class, and the window itself, so
    // callers must filter it. With children A (WS_GROUP), B, C, D (WS_GROUP) and window C, the
    // walk back stops at A and the walk forward gives A, B, C. No parent gives an empty list.
    Window *w = Find(window);
    std::vector<HWND> group;
    Window *p = w ? Find(w->parent) : nullptr;
    if (!p) return group;
    auto &kids = p->children;
    auto at = std::find(kids.begin(), kids.end(), window);
    if (at == kids.end()) return group;
    auto start = at;
    // The window itself is tested first, so one that carries WS_GROUP starts its own group.
    // Without such a control before it, the group starts at the first child.
    while (start != kids.begin()) {
        Window *c = Find(*start);
        if (c && (c->style & WS_GROUP)) break;
        --start;
    }
    for (auto it = start; it != kids.end(); ++it) {
        Window *c = Find(*it);
        if (it != start && c && (c->style & WS_GROUP)) break;
        group.push_back(*it);
    }
    return group;
}

// The common end of a mouse release, a space and BM_CLICK. Automatic types change their mark here;
// the others only notify, leaving the parent to set the mark with BM_SETCHECK.
void Click(HWND window) {
    Window *w = Find(window);
    if (!w || !EffectivelyEnabled(*w)) return;
    uint32_t type = w->style & BS_TYPEMASK;
    ButtonState &s = StateOf(*w);
    if (type == BS_AUTOCHECKBOX) SetCheck(window, s.check ? BST_UNCHECKED : BST_CHECKED);
    // Cycles 0, 1, 2 and back to 0.
    if (type == BS_AUTO3STATE) SetCheck(window, static_cast<uint16_t>((s.check + 1) % 3));
    if (type == BS_AUTORADIOBUTTON) {
        for (HWND other : GroupOf(window))
            if (other != window && ClassOf(other) == "BUTTON" && IsRadio(ButtonType(other))) SetCheck(other, BST_UNCHECKED);
        SetCheck(window, BST_CHECKED);
    }
    // Comes last, so that a parent asking for the check state in its handler gets the new one.
    NotifyParent(window, BN_CLICKED);
}

void Paint(HWND window) {
    Window *w = Find(window);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    ButtonState &s = StateOf(*w);
    RECT r;
    GetClientRect(window, &r);
    uint32_t type = w->style & BS_TYPEMASK;
    bool enabled = !(w->style & WS_DISABLED);
    bool focused = GetFocus() == window;
    COLORREF textColour = enabled ? kTextColour : kGrayTextColour;
    DeviceContext *d = FindDc(dc);
    // Only the frame and the caption strip are drawn; the inside is left as it is, since other
    // controls may lie there.
    if (type == BS_GROUPBOX) {
        FontData &font = FontOf(ControlFont(window));
        // The frame's top edge runs through the middle of the caption's line: a font height of 16
        // puts it at 8.
        int mid = font.height / 2;
        RECT frame = r;
        frame.top = static_cast<int16_t>(mid);
        FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
        std::string shown = StripPrefixes(w->text);
        if (!w->text.empty()) {
            RECT label;
            // The filled strip cuts a gap in the frame with 2 pixels to spare on either side of
            // the text: a caption 40 wide fills 6 to 50 and its text starts at 8.
            SetRect(&label, 6, 0, 6 + TextWidth(font, shown) + 4, font.height);
            FillSolid(dc, label, kFaceColour);
            label.left += 2;
            DrawControlText(dc, window, w->text, label, DT_LEFT | DT_SINGLELINE, textColour);
        }
    } else if (IsCheck(type) || IsRadio(type)) {
        FillSolid(dc, r, kFaceColour);
        int box = 13;
        int top = (r.bottom - box) / 2;
        RECT mark;
        SetRect(&mark, 0, top, box, top + box);
        if (IsRadio(type)) {
            cairo_t *cr = BeginDraw(*d);
            // The radius is 6, so that the 1-pixel outline, half of it outside the path, still
            // fits the 13-pixel box. The fill preserves the path because the stroke needs it
            // again.
            cairo_arc(cr, box / 2.0, top + box / 2.0, box / 2.0 - 0.5, 0, 6.2832);
            SetSourceColour(cr, RGB(255, 255, 255));
            cairo_fill_preserve(cr);
            SetSourceColour(cr, RGB(0, 0, 0));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            if (s.check) {
                cairo_arc(cr, box / 2.0, top + box / 2.0, 3, 0, 6.2832);
                cairo_fill(cr);
            }
            EndDraw(*d, cr);
        } else {
            FillSolid(dc, mark, s.check == BST_INDETERMINATE ? kFaceColour : RGB(255, 255, 255));
            FrameRect(dc, &mark, GetStockObject(BLACK_BRUSH));
            if (s.check) {
                SetTextColor(dc, s.check == BST_INDETERMINATE ? kShadowColour : RGB(0, 0, 0));
                // Draws both diagonals of a cross, row by row: i = 2 sets columns 2 and 10, and at
                // i = 6 they meet in the centre.
                for (int i = 2; i < box - 2; ++i) {
                    SetPixel(dc, i, top + i, GetTextColor(dc));
                    SetPixel(dc, box - 1 - i, top + i, GetTextColor(dc));
                }
            }
        }
        RECT label = r;
        label.left = static_cast<int16_t>(box + 4);
        DrawControlText(dc, window, w->text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColour);
        if (focused) {
            FontData &font = FontOf(ControlFont(window));
            RECT f;
            int tw = TextWidth(font, StripPrefixes(w->text));
            int ty = (r.bottom - font.height) / 2;
            SetRect(&f, label.left - 1, ty - 1, label.left + tw + 2, ty + font.height + 1);
            DrawFocusRect(dc, f);
        }
    } else {
        FillSolid(dc, r, kFaceColour);
        RECT frame = r;
        // The default button's black border takes the outermost pixel, and the 3-D frame moves in
        // by one to stay clear of it.
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
            InflateRect(&frame, -1, -1);
        }
        Draw3dFrame(dc, frame, s.pushed);
        RECT label = r;
        // Moving the caption one pixel right and down makes it sink with the frame.
        if (s.pushed) OffsetRect(&label, 1, 1);
        DrawControlText(dc, window, w->text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour);
        if (focused) {
            RECT f = frame;
            InflateRect(&f, -4, -4);
            DrawFocusRect(dc, f);
        }
    }
    EndPaint(window, &ps);
}

}  // namespace

// Handles a button's messages. A press sets the capture and both flags, moves update pushed, and
// the release clicks only if the pointer is still inside.
LRESULT ButtonProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w) return 0;
    ButtonState &s = StateOf(*w);
    uint32_t type = w->style & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    // Claims the erasing as done, because Paint fills what it needs itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus while pushed abandons the press: with tracking cleared, the later
        // button-up does nothing.
        if (message == WM_KILLFOCUS && s.pushed) {
            s.pushed = false;
            s.tracking = false;
            if (GetCapture() == window) ReleaseCapture();
        }
        InvalidateRect(window, nullptr, true);
        return 0;
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so rapid clicking loses none.
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(window);
        // With the capture, moves and the release arrive here even when the pointer has left the
        // button.
        SetCapture(window);
        s.tracking = true;
        s.pushed = true;
        InvalidateRect(window, nullptr, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking) {
            RECT r;
            GetClientRect(window, &r);
            // The casts keep the sign: a pointer left of the window has negative coordinates, such
            // as 0xFFFB for -5, which would otherwise look far to the right.
            bool inside = PtInRect(&r, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
            if (inside != s.pushed) {
                s.pushed = inside;
                InvalidateRect(window, nullptr, true);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking) {
            // Saved before the flags are cleared. The press is fully undone before Click, as the
            // parent's handler runs inside it.
            bool was = s.pushed;
            s.tracking = false;
            s.pushed = false;
            ReleaseCapture();
            InvalidateRect(window, nullptr, true);
            if (was) Click(window);
        }
        return 0;
    case WM_CHAR:
        if (wParam == ' ' && type != BS_GROUPBOX) Click(window);
        return 0;
    case BM_CLICK:
        if (type != BS_GROUPBOX) Click(window);
        return 0;
    case BM_GETCHECK: return s.check;
    case BM_SETCHECK:
        // Values above 2 count as checked, so 5 becomes 1. Push buttons and group boxes ignore the
        // message.
        if (IsCheck(type) || IsRadio(type)) SetCheck(window, static_cast<uint16_t>(wParam > 2 ? 1 : wParam));
        return 0;
    case BM_GETSTATE:
        return s.check | (s.pushed ? BST_PUSHED : 0) | (GetFocus() == window ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look only: tracking stays as it was, so this alone never leads to a click.
        if (s.pushed != (wParam != 0)) {
            s.pushed = wParam != 0;
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    case BM_SETSTYLE:
        // Replaces the type bits alone; the other style bits and the check state stay.
        w->style = (w->style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        if (lParam) InvalidateRect(window, nullptr, true);
        return 0;
    case WM_SETTEXT:
        // The default handling goes first, so that the repaint shows the new caption.
        DefWindowProc(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, true);
        return 1;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui
