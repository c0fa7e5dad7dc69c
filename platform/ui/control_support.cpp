// What the built-in controls share: notices to the parent, fonts, frames and texts.
#include <cctype>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {

// Sends notices to the parent of a child control, draws texts, fills and frames through the GDI
// calls, and reads the '&' marks in captions. The drawing helpers put back the font and delete the
// brushes they make, but text colour and background mode stay changed on the caller's dc. When a
// window is not found, the notice is dropped, the font falls back to the dialog font and the
// button type to 0.
void NotifyParent(HWND control, uint16_t code) {
    Window *w = Find(control);
    if (!w || !(w->style & WS_CHILD)) return;
    SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(control, code));
}

HFONT ControlFont(HWND control) {
    Window *w = Find(control);
    return (w && w->font) ? w->font : DialogFont();
}

void DrawControlText(HDC dc, HWND control, const std::string &text, RECT rect, uint16_t format,
                     COLORREF colour) {
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(control));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), -1, &rect, format);
    SelectObject(dc, oldFont);
}

void FillSolid(HDC dc, const RECT &rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Draw3dFrame(HDC dc, RECT r, bool pressed) {
    FrameRect(dc, &r, GetStockObject(BLACK_BRUSH));
    InflateRect(&r, -1, -1);
    COLORREF light = pressed ? kShadowColour : RGB(255, 255, 255);
    COLORREF dark = pressed ? kFaceColour : kShadowColour;
    RECT edge;
    SetRect(&edge, r.left, r.top, r.right, r.top + 1);
    FillSolid(dc, edge, light);
    SetRect(&edge, r.left, r.top, r.left + 1, r.bottom);
    FillSolid(dc, edge, light);
    // The dark edges come last and so win the two corners they share with the light ones. For
    // 0,0,10,10 the black ring is at 0 and 9, the bevel at 1 and 8.
    SetRect(&edge, r.left, r.bottom - 1, r.right, r.bottom);
    FillSolid(dc, edge, dark);
    SetRect(&edge, r.right - 1, r.top, r.right, r.bottom);
    FillSolid(dc, edge, dark);
}

void DrawFocusRect(HDC dc, const RECT &r) {
    // A dotted frame, every other pixel inverted.
    for (int x = r.left; x < r.right; x += 2) {
        RECT top, bottom;
        SetRect(&top, x, r.top, x + 1, r.top + 1);
        SetRect(&bottom, x, r.bottom - 1, x + 1, r.bottom);
        InvertRect(dc, &top);
        InvertRect(dc, &bottom);
    }
    // Starts two below the top and stops before the bottom row, since inverting a corner twice
    // would erase its dot.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        RECT left, right;
        SetRect(&left, r.left, y, r.left + 1, y + 1);
        SetRect(&right, r.right - 1, y, r.right, y + 1);
        InvertRect(dc, &left);
        InvertRect(dc, &right);
    }
}

// The letter comes back in capitals, 0 if there is none. "&&" is a literal ampersand and is
// stepped over: "Save && E&xit" gives 'X'.
char MnemonicOf(const std::string &text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// "Save && E&xit" becomes "Save & Exit"; a lone '&' at the end is dropped.
std::string StripPrefixes(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size()) out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

uint32_t ButtonType(HWND window) {
    Window *w = Find(window);
    return w ? (w->style & BS_TYPEMASK) : 0;
}

bool IsPushButton(HWND window) {
    // The class must be checked first: ButtonType gives 0 for an unknown window, and 0 is also
    // BS_PUSHBUTTON.
    if (ClassOf(window) != "BUTTON") return false;
    uint32_t type = ButtonType(window);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace plat::ui
