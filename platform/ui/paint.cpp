// Update regions, painting order, BeginPaint and EndPaint, and the frames the platform draws.
//
// A window's update region is kept in client pixels. Invalidating part of a window invalidates
// the children that lie in it as well (a parent does not clip its children, so its painting may
// cover them). Children are painted before their parent: what a parent draws over a child in its
// WM_PAINT (pictures in a frame, a selection mark) stays on top. The background a parent erases
// spares its children, except group boxes, which are only frames.
#include <algorithm>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Collects what has to be redrawn and turns it into WM_ERASEBKGND and WM_PAINT messages.
// InvalidateOnScreen clips a screen rectangle to each window it reaches and adds it to the update
// regions. UpdateWindow and PaintEverything then paint a tree at once through PaintTree, while
// NextWindowToPaint gives out one window at a time. BeginPaint takes the region over and empties
// it, which is what stops a window from being asked again. This flag records that the screen has
// changed since TakeScreenChanged last read it.
bool screenChanged = true;

// A rectangle with its edges the wrong way round becomes empty instead of getting a negative size:
// left 10 and right 4 give width 0.
cairo_rectangle_int_t ToCairo(const RECT &r) {
    return {r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)};
}

bool IsTransparentChild(HWND child) {
    return ClassOf(child) == "BUTTON" && ButtonType(child) == BS_GROUPBOX;
}

// Adds a screen rectangle to the window's update region and to its children's.
void InvalidateOnScreen(Window &w, const RECT &screen, bool erase) {
    if (!EffectivelyVisible(w)) return;
    RECT client = ClientRectOnScreen(w);
    RECT part;
    // With redraw off, the window's own region stays as it is, but its frame and children are
    // still handled below.
    if (IntersectRect(&part, &client, &screen) && w.redraw) {
        OffsetRect(&part, -client.left, -client.top);
        cairo_rectangle_int_t r = ToCairo(part);
        cairo_region_union_rectangle(w.update, &r);
        w.erase = w.erase || erase;
        MarkScreenChanged();
    }
    RECT whole;
    // A top-level window has its frame marked by any overlap, even one inside the client area; a
    // child only if it has a frame.
    if (IntersectRect(&whole, &w.rect, &screen) && !(w.style & WS_CHILD)) w.frameDirty = true;
    if (w.style & WS_CHILD) {
        RECT frame;
        if (FrameWidth(w) && IntersectRect(&frame, &w.rect, &screen)) w.frameDirty = true;
    }
    for (HWND c : w.children) {
        Window *child = Find(c);
        RECT overlap;
        if (child && IntersectRect(&overlap, &child->rect, &screen))
            InvalidateOnScreen(*child, overlap, true);
    }
}

// The background of a window is erased before its children paint, so that a frame-only child
// (a group box) stays on top of it.
void EraseFirst(Window &w) {
    // The update region itself is left alone, so WM_PAINT still follows. Clearing the flag before
    // the message keeps BeginPaint from erasing again and lets the handler ask for a new erase.
    if (!w.erase || cairo_region_is_empty(w.update)) return;
    w.erase = false;
    RECT client = ClientRectOnScreen(w);
    cairo_region_t *region = cairo_region_copy(w.update);
    // Update regions are in client pixels, while the visible region and child rectangles are in
    // screen pixels, so the copy is moved before they are combined.
    cairo_region_translate(region, client.left, client.top);
    cairo_region_t *visible = VisibleClientRegion(w);
    cairo_region_intersect(region, visible);
    cairo_region_destroy(visible);
    for (HWND c : w.children) {
        Window *child = Find(c);
        if (child && (child->style & WS_VISIBLE) && !IsTransparentChild(c)) {
            cairo_rectangle_int_t cr = ToCairo(child->rect);
            cairo_region_subtract_rectangle(region, &cr);
        }
    }
    // The handle is copied because the message handler may destroy the window, after which `w`
    // must not be read.
    HWND handle = w.handle;
    HDC dc = MakeWindowDc(handle, region);
    SendMessage(handle, WM_ERASEBKGND, dc, 0);
    ReleaseDC(handle, dc);
}

// `guard` counts the WM_PAINT messages of the whole walk. At 100000 no more are sent, so windows
// that keep invalidating each other cannot hold the walk forever.
void PaintTree(HWND window, int *guard) {
    Window *w = Find(window);
    if (!w || !EffectivelyVisible(*w)) return;
    EraseFirst(*w);
    // Painting a child runs its handler, which may add or destroy windows, so the loop uses a copy
    // of the list and the window is looked up again afterwards.
    std::vector<HWND> children = w->children;
    for (HWND c : children) PaintTree(c, guard);
    if (!(w = Find(window))) return;
    if (w->frameDirty) PaintFrame(*w);
    if (!cairo_region_is_empty(w->update) && ++*guard < 100000) {
        SendMessage(window, WM_PAINT, 0, 0);
        // A handler that never called BeginPaint leaves the region filled; it is emptied here so
        // the window does not ask to be painted without end.
        if ((w = Find(window)) && !cairo_region_is_empty(w->update)) ValidateRect(window, nullptr);
    }
}

// Goes in the same order as PaintTree but stops at the first window with something to paint,
// children before parent. Pending erasing and frames are dealt with on the way, so a window that
// needs only its frame is never returned.
HWND FirstNeedingPaint(HWND window) {
    Window *w = Find(window);
    if (!w || !EffectivelyVisible(*w)) return 0;
    EraseFirst(*w);
    for (HWND c : w->children)
        if (HWND found = FirstNeedingPaint(c)) return found;
    if (w->frameDirty) PaintFrame(*w);
    return cairo_region_is_empty(w->update) ? 0 : window;
}

void FillScreenRect(cairo_t *cr, const RECT &r, COLORREF c) {
    SetSourceColour(cr, c);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

}  // namespace

void MarkScreenChanged() { screenChanged = true; }
// Reads and clears the flag in one step, so a change is reported once.
bool TakeScreenChanged() { return std::exchange(screenChanged, false); }

bool NeedsPaint(const Window &window) {
    return EffectivelyVisible(window) && (!cairo_region_is_empty(window.update) || window.frameDirty);
}

void InvalidateScreenArea(const RECT &screenRect) {
    // The desktop's rectangle is set afresh from the screen size, since the clipping that follows
    // depends on it.
    Desktop().rect = {0, 0, static_cast<int16_t>(ScreenWidth()), static_cast<int16_t>(ScreenHeight())};
    InvalidateOnScreen(Desktop(), screenRect, true);
    for (HWND top : TopLevels())
        if (Window *t = Find(top)) InvalidateOnScreen(*t, screenRect, true);
}

void InvalidateWhole(HWND window) {
    Window *w = Find(window);
    if (!w) return;
    // Set here as well because InvalidateOnScreen returns early for a window that is not visible,
    // and the frame must still be drawn once it is shown.
    w->frameDirty = true;
    InvalidateOnScreen(*w, w->rect, true);
    MarkScreenChanged();
}

HWND NextWindowToPaint(HWND within) {
    if (within) return FirstNeedingPaint(within);
    if (HWND d = FirstNeedingPaint(Desktop().handle)) return d;
    std::vector<HWND> tops = TopLevels();
    // The first window in the list is the topmost, so painting runs from the back and ends with
    // it.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (HWND found = FirstNeedingPaint(*it)) return found;
    return 0;
}

void PaintEverything() {
    int guard = 0;
    PaintTree(Desktop().handle, &guard);
    std::vector<HWND> tops = TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) PaintTree(*it, &guard);
}

void PaintFrame(Window &w) {
    // Cleared before the early returns; otherwise a window without a frame, caption or menu would
    // stay dirty and NeedsPaint would keep reporting it.
    w.frameDirty = false;
    if (w.handle == Desktop().handle) return;
    int f = FrameWidth(w);
    bool caption = HasCaption(w) && !(w.style & WS_CHILD);
    if (!f && !caption && !w.menu) return;
    cairo_surface_t *screen = ScreenSurface();
    cairo_t *cr = cairo_create(screen);
    cairo_region_t *visible = VisibleWindowRegion(w);
    cairo_rectangle_int_t client = ToCairo(ClientRectOnScreen(w));
    // The client area is cut out of the clip, so the fills below can cover the whole window
    // rectangle without touching its contents.
    cairo_region_subtract_rectangle(visible, &client);
    int n = cairo_region_num_rectangles(visible);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(visible, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_region_destroy(visible);
    RECT r = w.rect;
    FillScreenRect(cr, r, RGB(0, 0, 0));
    // A frame wider than one pixel keeps a black outer line and gets the face colour inside it.
    if (f > 1) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FillScreenRect(cr, inner, kFaceColour);
    }
    if (caption) {
        RECT cap = CaptionRectOnScreen(w);
        bool active = GetActiveWindow() == w.handle;
        FillScreenRect(cr, cap, active ? kActiveCaptionColour : kInactiveCaptionColour);
        FontData &font = FontOf(DialogFont());
        std::string utf8 = ToUtf8(w.text);
        cairo_text_extents_t ext;
        cairo_set_scaled_font(cr, font.scaled);
        cairo_text_extents(cr, utf8.c_str(), &ext);
        double x = cap.left + ((cap.right - cap.left) - ext.x_advance) / 2;
        double y = cap.top + ((cap.bottom - cap.top) - font.height) / 2 + font.ascent;
        SetSourceColour(cr, RGB(255, 255, 255));
        // The clip that holds the title inside the caption is undone by the restore; left in place
        // it would also hide the menu bar.
        cairo_save(cr);
        cairo_rectangle(cr, cap.left, cap.top, cap.right - cap.left, cap.bottom - cap.top);
        cairo_clip(cr);
        // A title too wide to centre starts at the left and loses its end. In a caption from 0 to
        // 100, a text 60 wide starts at 20, while one 140 wide would start at -20 and is put at 2.
        cairo_move_to(cr, std::max<double>(cap.left + 2, x), y);
        cairo_show_text(cr, utf8.c_str());
        cairo_restore(cr);
        if (w.style & WS_SYSMENU) {
            RECT box;
            SetRect(&box, cap.left + 2, cap.top + 2, cap.left + kCaptionHeight - 2, cap.bottom - 2);
            FillScreenRect(cr, box, kFaceColour);
            RECT bar;
            SetRect(&bar, box.left + 3, (box.top + box.bottom) / 2 - 1, box.right - 3,
                    (box.top + box.bottom) / 2 + 1);
            FillScreenRect(cr, bar, RGB(0, 0, 0));
        }
    }
    if (w.menu) PaintMenuBar(w, cr);
    cairo_destroy(cr);
    MarkScreenChanged();
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

// A null rectangle means the whole client area. A given one is in client pixels and is moved to
// the screen, where InvalidateOnScreen works.
void InvalidateRect(HWND window, const RECT *rect, bool erase) {
    Window *w = Find(window);
    if (!w) return;
    RECT client = ClientRectOnScreen(*w);
    RECT screen = client;
    if (rect) {
        screen = *rect;
        OffsetRect(&screen, client.left, client.top);
    }
    InvalidateOnScreen(*w, screen, erase);
}

void ValidateRect(HWND window, const RECT *rect) {
    Window *w = Find(window);
    if (!w) return;
    // Validating everything also drops the pending erase; validating a part leaves it.
    if (!rect) {
        cairo_region_destroy(w->update);
        w->update = cairo_region_create();
        w->erase = false;
        return;
    }
    cairo_rectangle_int_t r = ToCairo(*rect);
    cairo_region_subtract_rectangle(w->update, &r);
}

void UpdateWindow(HWND window) {
    int guard = 0;
    PaintTree(window, &guard);
}

bool GetUpdateRect(HWND window, RECT *rect, bool) {
    Window *w = Find(window);
    if (!w || cairo_region_is_empty(w->update)) {
        if (rect) *rect = {};
        return false;
    }
    // The extents are the smallest rectangle around the region, so they may include areas that
    // need no painting.
    cairo_rectangle_int_t r;
    cairo_region_get_extents(w->update, &r);
    if (rect) SetRect(rect, r.x, r.y, r.x + r.width, r.y + r.height);
    return true;
}

HDC BeginPaint(HWND window, PAINTSTRUCT *paint) {
    Window *w = Find(window);
    if (!w || !paint) return 0;
    // The frame is drawn first, while the window still has its update region for the client
    // painting that follows.
    if (w->frameDirty) PaintFrame(*w);
    RECT client = ClientRectOnScreen(*w);
    cairo_region_t *region = cairo_region_copy(w->update);
    cairo_region_translate(region, client.left, client.top);
    cairo_region_t *visible = VisibleClientRegion(*w);
    cairo_region_intersect(region, visible);
    cairo_region_destroy(visible);
    cairo_rectangle_int_t bounds;
    // Taken before the region is emptied. These bounds are in client pixels and are not reduced by
    // other windows lying on top, unlike the region the drawing is clipped to.
    cairo_region_get_extents(w->update, &bounds);
    bool erase = w->erase;
    // Emptied before any message is sent, so what the erase handler or the painting code
    // invalidates from here on is kept for the next round.
    cairo_region_destroy(w->update);
    w->update = cairo_region_create();
    w->erase = false;
    *paint = PAINTSTRUCT{};
    SetRect(&paint->paint, bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height);
    if (erase) {
        cairo_region_t *eraseRegion = cairo_region_copy(region);
        for (HWND c : w->children) {
            Window *child = Find(c);
            if (child && (child->style & WS_VISIBLE) && !IsTransparentChild(c)) {
                cairo_rectangle_int_t cr = ToCairo(child->rect);
                cairo_region_subtract_rectangle(eraseRegion, &cr);
            }
        }
        HDC eraseDc = MakeWindowDc(window, eraseRegion);
        // True when the handler returned 0, which tells the painting code that the background is
        // still to be filled.
        paint->erase = SendMessage(window, WM_ERASEBKGND, eraseDc, 0) == 0;
        ReleaseDC(window, eraseDc);
    }
    paint->hdc = MakeWindowDc(window, region);
    return paint->hdc;
}

// Just releases the device context; the update region was already taken in BeginPaint.
void EndPaint(HWND window, const PAINTSTRUCT *paint) {
    if (paint) ReleaseDC(window, paint->hdc);
}

}  // namespace plat
