// Where the parts of a window lie on the screen and what of it can be seen.
#include <algorithm>

#include "platform/ui/ui_internal.h"

namespace plat::ui {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain non-zero
// test would give a merely bordered window a caption.
bool HasCaption(const Window &window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

int FrameWidth(const Window &window) {
    // A dialog frame: WS_DLGFRAME without WS_BORDER, or a dialog's DS_MODALFRAME (the bit means
    // other things in other classes).
    bool dialogFrame = (window.style & WS_CAPTION) == WS_DLGFRAME || (window.dialog && (window.style & DS_MODALFRAME));
    // Tested before the thin border, because a dialog frame can also carry the bits that the next
    // line looks for. A child never gets the wide frame.
    if (!(window.style & WS_CHILD) && dialogFrame) return 4;
    if (window.style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

RECT CaptionRectOnScreen(const Window &window) {
    // ClientRectOnScreen makes the same exception for children, so a child with caption bits
    // neither draws a caption nor loses room to one.
    if (!HasCaption(window) || (window.style & WS_CHILD)) return {};
    int f = FrameWidth(window);
    return {static_cast<int16_t>(window.rect.left + f), static_cast<int16_t>(window.rect.top + f),
            static_cast<int16_t>(window.rect.right - f),
            static_cast<int16_t>(window.rect.top + f + kCaptionHeight)};
}

RECT MenuBarRectOnScreen(const Window &window) {
    if (!window.menu || (window.style & WS_CHILD)) return {};
    int f = FrameWidth(window);
    int top = window.rect.top + f + (HasCaption(window) ? kCaptionHeight : 0);
    return {static_cast<int16_t>(window.rect.left + f), static_cast<int16_t>(top),
            static_cast<int16_t>(window.rect.right - f), static_cast<int16_t>(top + kMenuBarHeight)};
}

RECT ClientRectOnScreen(const Window &window) {
    int f = FrameWidth(window);
    RECT r = window.rect;
    r.left = static_cast<int16_t>(r.left + f);
    // Keeps the width from going negative: with a frame of 4, a window from 10 to 11 gets left 14
    // and right max(14, 7) = 14.
    r.right = static_cast<int16_t>(std::max<int>(r.left, r.right - f));
    int top = r.top + f;
    if (!(window.style & WS_CHILD)) {
        if (HasCaption(window)) top += kCaptionHeight;
        if (window.menu) top += kMenuBarHeight;
    }
    r.top = static_cast<int16_t>(top);
    // Measured against the top below caption and menu bar, so a window too short for them gets a
    // client area of height zero.
    r.bottom = static_cast<int16_t>(std::max<int>(top, r.bottom - f));
    return r;
}

// Climbs from child to parent until a window that is no child is reached. One hidden link, or a
// parent that no longer exists, makes the answer false.
bool EffectivelyVisible(const Window &window) {
    const Window *w = &window;
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!(w->style & WS_CHILD)) return true;
        w = Find(w->parent);
    }
    return false;
}

bool EffectivelyEnabled(const Window &window) {
    const Window *w = &window;
    while (w) {
        if (w->style & WS_DISABLED) return false;
        if (!(w->style & WS_CHILD)) return true;
        w = Find(w->parent);
    }
    return false;
}

namespace {

cairo_rectangle_int_t ToCairo(const RECT &r) {
    // Cairo wants a width and height where RECT holds edges; an inverted rectangle becomes an
    // empty one.
    return {r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)};
}

// The region returned is new and the caller must destroy it; a hidden window yields an empty
// region, not null.
cairo_region_t *Visible(const Window &window, RECT start) {
    cairo_rectangle_int_t first = ToCairo(start);
    cairo_region_t *region = cairo_region_create_rectangle(&first);
    if (!EffectivelyVisible(window)) {
        cairo_region_destroy(region);
        return cairo_region_create();
    }
    const Window *w = &window;
    // Each ancestor's client area cuts the region, up to and including the top-level window.
    while ((w->style & WS_CHILD) && w->parent) {
        w = Find(w->parent);
        if (!w) break;
        cairo_rectangle_int_t clip = ToCairo(ClientRectOnScreen(*w));
        cairo_region_intersect_rectangle(region, &clip);
    }
    cairo_rectangle_int_t screen{0, 0, ScreenWidth(), ScreenHeight()};
    cairo_region_intersect_rectangle(region, &screen);
    if (window.handle == Desktop().handle) {
        for (HWND top : TopLevels()) {
            Window *t = Find(top);
            if (t && (t->style & WS_VISIBLE)) {
                cairo_rectangle_int_t cover = ToCairo(t->rect);
                cairo_region_subtract_rectangle(region, &cover);
            }
        }
        return region;
    }
    HWND root = RootOf(window.handle);
    for (HWND top : TopLevels()) {
        // TopLevels runs from front to back, so only windows ahead of the root can cover it: with
        // A, B, C in the list, a window inside B loses only A's rectangle.
        if (top == root) break;
        Window *t = Find(top);
        if (t && (t->style & WS_VISIBLE)) {
            cairo_rectangle_int_t cover = ToCairo(t->rect);
            cairo_region_subtract_rectangle(region, &cover);
        }
    }
    return region;
}

}  // namespace

cairo_region_t *VisibleClientRegion(const Window &window) {
    return Visible(window, ClientRectOnScreen(window));
}
cairo_region_t *VisibleWindowRegion(const Window &window) { return Visible(window, window.rect); }

}  // namespace plat::ui
