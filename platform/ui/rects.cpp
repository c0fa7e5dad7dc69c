// Rectangle helpers.
#include <algorithm>

#include "platform/ui/user.h"

namespace plat {

// Computes with half-open rectangles: right and bottom lie just outside, so the width is right
// minus left. New edges are worked out in int and go through SetRect, which narrows each to 16
// bits.
void SetRect(RECT *rect, int left, int top, int right, int bottom) {
    *rect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
}
void SetRectEmpty(RECT *rect) { *rect = {}; }
bool IsRectEmpty(const RECT *rect) { return rect->right <= rect->left || rect->bottom <= rect->top; }
bool PtInRect(const RECT *rect, POINT point) {
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}
void OffsetRect(RECT *rect, int dx, int dy) {
    SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}
void InflateRect(RECT *rect, int dx, int dy) {
    SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
}
bool IntersectRect(RECT *result, const RECT *a, const RECT *b) {
    // Built in a local, so result may be the same rectangle as a or b, as SaveWindowPng passes it.
    RECT r;
    SetRect(&r, std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    // Rectangles that miss each other give crossed edges: 0..10 and 20..30 give left 20, right 10.
    // These become all zeros.
    if (IsRectEmpty(&r)) r = {};
    *result = r;
    return !IsRectEmpty(&r);
}
bool UnionRect(RECT *result, const RECT *a, const RECT *b) {
    // An empty operand is left out; otherwise a zeroed one would stretch the union to the origin.
    if (IsRectEmpty(a)) {
        *result = *b;
    } else if (IsRectEmpty(b)) {
        *result = *a;
    } else {
        SetRect(result, std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom));
    }
    return !IsRectEmpty(result);
}

}  // namespace plat
