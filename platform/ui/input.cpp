// Input as the user gives it: keys to the focused window, clicks to the window under the mouse.
#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {

HWND KeyTarget() {
    HWND focus = GetFocus();
    if (focus && IsWindow(focus)) return focus;
    return GetActiveWindow();
}

// The window a mouse message at this point goes to, and the point in its client pixels; 0 when
// it goes nowhere (off every window, or at a disabled window).
HWND MouseTarget(POINT screen, LPARAM *clientPoint, bool *inClient) {
    HWND target = GetCapture();
    if (!target) target = WindowFromPoint(screen);
    *inClient = false;
    Window *w = Find(target);
    if (!w) return 0;
    RECT client = ClientRectOnScreen(*w);
    *inClient = GetCapture() == target || PtInRect(&client, screen);
    POINT p = screen;
    ScreenToClient(target, &p);
    *clientPoint = MAKELPARAM(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y));
    return target;
}

}  // namespace

// The second press of a double click: WM_LBUTTONDBLCLK in place of a button down.
void InjectSecondDown(POINT screen) {
    LPARAM at = 0;
    bool inClient = false;
    HWND target = MouseTarget(screen, &at, &inClient);
    if (!target || !inClient || !EffectivelyEnabled(*Find(target))) return;
    PostMessage(target, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

void InjectKey(uint16_t virtualKey, uint8_t modifiers) {
    HWND target = KeyTarget();
    if (!target) return;
    bool alt = modifiers & kAlt;
    uint8_t saved = keyState;
    keyState = modifiers;
    PostKeyboardInput(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1);
    PostKeyboardInput(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    keyState = saved;
}

void InjectChar(char character) {
    HWND target = KeyTarget();
    if (!target) return;
    unsigned char c = static_cast<unsigned char>(character);
    uint16_t key = 0;
    uint8_t mods = 0;
    if (c >= 'a' && c <= 'z') key = static_cast<uint16_t>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') { key = c; mods = kShift; }
    else if (c >= '0' && c <= '9') key = c;
    else if (c == ' ') key = VK_SPACE;
    uint8_t saved = keyState;
    keyState = mods;
    if (key) {
        // The key itself; the loop's TranslateMessage makes the character of it.
        PostKeyboardInput(target, WM_KEYDOWN, key, 1);
        PostKeyboardInput(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    } else {
        // A character without a key of its own here comes as the character alone.
        PostKeyboardInput(target, WM_CHAR, c, 1);
    }
    keyState = saved;
}

void InjectMouseDown(POINT screenPoint) {
    LPARAM at = 0;
    bool inClient = false;
    HWND target = MouseTarget(screenPoint, &at, &inClient);
    if (!target) return;
    Window *w = Find(target);
    if (!EffectivelyEnabled(*w)) {
        // A click on a window a modal dialog has disabled goes nowhere, as with the real mouse.
        return;
    }
    HWND root = RootOf(target);
    if (root != GetActiveWindow()) SetActiveWindow(root);
    if (!inClient) {
        MenuBarClick(target, screenPoint);
        return;
    }
    PostMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
}

void InjectMouseMove(POINT screenPoint) {
    LPARAM at = 0;
    bool inClient = false;
    HWND target = MouseTarget(screenPoint, &at, &inClient);
    if (target && inClient && EffectivelyEnabled(*Find(target)))
        PostMessage(target, WM_MOUSEMOVE, GetCapture() ? MK_LBUTTON : 0, at);
}

void InjectMouseUp(POINT screenPoint) {
    LPARAM at = 0;
    bool inClient = false;
    HWND target = MouseTarget(screenPoint, &at, &inClient);
    if (target && inClient && EffectivelyEnabled(*Find(target))) PostMessage(target, WM_LBUTTONUP, 0, at);
}

void InjectClick(POINT screenPoint, bool doubleClick) {
    InjectMouseDown(screenPoint);
    InjectMouseUp(screenPoint);
    if (!doubleClick) return;
    ui::InjectSecondDown(screenPoint);
    InjectMouseUp(screenPoint);
}

}  // namespace plat
