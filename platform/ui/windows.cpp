// Creating, showing, enabling, naming, placing and destroying windows.
#include <algorithm>
#include <cstring>

#include "platform/ui/ui_internal.h"

namespace plat {
using namespace ui;

namespace {

// Limits rather than wraps: 40000 becomes 32767, where a bare cast would give -25536 and throw the
// edge to the other side.
int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The size includes the ending NUL: "Hello" into 4 bytes gives "Hel", a NUL and a count of 3. With
// no room at all the buffer is left alone.
void CopyText(const std::string &text, char *buffer, int size, int *copied) {
    *copied = 0;
    if (!buffer || size <= 0) return;
    int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    *copied = n;
}

// Every window stores its rectangle in screen coordinates, so moving one means shifting all its
// descendants by the same distance.
void MoveTree(Window &w, int dx, int dy) {
    OffsetRect(&w.rect, dx, dy);
    for (HWND c : w.children)
        if (Window *child = Find(c)) MoveTree(*child, dx, dy);
}

void TranscriptShown(const Window &w) {
    bool messageBox = w.dialog && w.dialog->templateName == "#messagebox";  // told by MessageBox
    if (IsTopLevel(w) && w.className != kMenuPopupClass && !messageBox)
        Transcript("window \"" + w.text + "\" shown");
}

}  // namespace

HWND CreateWindow(const char *className, const char *text, uint32_t style, int x, int y,
                  int width, int height, HWND parent, uint16_t menuOrId, HINSTANCE instance,
                  LPARAM createParam) {
    RegisterBuiltInClasses();
    // All the checks come before anything is stored, so a refused call leaves no trace in the
    // window list.
    const WNDCLASS *cls = FindClass(className ? className : "");
    if (!cls) return 0;
    Window *parentWindow = parent ? Find(parent) : nullptr;
    if (parent && !parentWindow) return 0;
    if ((style & WS_CHILD) && !parentWindow) return 0;

    auto owned = std::make_unique<Window>();
    Window &w = *owned;
    w.handle = NewWindowHandle();
    w.className = cls->className;
    w.procedure = cls->windowProc;
    w.background = cls->background;
    w.text = text ? text : "";
    w.style = style;
    w.instance = instance;
    w.update = cairo_region_create();
    if (style & WS_CHILD) {
        w.parent = parent;
        w.id = menuOrId;
        // A child's position is given relative to its parent's client area but stored on the
        // screen: x = 10 in a parent whose client area starts at 101 becomes 111.
        RECT client = ClientRectOnScreen(*parentWindow);
        x += client.left;
        y += client.top;
    } else {
        // A top-level window's "parent" is its owner, and the owner is always top-level.
        w.owner = parent ? RootOf(parent) : 0;
        w.menu = menuOrId;
        w.ownsMenu = menuOrId != 0;  // a window's menu goes with it
    }
    w.rect = {Clamp16(x), Clamp16(y), Clamp16(x + width), Clamp16(y + height)};
    HWND handle = w.handle;
    // The window must be listed, and hooked to its parent, before WM_CREATE, because the handler
    // may already use the handle or create children of its own.
    AddWindow(std::move(owned));
    // New children go to the end of the list, and hit testing takes the first match, so of two
    // overlapping siblings the older one gets the point.
    if (style & WS_CHILD) parentWindow->children.push_back(handle);

    CREATESTRUCT cs{createParam,          instance,
                    menuOrId,             parent,
                    static_cast<int16_t>(height), static_cast<int16_t>(width),
                    static_cast<int16_t>(y), static_cast<int16_t>(x),
                    style,                text,
                    className};
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // The handler of WM_CREATE may have destroyed the window, so the reference from above can't be
    // used any more and the handle is looked up again.
    if (Window *created = Find(handle); created && (created->style & WS_VISIBLE)) {
        InvalidateWhole(handle);
        TranscriptShown(*created);
        // A popup menu is shown without taking activation from the window it belongs to.
        if (IsTopLevel(*created) && created->className != kMenuPopupClass) SetActiveWindow(handle);
    }
    return handle;
}

bool IsWindow(HWND window) { return window && window != Desktop().handle && Find(window); }

bool DestroyWindow(HWND window) {
    Window *w = Find(window);
    // The destroying mark makes a second call for the same window, say from its own WM_DESTROY
    // handler, return false instead of starting over.
    if (!w || window == Desktop().handle || w->destroying) return false;
    w->destroying = true;
    // Visibility and place are noted now, since neither can be asked once the window is gone.
    bool wasVisible = EffectivelyVisible(*w);
    RECT area = w->rect;
    // Owned windows go first, then the children, deepest last.
    for (HWND other : AllWindows()) {
        // The handles come from a copied list, and destroying one window may take others with it,
        // so each is checked before use.
        Window *o = Find(other);
        if (o && o->owner == window && !o->destroying) DestroyWindow(other);
    }
    SendMessage(window, WM_DESTROY, 0, 0);
    // Handlers run inside every SendMessage and may remove windows, so w is fetched afresh after
    // each step; if the window has gone, the work is done.
    if (!(w = Find(window))) return true;
    // Copied because each child erases itself from the parent's list while it is destroyed, which
    // would upset a loop over the list itself.
    std::vector<HWND> children = w->children;
    for (HWND c : children) DestroyWindow(c);
    if (!(w = Find(window))) return true;
    SendMessage(window, WM_NCDESTROY, 0, 0);
    if (!(w = Find(window))) return true;
    if (Window *p = Find(w->parent); p && (w->style & WS_CHILD)) std::erase(p->children, window);
    ForgetWindowFocus(window);
    DropMessagesFor(window);
    ReleaseMenusOf(*w);
    // Menus are released and this is read before RemoveWindow, which frees what w points to; from
    // there on only the saved values may be used.
    bool top = IsTopLevel(*w);
    RemoveWindow(window);
    if (wasVisible) InvalidateScreenArea(area);
    if (top) ActivateAfterClose(window);
    return true;
}

// Returns whether the window was visible before, judged by its own style bit and not by its
// ancestors.
bool ShowWindow(HWND window, int command) {
    Window *w = Find(window);
    if (!w) return false;
    bool was = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (was == show) return was;
    // Sent before the style bit changes, so a handler that asks still finds the old state.
    SendMessage(window, WM_SHOWWINDOW, show, 0);
    if (!(w = Find(window))) return was;
    if (show) {
        w->style |= WS_VISIBLE;
        InvalidateWhole(window);
        TranscriptShown(*w);
        if (IsTopLevel(*w) && command != SW_SHOWNA) SetActiveWindow(window);
    } else {
        // Must be read before the bit is cleared. A child of a hidden parent was not on the
        // screen, so hiding it uncovers nothing.
        bool visibleBefore = EffectivelyVisible(*w);
        w->style &= ~WS_VISIBLE;
        if (visibleBefore) InvalidateScreenArea(w->rect);
        // The focus may not stay inside a hidden window: a child hands it to its parent, a
        // top-level window gives it up altogether.
        if (HWND focus = GetFocus(); focus && (focus == window || IsChild(window, focus)))
            SetFocus(w->parent && (w->style & WS_CHILD) ? w->parent : 0);
        if (IsTopLevel(*w) && GetActiveWindow() == window) ActivateAfterClose(window);
    }
    return was;
}

bool IsWindowVisible(HWND window) {
    Window *w = Find(window);
    return w && EffectivelyVisible(*w);
}

bool EnableWindow(HWND window, bool enable) {
    Window *w = Find(window);
    if (!w) return false;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing is sent or redrawn if the state stays the same: enabling an enabled window compares
    // false with !true and returns false.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (HWND focus = GetFocus(); focus == window) SetFocus(0);
    }
    SendMessage(window, WM_ENABLE, enable, 0);
    InvalidateWhole(window);
    return wasDisabled;
}

bool IsWindowEnabled(HWND window) {
    Window *w = Find(window);
    // Looks at the window's own bit only; EffectivelyEnabled also takes the ancestors into
    // account.
    return w && !(w->style & WS_DISABLED);
}

HWND GetParent(HWND window) {
    Window *w = Find(window);
    if (!w) return 0;
    // For a top-level window the answer is its owner, which may be 0.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetOwner(HWND window) {
    Window *w = Find(window);
    return w ? w->owner : 0;
}

HWND GetDesktopWindow() { return Desktop().handle; }

HWND GetWindow(HWND window, int relation) {
    Window *w = Find(window);
    if (!w) return 0;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    std::vector<HWND> siblings;
    if (w->style & WS_CHILD) {
        if (Window *p = Find(w->parent)) siblings = p->children;
    } else {
        siblings = TopLevels();
    }
    if (siblings.empty()) return 0;
    // The search can fail, as for the desktop, which is not among the top-level windows; next and
    // previous then answer 0. Among A, B, C the next after B is C, and after C there is none.
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDNEXT: return (at == siblings.end() || at + 1 == siblings.end()) ? 0 : *(at + 1);
    case GW_HWNDPREV: return (at == siblings.end() || at == siblings.begin()) ? 0 : *(at - 1);
    default: return 0;
    }
}

// Counts descendants at any depth, but not the window itself. The climb stops at a top-level
// window, so an owned window is not a child of its owner.
bool IsChild(HWND parent, HWND window) {
    Window *w = Find(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return true;
        w = Find(w->parent);
    }
    return false;
}

// Text goes through messages rather than straight to the field, so that a window procedure can
// handle it in its own way.
bool SetWindowText(HWND window, const char *text) {
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND window, char *buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ends the buffer first, so a procedure that ignores WM_GETTEXT leaves an empty string behind.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

std::string WindowText(HWND window) {
    int n = GetWindowTextLength(window);
    // The length leaves out the NUL, so one more byte is needed; the string is then cut to what
    // was really copied, which may be less than announced.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowText(window, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

int GetClassName(HWND window, char *buffer, int size) {
    Window *w = Find(window);
    int copied = 0;
    if (w) CopyText(w->className, buffer, size, &copied);
    return copied;
}

void GetWindowRect(HWND window, RECT *rect) {
    Window *w = Find(window);
    *rect = w ? w->rect : RECT{};
}

void GetClientRect(HWND window, RECT *rect) {
    Window *w = Find(window);
    if (!w) {
        *rect = {};
        return;
    }
    RECT c = ClientRectOnScreen(*w);
    // Client coordinates start at the client area's own corner, so right and bottom are simply its
    // width and height.
    SetRect(rect, 0, 0, c.right - c.left, c.bottom - c.top);
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    Window *w = Find(window);
    if (!w || window == Desktop().handle) return false;
    RECT old = w->rect;
    if (w->style & WS_CHILD) {
        if (Window *p = Find(w->parent)) {
            RECT client = ClientRectOnScreen(*p);
            x += client.left;
            y += client.top;
        }
    }
    // The whole tree is shifted first and the size set afterwards from the new corner. A window
    // from 10 to 110 moved to 30 with width 50 first becomes 30 to 130, then 30 to 80. Children
    // hang on the upper left corner, so the new size does not move them.
    MoveTree(*w, x - w->rect.left, y - w->rect.top);
    w->rect.right = Clamp16(w->rect.left + width);
    w->rect.bottom = Clamp16(w->rect.top + height);
    // What lay under the old place is drawn again whether or not the window repaints itself.
    (void)repaint;
    // Both places need drawing: the old one for what the window uncovered, the new one for the
    // window itself.
    InvalidateScreenArea(old);
    InvalidateWhole(window);
    RECT client;
    GetClientRect(window, &client);
    // The casts keep the low 16 bits, so a negative coordinate travels as its two's complement: -5
    // is sent as 65531.
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)));
    SendMessage(window, WM_SIZE, 0, MAKELPARAM(static_cast<uint16_t>(client.right),
                                                 static_cast<uint16_t>(client.bottom)));
    return true;
}

void ClientToScreen(HWND window, POINT *point) {
    Window *w = Find(window);
    if (!w) return;
    RECT c = ClientRectOnScreen(*w);
    point->x = static_cast<int16_t>(point->x + c.left);
    point->y = static_cast<int16_t>(point->y + c.top);
}

void ScreenToClient(HWND window, POINT *point) {
    Window *w = Find(window);
    if (!w) return;
    RECT c = ClientRectOnScreen(*w);
    point->x = static_cast<int16_t>(point->x - c.left);
    point->y = static_cast<int16_t>(point->y - c.top);
}

namespace {

// The caller has already checked that the point lies in the window. A point on the frame, caption
// or menu bar, or one that no child takes, belongs to the window itself.
HWND DeepestAt(HWND window, POINT screen) {
    Window *w = Find(window);
    if (!w) return 0;
    RECT client = ClientRectOnScreen(*w);
    if (PtInRect(&client, screen)) {
        for (HWND c : w->children) {
            Window *child = Find(c);
            if (child && (child->style & WS_VISIBLE) && PtInRect(&child->rect, screen)) {
                // Static controls and group boxes let the mouse through to what lies under them
                // (in a dialog: the dialog itself), as they did on the original system.
                if (ClassOf(c) == "STATIC" || (ClassOf(c) == "BUTTON" && ButtonType(c) == BS_GROUPBOX)) continue;
                // The first child that takes the point decides; the siblings after it are not
                // tried, even if the search ends at that child itself.
                return DeepestAt(c, screen);
            }
        }
    }
    return window;
}

}  // namespace

HWND WindowFromPoint(POINT screenPoint) {
    // The list runs from front to back, so the first visible window under the point is the one the
    // user sees there.
    for (HWND top : TopLevels()) {
        Window *t = Find(top);
        if (t && (t->style & WS_VISIBLE) && PtInRect(&t->rect, screenPoint))
            return DeepestAt(top, screenPoint);
    }
    return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window *p = Find(parent);
    if (!p) return 0;
    RECT client;
    GetClientRect(parent, &client);
    // Outside the client area the answer is 0, while a point inside it that hits no child gives
    // the parent.
    if (!PtInRect(&client, clientPoint)) return 0;
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    for (HWND c : p->children) {
        Window *child = Find(c);
        // Only direct children are looked at, and static controls and group boxes count too,
        // unlike in WindowFromPoint.
        if (child && (child->style & WS_VISIBLE) && PtInRect(&child->rect, screen)) return c;
    }
    return parent;
}

LPARAM GetWindowLong(HWND window, int index) {
    Window *w = Find(window);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LPARAM>(w->procedure);
    case GWW_HINSTANCE: return w->instance;
    case GWW_ID: return w->id;
    case GWL_STYLE: return static_cast<LPARAM>(w->style);
    case GWL_USERDATA: return w->userData;
    default:
        // A dialog has four extra values at byte offsets 0, 8, 16 and 24: offset 16 is words[2],
        // while 12 or 32 is refused and gives 0.
        if (w->dialog && index >= 0 && index < 32 && index % 8 == 0) return w->dialog->words[index / 8];
        return 0;
    }
}

LPARAM SetWindowLong(HWND window, int index, LPARAM value) {
    Window *w = Find(window);
    if (!w) return 0;
    // Read before the switch overwrites it. SubclassWindow relies on this to return the former
    // procedure, which its caller needs for CallWindowProc.
    LPARAM old = GetWindowLong(window, index);
    switch (index) {
    case GWL_WNDPROC: w->procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWW_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); break;
    case GWW_ID: w->id = static_cast<uint16_t>(value); break;
    case GWL_STYLE: w->style = static_cast<uint32_t>(value); InvalidateWhole(window); break;
    case GWL_USERDATA: w->userData = value; break;
    default:
        if (w->dialog && index >= 0 && index < 32 && index % 8 == 0) w->dialog->words[index / 8] = value;
        break;
    }
    return old;
}

WNDPROC SubclassWindow(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LPARAM>(procedure)));
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, uint16_t message, WPARAM wParam,
                       LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

uint16_t GetDlgCtrlID(HWND window) {
    Window *w = Find(window);
    return w ? w->id : 0;
}

LRESULT DefWindowProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w) return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The result says whether the background was filled: 0 for a window without a brush, 1
        // after filling.
        if (!w->background) return 0;
        RECT r;
        GetClientRect(window, &r);
        FillRect(static_cast<HDC>(wParam), &r, w->background);
        return 1;
    }
    case WM_SETTEXT: {
        // The text is copied into the window, so the sender may reuse its buffer at once.
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        // A top-level window shows its text in the caption, so only the frame is marked; other
        // windows may draw it in their client area.
        if (IsTopLevel(*w)) {
            w->frameDirty = true;
            MarkScreenChanged();
        } else {
            InvalidateRect(window, nullptr, true);
        }
        return 1;
    }
    case WM_GETTEXT: {
        int copied = 0;
        // wParam is the buffer size with room for the NUL, while the returned count leaves the NUL
        // out.
        CopyText(w->text, reinterpret_cast<char *>(lParam), wParam, &copied);
        return copied;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    // w is freed here, so nothing may use it afterwards.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        // Turning redraw off is only recorded; turning it on repaints the window to catch up with
        // changes made meanwhile.
        if (w->redraw) InvalidateRect(window, nullptr, true);
        return 0;
    case WM_SETFONT:
        w->font = static_cast<HFONT>(wParam);
        // The sender asks for a repaint through lParam; with 0 the new font shows at the next
        // painting.
        if (lParam) InvalidateRect(window, nullptr, true);
        return 0;
    case WM_GETFONT: return w->font;
    case WM_SYSCHAR: MenuBarMnemonic(window, static_cast<char>(wParam)); return 0;
    case WM_ACTIVATE:
        if (wParam && IsTopLevel(*w)) {
            HWND focus = GetFocus();
            // Focus that already lies inside the window is left where it is.
            if (!focus || RootOf(focus) != window) {
                // The remembered control may have been destroyed, and its handle may by now belong
                // to another window, so it must exist and still have this window as its root;
                // otherwise the window itself takes the focus.
                HWND target = (w->lastFocus && IsWindow(w->lastFocus) && RootOf(w->lastFocus) == window)
                                  ? w->lastFocus
                                  : window;
                SetFocus(target);
            }
        }
        return 0;
    default: return 0;
    }
}

}  // namespace plat
