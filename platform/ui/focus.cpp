// The focus, the active window, the mouse capture and the key state.
#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {

// Tracks which window has the focus, is active and has the mouse capture, and sends the messages
// that go with moving the first two. SetFocus activates the window's top-level window before it
// moves the focus. The new handle is stored before messages go out, and their handlers may change
// it again or destroy windows, hence the repeated checks.
HWND focus = 0;
HWND active = 0;
HWND capture = 0;

}  // namespace

// Clears the handle wherever it is kept here, without sending messages.
void ForgetWindowFocus(HWND window) {
    if (focus == window) focus = 0;
    if (capture == window) capture = 0;
    if (active == window) active = 0;
    for (HWND top : TopLevels())
        if (Window *t = Find(top); t && t->lastFocus == window) t->lastFocus = 0;
}

void ActivateAfterClose(HWND closing) {
    if (active && active != closing && IsWindow(active)) return;
    // Otherwise SetActiveWindow could take the closing window for the old one and send it
    // WM_ACTIVATE.
    active = 0;
    // The owner comes back first, else the topmost window that can take it.
    HWND next = 0;
    for (HWND top : TopLevels()) {
        Window *t = Find(top);
        if (t && top != closing && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) &&
            t->className != kMenuPopupClass) {
            next = top;
            break;
        }
    }
    if (next) SetActiveWindow(next);
    else if (focus && !IsWindow(focus)) focus = 0;
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

HWND SetFocus(HWND window) {
    HWND previous = focus;
    if (window && !IsWindow(window)) return previous;
    if (window == previous) return previous;
    if (window) {
        HWND root = RootOf(window);
        if (root != active && root) SetActiveWindow(root);
        if (Window *r = Find(root)) r->lastFocus = window;
    }
    // Activating the window's dialog may have moved the focus already.
    HWND old = focus;
    if (window == old) return previous;
    focus = window;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, window, 0);
    // A WM_KILLFOCUS handler may have moved the focus on; this window must then not be told that
    // it has it.
    if (focus == window && window && IsWindow(window)) SendMessage(window, WM_SETFOCUS, old, 0);
    return previous;
}

HWND GetFocus() { return focus; }
HWND GetActiveWindow() { return active; }

HWND SetActiveWindow(HWND window) {
    HWND old = active;
    Window *w = Find(window);
    if (!w || !IsTopLevel(*w) || window == old) return old;
    active = window;
    if (Window *o = Find(old)) {
        o->frameDirty = true;
        SendMessage(old, WM_ACTIVATE, 0, window);
    }
    BringToFront(window);
    // The handlers run so far may have destroyed the window.
    if ((w = Find(window))) {
        w->frameDirty = true;
        MarkScreenChanged();
        SendMessage(window, WM_ACTIVATE, 1, old);
    }
    return old;
}

HWND SetCapture(HWND window) {
    HWND old = capture;
    capture = window;
    return old;
}
void ReleaseCapture() { capture = 0; }
HWND GetCapture() { return capture; }

int16_t GetKeyState(int virtualKey) {
    // The high bit makes the result negative while the key is down, which is how EditProc tests
    // Shift. Keys other than these three give 0.
    uint8_t bit = virtualKey == VK_SHIFT ? kShift : virtualKey == VK_CONTROL ? kControl
                  : virtualKey == VK_MENU ? kAlt : 0;
    return (keyState & bit) ? static_cast<int16_t>(0x8000) : 0;
}

}  // namespace plat
