/*
 * Helpers that dialogs call with a window and a control id: they place windows, paint the logo box
 * and turn list or field contents into plain strings and positions. Painting runs as a chain: the
 * control's rectangle is mapped into client pixels and tested against the update rectangle, and
 * only on overlap is the logo drawn, with a font sized to the box. No state is kept between calls,
 * so fonts, device contexts and memory blocks are released before the drawing or text call that
 * took them returns.
 */
#include "catalogue/window_helpers.h"

#include <algorithm>
#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/errorbox/errorbox.h"

using namespace plat;

namespace catalogue {

void CentreOver(HWND window, HWND other) {
    RECT own;
    GetWindowRect(window, &own);
    int width = own.right - own.left, height = own.bottom - own.top;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int x, y;
    if (other == 0) {
        x = (screenW - width) / 2;
        y = (screenH - height) / 2;
    } else {
        RECT under;
        GetWindowRect(other, &under);
        x = under.left + ((under.right - under.left) - width) / 2;
        y = under.top + ((under.bottom - under.top) - height) / 2;
        // The far edges are pulled in first and the near ones last, so a window larger than the
        // screen keeps its top left corner visible: width 700 on a 640 screen gives x = -60, then
        // 0.
        if (x + width > screenW) x = screenW - width;
        if (y + height > screenH) y = screenH - height;
    }
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(window, x, y, width, height, true);
}

RECT ControlRectInClient(HWND dialog, uint16_t id) {
    RECT r{};
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives an empty rectangle, which intersects nothing, so DrawLogoIfTouched
    // then draws nothing.
    if (!control) return r;
    GetWindowRect(control, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    OffsetRect(&r, corner.x - r.left, corner.y - r.top);
    return r;
}

namespace {

HFONT MakeLogoFont(int height, int width) {
    return CreateFont(height, width, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                      "Helv");
}

// The logo's font is half the box high; where "OBW" at its natural width would run over the
// box's sides (a small box, a wide face), its characters are narrowed until the word, with the
// slant of its italic and the red copy's shift, keeps two pixels clear of either side.
HFONT LogoFont(HDC dc, const RECT &box) {
    // The caller owns the returned font and must delete it. For a box 100 wide and 60 high, height
    // is 30, slant 6 and room 100 - 2 - 6 - 4 = 88; an extent of 110 with an average width of 20
    // gives 20 * 88 / 110 = 16.
    const int height = (box.bottom - box.top) / 2;
    HFONT font = MakeLogoFont(height, 0);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int extent = int(GetTextExtent(dc, "OBW", 3) & 0xFFFF);
    // The font must leave the device context before it can be deleted below.
    SelectObject(dc, old);
    const int slant = height / 5, shift = 2, margin = 2;
    const int room = (box.right - box.left) - shift - slant - 2 * margin;
    if (extent <= room || room <= 0 || tm.tmAveCharWidth <= 0) return font;
    DeleteObject(font);
    return MakeLogoFont(height, std::max(1, tm.tmAveCharWidth * room / extent));
}

}  // namespace

void DrawLogo(HWND window, uint16_t control) {
    HWND box = GetDlgItem(window, control);
    if (!box) return;
    HDC dc = GetDC(box);
    RECT r;
    GetClientRect(box, &r);
    // Inverting toggles the pixels: a second call without a repaint between them turns the
    // background back.
    InvertRect(dc, &r);
    HFONT font = LogoFont(dc, r);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, "OBW", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    r.right -= 2;
    r.bottom -= 2;
    SetTextColor(dc, RGB(255, 0, 0));
    DrawText(dc, "OBW", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(box, dc);
}

void DrawLogoIfTouched(HWND window, const RECT &update, uint16_t control) {
    RECT logo = ControlRectInClient(window, control), overlap;
    if (IntersectRect(&overlap, &logo, &update)) DrawLogo(window, control);
}

void DoubleAmpersands(std::string &text, size_t limit) {
    // A limit of 0 must stop here, because limit - 1 below would wrap round.
    if (text.find('&') == std::string::npos || limit == 0) return;
    // The doubled text is built in a block of twice the limit, as the shown texts are short.
    HGLOBAL block = GlobalAlloc(kGmemMoveable, uint32_t(2 * limit));
    if (!block) {
        errorbox::ShowCatalogueError(GetActiveWindow(), kCodeAmpersandAlloc, errorbox::kFailureCode, 1, 0);
        return;
    }
    char *out = static_cast<char *>(GlobalLock(block));
    if (!out) {
        GlobalFree(block);
        errorbox::ShowCatalogueError(GetActiveWindow(), kCodeAmpersandLock, errorbox::kFailureCode, 1, 0);
        return;
    }
    size_t n = 0;
    for (char c : text) {
        if (n + 1 >= 2 * limit) break;
        out[n++] = c;
        if (c == '&' && n + 1 < 2 * limit) out[n++] = '&';
    }
    // With limit 4, "a&b" becomes "a&&b" in the block and is cut to "a&&".
    if (n > limit - 1) n = limit - 1;
    text.assign(out, n);
    GlobalUnlock(block);
    GlobalFree(block);
}

std::string SingleAmpersands(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Pairs are taken from the left, so "&&&" becomes "&&".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

// Trailing zero bytes go as well as blanks, leading blanks stay, and the field needs no
// terminator.
std::string TrimmedField(const char *field, size_t width) {
    size_t n = width;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    return std::string(field, n);
}

// Positions are appended without clearing the vector, and those found before a failure stay in it.
bool SelectedItems(HWND dialog, uint16_t list, size_t count, std::vector<size_t> *items) {
    for (size_t i = 0; i < count; ++i) {
        LRESULT selected = SendDlgItemMessage(dialog, list, LB_GETSEL, WPARAM(i), 0);
        if (selected < 0) return false;
        if (selected > 0) items->push_back(i);
    }
    return true;
}

}  // namespace catalogue
