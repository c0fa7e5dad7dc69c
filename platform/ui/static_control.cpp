// Static controls: texts (left, centred, right), rectangles and frames.
#include "platform/ui/gdi_internal.h"

namespace plat::ui {

// Answers the messages of static windows and paints them: the type bits of the style choose a
// filled rectangle, a frame, nothing at all (SS_ICON) or, for the remaining types, text on the
// face colour. The handle is looked up first, and an unknown one gets 0. WM_SETTEXT hands the text
// to DefWindowProc and then only marks a visible window for repainting, so the drawing itself
// stays in WM_PAINT.
LRESULT StaticProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w) return 0;
    uint32_t type = w->style & SS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        switch (type) {
        case SS_BLACKRECT: FillSolid(dc, r, RGB(0, 0, 0)); break;
        case SS_GRAYRECT: FillSolid(dc, r, kShadowColour); break;
        case SS_WHITERECT: FillSolid(dc, r, RGB(255, 255, 255)); break;
        case SS_BLACKFRAME: FrameRect(dc, &r, GetStockObject(BLACK_BRUSH)); break;
        case SS_GRAYFRAME: FrameRect(dc, &r, GetStockObject(GRAY_BRUSH)); break;
        case SS_WHITEFRAME: FrameRect(dc, &r, GetStockObject(WHITE_BRUSH)); break;
        case SS_ICON: break;
        default: {
            FillSolid(dc, r, kFaceColour);
            // SS_LEFT lands in the last branch, so it wraps as centred and right-aligned texts do.
            uint16_t format = type == SS_CENTER ? (DT_CENTER | DT_WORDBREAK)
                              : type == SS_RIGHT ? (DT_RIGHT | DT_WORDBREAK)
                              : (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) ? (DT_LEFT | DT_SINGLELINE)
                                                                                  : (DT_LEFT | DT_WORDBREAK);
            if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
            format |= DT_EXPANDTABS;
            COLORREF colour = !(w->style & WS_DISABLED) ? kTextColour : kGrayTextColour;
            DrawControlText(dc, window, w->text, r, format, colour);
        }
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SETTEXT:
        DefWindowProc(window, message, wParam, lParam);
        // Looked up again instead of reusing w, since the earlier pointer is good only while the
        // window is still in the list.
        if ((w = Find(window)) && EffectivelyVisible(*w)) InvalidateRect(window, nullptr, true);
        return 1;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui
