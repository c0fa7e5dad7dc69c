// Message boxes and the beep.
//
// A box is a modal dialog of the platform's own: its icon, its text with line breaks and its
// buttons, centred over the screen. A handler a host or test installs may answer it before it is
// shown; when no more input can come (a headless run without a script), its default button
// answers. Every box and beep is recorded and goes to the transcript.
#include "platform/msgbox.h"

#include <algorithm>

#include "platform/ui/gdi_internal.h"

namespace plat {
namespace {

// Shows a message box, or has it answered without showing, and keeps a record of it. MessageBox
// writes the transcript line, logs the box and asks the handler; if that gives 0, RunMessageBox
// measures the text, lays out a dialog template in memory and runs it with BoxProc. The style word
// drives the whole path: ButtonsOf, DefaultAnswer and IconName each decode a part of it, and must
// agree on the button sets. The handler, log and beep count are shared by all callers.
MessageBoxHandler &Handler() {
    static MessageBoxHandler handler;
    return handler;
}
std::vector<ShownMessageBox> &Log() {
    static std::vector<ShownMessageBox> log;
    return log;
}
int gBeeps = 0;

// The button a box answers with when nobody presses one: the default button of its set.
int16_t DefaultAnswer(uint16_t style) {
    // The flag moves the default to the second button, so Yes/No/Cancel gives No. A box with only
    // OK ignores it.
    bool second = (style & kMbDefButton2) != 0;
    switch (style & kMbButtonMask) {
    case kMbOkCancel: return second ? kIdCancel : kIdOk;
    case kMbYesNo: return second ? kIdNo : kIdYes;
    case kMbYesNoCancel: return second ? kIdNo : kIdYes;
    default: return kIdOk;
    }
}

struct ButtonSpec {
    uint16_t id;
    const char *text;
};

// The order here is the order from left to right in the box and in the transcript. The texts are
// literals, so the dialog items can keep plain pointers to them.
std::vector<ButtonSpec> ButtonsOf(uint16_t style) {
    switch (style & kMbButtonMask) {
    case kMbOkCancel: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case kMbYesNo: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case kMbYesNoCancel: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// The name goes to the transcript and also becomes the icon control's text, by which
// MessageIconProc picks the shape, so a new name must be added there too. Null means no icon and
// no space for one.
const char *IconName(uint16_t style) {
    switch (style & kMbIconMask) {
    case kMbIconStop: return "stop";
    case kMbIconQuestion: return "question";
    case kMbIconExclamation: return "warning";
    case kMbIconInformation: return "information";
    default: return nullptr;
    }
}

// Keeps a transcript entry on one line: a line feed becomes the two characters \n, a carriage
// return is dropped, and quotes and backslashes get a backslash in front.
std::string Quoted(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

// What the box's procedure needs to know: which buttons it has.
struct BoxInfo {
    uint16_t style;
    uint16_t defaultId;
};

int16_t BoxProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The BoxInfo is a local of RunMessageBox, which stays in RunModal while the box is open,
        // so keeping the bare pointer is enough.
        SetWindowLong(dialog, DWL_USER, lParam);
        // The default button takes the focus, so that Enter presses it.
        SetFocus(GetDlgItem(dialog, reinterpret_cast<const BoxInfo *>(lParam)->defaultId));
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    auto *info = reinterpret_cast<const BoxInfo *>(GetWindowLong(dialog, DWL_USER));
    uint16_t id = wParam;
    if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
        // Esc closes a box with only OK as OK; a Yes/No box has no way out but its buttons.
        if (!info || (info->style & kMbButtonMask) != kMbOk) return 1;
        id = IDOK;
    }
    // A command whose id belongs to no control is swallowed and the box stays open.
    if (!GetDlgItem(dialog, id)) return 1;
    EndDialog(dialog, static_cast<int16_t>(id));
    return 1;
}

}  // namespace
}  // namespace plat

namespace plat::ui {

// The box's icon: drawn shapes in 32 x 32 pixels; the style's icon bits are in the window text.
LRESULT MessageIconProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        // Erasing is reported as done, because WM_PAINT fills the whole client area itself.
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r;
    GetClientRect(window, &r);
    FillSolid(dc, r, kFaceColour);
    DeviceContext *d = FindDc(dc);
    cairo_t *cr = BeginDraw(*d);
    std::string kind = WindowText(window);
    double c = 16;
    const char *glyph = "!";
    if (kind == "stop") {
        cairo_arc(cr, c, c, 15, 0, 6.2832);
        SetSourceColour(cr, RGB(255, 0, 0));
        glyph = "X";
    } else if (kind == "warning") {
        cairo_move_to(cr, c, 1);
        cairo_line_to(cr, 31, 30);
        cairo_line_to(cr, 1, 30);
        cairo_close_path(cr);
        SetSourceColour(cr, RGB(255, 255, 0));
    } else {
        cairo_arc(cr, c, c, 15, 0, 6.2832);
        SetSourceColour(cr, kind == "question" ? RGB(255, 255, 255) : RGB(0, 0, 255));
        glyph = kind == "question" ? "?" : "i";
    }
    // The path is preserved so that the stroke below can outline the same shape; a plain fill
    // would clear it.
    cairo_fill_preserve(cr);
    SetSourceColour(cr, RGB(0, 0, 0));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    FontData &font = FontOf(DialogFont());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, glyph, &ext);
    SetSourceColour(cr, kind == "question" || kind == "warning" ? RGB(0, 0, 0) : RGB(255, 255, 255));
    // Half the advance to the left centres the glyph: an advance of 12 starts it at 10. In the
    // triangle the baseline is set lower, where the shape is wide enough.
    cairo_move_to(cr, c - ext.x_advance / 2, kind == "warning" ? 27 : c + ext.height / 2);
    cairo_show_text(cr, glyph);
    (void)font;
    EndDraw(*d, cr);
    EndPaint(window, &ps);
    return 0;
}

int16_t RunMessageBox(HWND owner, const std::string &text, const std::string &caption, uint16_t style) {
    int bx, by;
    DialogBaseUnits(&bx, &by);
    // Size the text: at most about 60 characters a line, lines broken where the text breaks them.
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, DialogFont());
    RECT textRect;
    // The wrapped measurement gives the height of the text. Its width comes from the separate pass
    // over the lines below.
    SetRect(&textRect, 0, 0, 60 * bx, 0);
    DrawText(dc, text.c_str(), -1, &textRect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int textWidth = 0;
    {
        // The widest line decides the width when the text is narrower than the limit.
        std::string line;
        // Runs one step past the end so that the last line, which has no line feed after it, is
        // measured too. The end test comes first, so no character is read there.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                RECT one;
                SetRect(&one, 0, 0, 60 * bx, 0);
                DrawText(dc, line.c_str(), -1, &one, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
                textWidth = std::max<int>(textWidth, one.right);
                line.clear();
            } else if (text[i] != '\r') {
                line += text[i];
            }
        }
        textWidth = std::min(textWidth, 60 * bx);
    }
    DeleteDC(dc);
    // A dialog unit is a quarter of the base width or an eighth of the base height. Both
    // conversions round up so the text is not cut off: with bx = 7, 100 pixels are 57.1 units and
    // give 58.
    auto toDuX = [bx](int px) { return static_cast<int16_t>((px * 4 + bx - 1) / bx); };
    auto toDuY = [by](int px) { return static_cast<int16_t>((px * 8 + by - 1) / by); };
    const char *icon = IconName(style);
    std::vector<ButtonSpec> buttons = ButtonsOf(style);
    int16_t margin = 8, iconDu = icon ? toDuX(32) : 0, iconDuY = icon ? toDuY(32) : 0;
    // With an icon the text starts after the margin, the icon and a gap of 8. With bx = 8 the icon
    // is 16 units wide and the text starts at 32.
    int16_t textX = static_cast<int16_t>(margin + (icon ? iconDu + 8 : 0));
    int16_t textW = toDuX(textWidth + 2), textH = std::max<int16_t>(toDuY(textRect.bottom), 8);
    int16_t buttonW = 40, buttonH = 14, gap = 6;
    // Three buttons take 3 * 40 + 2 * 6 = 132 units, so such a box is at least 148 wide even with
    // a short text.
    int16_t buttonsW = static_cast<int16_t>(buttons.size() * buttonW + (buttons.size() - 1) * gap);
    int16_t cx = std::max<int16_t>(static_cast<int16_t>(textX + textW + margin), static_cast<int16_t>(buttonsW + 2 * margin));
    int16_t top = std::max<int16_t>(textH, iconDuY);
    int16_t cy = static_cast<int16_t>(margin + top + margin + buttonH + margin);
    std::vector<DialogItem> items;
    if (icon) items.push_back({0xFFFF, kMessageIconClass, icon, margin, margin, iconDu, iconDuY, 0});
    // The shorter of icon and text is centred against the taller one; this line does it for the
    // text.
    int16_t textY = static_cast<int16_t>(margin + (top - textH) / 2);
    items.push_back({0xFFFF, "STATIC", text.c_str(), textX, textY, textW, textH, SS_LEFT | SS_NOPREFIX});
    int16_t bxPos = static_cast<int16_t>((cx - buttonsW) / 2);
    uint16_t defaultId = static_cast<uint16_t>(DefaultAnswer(style));
    for (size_t i = 0; i < buttons.size(); ++i) {
        uint32_t bstyle = (buttons[i].id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                          (i == 0 ? WS_GROUP : 0);
        items.push_back({buttons[i].id, "BUTTON", buttons[i].text,
                         static_cast<int16_t>(bxPos + i * (buttonW + gap)),
                         static_cast<int16_t>(margin + top + margin), buttonW, buttonH, bstyle});
    }
    // Centred on the screen.
    int widthPx = cx * bx / 4 + 8, heightPx = cy * by / 8 + 8 + kCaptionHeight;
    // The pixel position is turned back into dialog units. On a 640 pixel screen with bx = 8, a
    // box 240 wide starts at pixel 200, unit 100. One wider than the screen starts at 0.
    int16_t x = static_cast<int16_t>(std::max(0, (ScreenWidth() - widthPx) / 2) * 4 / bx);
    int16_t y = static_cast<int16_t>(std::max(0, (ScreenHeight() - heightPx) / 2) * 8 / by);
    // The template holds pointers to the caption, text and items, which must all stay alive until
    // RunModal returns.
    DialogTemplate t{"#messagebox", caption.c_str(), WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN,
                     nullptr, x, y, cx, cy, items.data(), static_cast<uint16_t>(items.size())};
    BoxInfo info{style, defaultId};
    return RunModal(0, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&info), static_cast<int16_t>(defaultId));
}

}  // namespace plat::ui

namespace plat {

int16_t MessageBox(HWND owner, const char *text, const char *caption, uint16_t style) {
    // A null text becomes empty, while a null caption becomes "Error".
    ShownMessageBox box{text ? text : "", caption ? caption : "Error", style, 0};
    std::string line = "message box " + Quoted(box.caption) + " " + Quoted(box.text) + " [";
    auto buttons = ButtonsOf(style);
    for (size_t i = 0; i < buttons.size(); ++i)
        line += (i ? " " : "") + ui::StripPrefixes(buttons[i].text);
    line += "]";
    if (const char *icon = IconName(style)) line += std::string(" ") + icon;
    Transcript(line);
    // The place is kept as an index, because the handler or the box's modal loop may add entries
    // and move the log's storage, or clear it. The check before storing the answer covers the
    // clearing.
    size_t at = Log().size();
    Log().push_back(box);
    int16_t answer = Handler() ? Handler()(box) : 0;
    // A handler's 0 means it did not answer, so the box is shown. A negative or zero result after
    // that falls back to the default button.
    if (answer == 0) answer = ui::RunMessageBox(owner, box.text, box.caption, style);
    if (answer <= 0) answer = DefaultAnswer(style);
    if (at < Log().size()) Log()[at].answer = answer;
    const char *name = answer == kIdOk ? "OK" : answer == kIdCancel ? "Cancel" : answer == kIdYes ? "Yes"
                       : answer == kIdNo ? "No" : "?";
    Transcript(std::string("message box answered ") + name);
    return answer;
}

void MessageBeep(uint16_t) {
    ++gBeeps;
    Transcript("beep");
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }
// The reference is to the live log, so later boxes and ClearMessageBoxLog change what the caller
// sees.
const std::vector<ShownMessageBox> &MessageBoxLog() { return Log(); }
int BeepCount() { return gBeeps; }

void ClearMessageBoxLog() {
    Log().clear();
    gBeeps = 0;
}

bool IsMessageBoxWindow(HWND window) {
    ui::Window *w = ui::Find(window);
    // The name must match the one RunMessageBox puts in its template.
    return w && w->dialog && w->dialog->templateName == "#messagebox";
}

std::string MessageBoxWindowText(HWND window) {
    ui::Window *w = ui::Find(window);
    if (!IsMessageBoxWindow(window)) return {};
    // The first child of class STATIC is taken as the text, so another STATIC placed before it
    // would be returned instead.
    for (HWND c : w->children)
        if (ui::ClassOf(c) == "STATIC") return WindowText(c);
    return {};
}

}  // namespace plat
