// Device contexts: for windows and memory bitmaps; mapping, colours, rectangles and pixels.
#include <algorithm>
#include <cmath>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {

// Draws through handles to DeviceContext records, whose target is the screen surface, a memory
// bitmap or a printer's page. A logical point minus the window origin plus the viewport origin is
// a device point; adding the dc's own origin gives the place on the surface. Fills, frames and
// lines are reduced to device rectangles, written by ForEachPixel or, on a page, filled as cairo
// paths. SelectObject, SaveDC and RestoreDC also adjust the count of selections in each object
// they touch, so changes to the state must go through them.
cairo_surface_t *TargetOf(DeviceContext &dc) {
    if (dc.printer) return PrinterSurface(dc);
    if (!dc.memory) return ScreenSurface();
    GdiObject *b = FindObject(dc.state.bitmap);
    return b ? b->surface : nullptr;
}

// Takes over clip: it is stored in the new dc, or destroyed at once if the window is unknown. A
// null clip means the visible part of the client area.
HDC MakeWindowDc(HWND window, cairo_region_t *clip) {
    Window *w = Find(window);
    if (!w) {
        if (clip) cairo_region_destroy(clip);
        return 0;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->window = window;
    RECT client = ClientRectOnScreen(*w);
    dc->originX = client.left;
    dc->originY = client.top;
    dc->clip = clip ? clip : VisibleClientRegion(*w);
    if (w->font) dc->state.font = w->font;
    // Text drawn opaque in a dialog gets the dialog's own background, so that blanks wipe a line.
    if (w->dialog) dc->state.background = kFaceColour;
    return AddDc(std::move(dc));
}

// With windowOrg.x 10, viewportOrg.x 3 and originX 100, logical 25 lands on surface column 118.
int SurfaceX(const DeviceContext &dc, int x) {
    return x - dc.state.windowOrg.x + dc.state.viewportOrg.x + dc.originX;
}
int SurfaceY(const DeviceContext &dc, int y) {
    return y - dc.state.windowOrg.y + dc.state.viewportOrg.y + dc.originY;
}

// A non-null result must go to EndDraw, which frees it. Callers then draw in logical coordinates.
cairo_t *BeginDraw(DeviceContext &dc) {
    cairo_surface_t *s = TargetOf(dc);
    if (!s) return nullptr;
    cairo_t *cr = cairo_create(s);
    // The region is in surface coordinates, so it must be applied before the translation below. An
    // empty region adds no rectangles, and clipping to that empty path hides all drawing, whereas
    // a null region means no clip.
    if (dc.clip) {
        int n = cairo_region_num_rectangles(dc.clip);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(dc.clip, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr);
    }
    cairo_translate(cr, dc.originX + dc.state.viewportOrg.x - dc.state.windowOrg.x,
                    dc.originY + dc.state.viewportOrg.y - dc.state.windowOrg.y);
    return cr;
}

void EndDraw(DeviceContext &dc, cairo_t *cr) {
    if (!cr) return;
    cairo_destroy(cr);
    if (!dc.memory) MarkScreenChanged();
}

void SetSourceColour(cairo_t *cr, COLORREF c) {
    // A COLORREF has red in its low byte: 0x0000FF becomes 1, 0, 0.
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

namespace {

// Sorts the corners, so a rectangle given backwards still covers its area: left 10 and right 4
// become 4 to 10. The dc's own origin is not included; FillOnPage and PaintOnPage add it
// themselves.
RECT ToDevice(const DeviceContext &dc, const RECT &r) {
    int dx = dc.state.viewportOrg.x - dc.state.windowOrg.x;
    int dy = dc.state.viewportOrg.y - dc.state.windowOrg.y;
    RECT d;
    SetRect(&d, std::min(r.left, r.right) + dx, std::min(r.top, r.bottom) + dy,
            std::max(r.left, r.right) + dx, std::max(r.top, r.bottom) + dy);
    return d;
}

// A printer's page keeps shapes, not pixels: a rectangle is filled as a path, its colour mixed
// with what is there by the operator.
void FillOnPage(DeviceContext &dc, const RECT &deviceRect, COLORREF colour, cairo_operator_t op) {
    cairo_surface_t *page = PrinterSurface(dc);
    if (!page || IsRectEmpty(&deviceRect)) return;
    cairo_t *cr = cairo_create(page);
    cairo_set_operator(cr, op);
    SetSourceColour(cr, colour);
    cairo_rectangle(cr, deviceRect.left + dc.originX, deviceRect.top + dc.originY,
                    deviceRect.right - deviceRect.left, deviceRect.bottom - deviceRect.top);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Fill(DeviceContext &dc, const RECT &deviceRect, COLORREF colour) {
    if (dc.printer) return FillOnPage(dc, deviceRect, colour, CAIRO_OPERATOR_OVER);
    uint32_t pixel = ToPixel(colour);
    ForEachPixel(dc, deviceRect, [pixel](int, int, uint32_t &p) { p = pixel; });
}

// Inverts every pixel of a device rectangle; on a printer's page, white minus what is there.
void Invert(DeviceContext &dc, const RECT &deviceRect) {
    if (dc.printer) return FillOnPage(dc, deviceRect, RGB(255, 255, 255), CAIRO_OPERATOR_DIFFERENCE);
    // Flips the colour bits only and keeps the pixel opaque: 0xFF102030 becomes 0xFFEFDFCF. A
    // second call restores it.
    ForEachPixel(dc, deviceRect, [](int, int, uint32_t &p) { p = 0xFF000000u | (~p & 0x00FFFFFF); });
}

// Pixels copied from a bitmap, put on a printer's page as an image: the parts that lay outside
// the source stay clear. The raster operations that mix with what is there come as near as a page
// of shapes allows.
void PaintOnPage(DeviceContext &dc, const RECT &deviceRect, const std::vector<uint32_t> &pixels,
                 const std::vector<bool> &have, uint32_t rop) {
    cairo_surface_t *page = PrinterSurface(dc);
    int width = deviceRect.right - deviceRect.left, height = deviceRect.bottom - deviceRect.top;
    if (!page || width <= 0 || height <= 0) return;
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char *data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int j = 0; j < height; ++j) {
        auto *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(j) * stride);
        for (int i = 0; i < width; ++i) {
            size_t at = static_cast<size_t>(j) * width + i;
            // ARGB32 holds colours multiplied by alpha. Alpha is either full or zero here, so the
            // colours need no scaling.
            row[i] = have[at] ? (0xFF000000u | (pixels[at] & 0x00FFFFFF)) : 0;
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_t *cr = cairo_create(page);
    // Over an opaque page these match the bit operations exactly where the source is black or
    // white. Between them they differ: 0x60 or 0x30 is 0x70 in bits, but LIGHTEN keeps the larger,
    // 0x60. Other operations paint the image plainly.
    switch (rop) {
    case SRCAND: cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY); break;
    case SRCPAINT: cairo_set_operator(cr, CAIRO_OPERATOR_LIGHTEN); break;
    case SRCINVERT: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); break;
    default: break;
    }
    cairo_set_source_surface(cr, image, deviceRect.left + dc.originX, deviceRect.top + dc.originY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

}  // namespace
}  // namespace plat::ui

namespace plat {
using namespace ui;

HDC GetDC(HWND window) {
    // A null or desktop handle gets a dc on the screen surface with no window's origin, clip or
    // font set.
    if (!window || window == GetDesktopWindow()) {
        auto dc = std::make_unique<DeviceContext>();
        return AddDc(std::move(dc));
    }
    return MakeWindowDc(window, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    DeviceContext *d = FindDc(dc);
    // Memory dcs are refused, because their own bitmap is freed only by DeleteDC.
    if (!d || d->memory) return 0;
    RemoveDc(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = true;
    // A one-pixel bitmap gives the dc a target until the caller selects a real one. It is
    // remembered in ownBitmap because SelectObject may replace it in the state, yet DeleteDC must
    // still free it.
    dc->ownBitmap = CreateBitmap(1, 1, 1, 32, nullptr);
    dc->state.bitmap = dc->ownBitmap;
    return AddDc(std::move(dc));
}

bool DeleteDC(HDC dc) {
    DeviceContext *d = FindDc(dc);
    if (!d) return false;
    if (d->printer) return DeletePrinterDc(dc);
    // Read before RemoveDc, after which d must not be used. The bitmap is deleted last, when this
    // dc no longer refers to it.
    HBITMAP own = d->ownBitmap;
    RemoveDc(dc);
    if (own) DeleteObject(own);
    return true;
}

int SaveDC(HDC dc) {
    DeviceContext *d = FindDc(dc);
    if (!d) return 0;
    d->saved.push_back(d->state);
    // The saved copy refers to the same objects, so each counts once more. If font F has count 1,
    // saving makes it 2 and selecting G lowers it to 1; restoring then drops G's count and leaves
    // F at 1.
    for (HGDIOBJ o : {d->state.font, d->state.brush, d->state.bitmap, d->state.penObject})
        if (GdiObject *object = FindObject(o)) ++object->selected;
    return static_cast<int>(d->saved.size());
}

bool RestoreDC(HDC dc, int saved) {
    DeviceContext *d = FindDc(dc);
    if (!d || d->saved.empty()) return false;
    // Negative levels count back from the newest: with three saved, -1 means level 3 and -3 level
    // 1. Level 0 and levels outside the stack are refused with nothing changed.
    if (saved < 0) saved = static_cast<int>(d->saved.size()) + saved + 1;
    if (saved < 1 || saved > static_cast<int>(d->saved.size())) return false;
    // Goes down one level at a time, since each discarded state holds its own counts. The state
    // taken from the stack needs no increase: SaveDC already counted it.
    while (static_cast<int>(d->saved.size()) >= saved) {
        for (HGDIOBJ o : {d->state.font, d->state.brush, d->state.bitmap, d->state.penObject})
            if (GdiObject *object = FindObject(o)) --object->selected;
        d->state = d->saved.back();
        d->saved.pop_back();
    }
    return true;
}

int GetDeviceCaps(HDC dc, int index) {
    DeviceContext *d = FindDc(dc);
    if (d && d->printer) return PrinterCaps(*d, index);
    int width = ScreenWidth(), height = ScreenHeight();
    if (d && d->memory) {
        // A memory dc reports the size of its selected bitmap instead of the screen's.
        if (cairo_surface_t *s = TargetOf(*d)) {
            width = cairo_image_surface_get_width(s);
            height = cairo_image_surface_get_height(s);
        }
    }
    switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    // 254 / 960 is 25.4 / 96 in whole numbers, rounded down: 640 pixels give 169.
    case HORZSIZE: return width * 254 / 960;  // millimetres at 96 pixels an inch
    case VERTSIZE: return height * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 10;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

// The mode asked for is ignored. One logical unit is always one pixel, which is why the
// conversions here only add and subtract origins.
int SetMapMode(HDC, int) { return MM_TEXT; }
int GetMapMode(HDC) { return MM_TEXT; }

void SetWindowOrg(HDC dc, int x, int y) {
    // Origins are kept in 16 bits, so 40000 wraps to -25536.
    if (DeviceContext *d = FindDc(dc)) d->state.windowOrg = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}
void SetViewportOrg(HDC dc, int x, int y) {
    if (DeviceContext *d = FindDc(dc)) d->state.viewportOrg = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

bool DPtoLP(HDC dc, POINT *points, int count) {
    DeviceContext *d = FindDc(dc);
    if (!d || !points) return false;
    for (int i = 0; i < count; ++i) {
        // The reverse of LPtoDP: with windowOrg.x 10 and viewportOrg.x 3, device 18 gives logical
        // 25. Device points are relative to the dc's own origin, not to the screen.
        points[i].x = static_cast<int16_t>(points[i].x - d->state.viewportOrg.x + d->state.windowOrg.x);
        points[i].y = static_cast<int16_t>(points[i].y - d->state.viewportOrg.y + d->state.windowOrg.y);
    }
    return true;
}

bool LPtoDP(HDC dc, POINT *points, int count) {
    DeviceContext *d = FindDc(dc);
    if (!d || !points) return false;
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(points[i].x + d->state.viewportOrg.x - d->state.windowOrg.x);
        points[i].y = static_cast<int16_t>(points[i].y + d->state.viewportOrg.y - d->state.windowOrg.y);
    }
    return true;
}

// The object's kind picks the slot. The old handle is returned so that the caller can select it
// again when done; 0 means nothing changed.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext *d = FindDc(dc);
    GdiObject *o = FindObject(object);
    if (!d || !o) return 0;
    HGDIOBJ *slot = nullptr;
    switch (o->kind) {
    case GdiKind::Font: slot = &d->state.font; break;
    case GdiKind::Brush: slot = &d->state.brush; break;
    case GdiKind::Bitmap:
        // Only a memory dc draws into its selected bitmap; TargetOf sends the others to the screen
        // or the page.
        if (!d->memory) return 0;
        slot = &d->state.bitmap;
        break;
    case GdiKind::Pen: slot = &d->state.penObject; break;
    }
    HGDIOBJ old = *slot;
    // Selecting the object that is already in the slot lowers and raises the same count, so it
    // ends unchanged.
    if (GdiObject *previous = FindObject(old)) --previous->selected;
    *slot = object;
    ++o->selected;
    return old;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext *d = FindDc(dc);
    if (!d) return 0;
    return std::exchange(d->state.text, color & 0x00FFFFFF);
}
COLORREF GetTextColor(HDC dc) {
    DeviceContext *d = FindDc(dc);
    return d ? d->state.text : 0;
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext *d = FindDc(dc);
    if (!d) return 0;
    return std::exchange(d->state.background, color & 0x00FFFFFF);
}
COLORREF GetBkColor(HDC dc) {
    DeviceContext *d = FindDc(dc);
    return d ? d->state.background : 0;
}
int SetBkMode(HDC dc, int mode) {
    DeviceContext *d = FindDc(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(d->state.bkMode, mode);
}
int GetBkMode(HDC dc) {
    DeviceContext *d = FindDc(dc);
    return d ? d->state.bkMode : 0;
}

int FillRect(HDC dc, const RECT *rect, HBRUSH brush) {
    DeviceContext *d = FindDc(dc);
    GdiObject *b = FindObject(brush);
    if (!d || !rect || !b || b->kind != GdiKind::Brush || CannotDraw(*d)) return 0;
    // A hollow brush paints nothing but still counts as success.
    if (!b->hollow) Fill(*d, ToDevice(*d, *rect), b->colour);
    return 1;
}

int FrameRect(HDC dc, const RECT *rect, HBRUSH brush) {
    DeviceContext *d = FindDc(dc);
    GdiObject *b = FindObject(brush);
    if (!d || !rect || !b || b->kind != GdiKind::Brush || CannotDraw(*d)) return 0;
    if (b->hollow) return 1;
    RECT r = ToDevice(*d, *rect);
    // Without this test a rectangle of no height would still get a top edge one pixel high.
    if (IsRectEmpty(&r)) return 1;
    RECT edges[4];
    SetRect(&edges[0], r.left, r.top, r.right, r.top + 1);
    SetRect(&edges[1], r.left, r.bottom - 1, r.right, r.bottom);
    // The sides leave out the corner pixels, which the top and bottom edges have painted.
    SetRect(&edges[2], r.left, r.top + 1, r.left + 1, r.bottom - 1);
    SetRect(&edges[3], r.right - 1, r.top + 1, r.right, r.bottom - 1);
    for (RECT &e : edges) Fill(*d, e, b->colour);
    return 1;
}

void InvertRect(HDC dc, const RECT *rect) {
    DeviceContext *d = FindDc(dc);
    if (!d || !rect) return;
    Invert(*d, ToDevice(*d, *rect));
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext *d = FindDc(dc);
    if (!d || d->printer) return 0xFFFFFFFF;
    // No 24-bit colour has this value, so it tells the caller that ForEachPixel did not reach the
    // point.
    COLORREF result = 0xFFFFFFFF;
    int dx = x + d->state.viewportOrg.x - d->state.windowOrg.x;
    int dy = y + d->state.viewportOrg.y - d->state.windowOrg.y;
    RECT one;
    SetRect(&one, dx, dy, dx + 1, dy + 1);
    ForEachPixel(*d, one, [&result](int, int, uint32_t &p) { result = FromPixel(p); });
    return result;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DeviceContext *d = FindDc(dc);
    if (!d) return 0xFFFFFFFF;
    int dx = x + d->state.viewportOrg.x - d->state.windowOrg.x;
    int dy = y + d->state.viewportOrg.y - d->state.windowOrg.y;
    RECT one;
    SetRect(&one, dx, dy, dx + 1, dy + 1);
    if (d->printer) {
        if (CannotDraw(*d)) return 0xFFFFFFFF;
        Fill(*d, one, color);
        return color & 0x00FFFFFF;
    }
    COLORREF result = 0xFFFFFFFF;
    uint32_t pixel = ToPixel(color);
    ForEachPixel(*d, one, [&](int, int, uint32_t &p) {
        p = pixel;
        // Set inside the callback, so a point that is not reached reports 0xFFFFFFFF instead of
        // the colour.
        result = color & 0x00FFFFFF;
    });
    return result;
}

bool MoveTo(HDC dc, int x, int y) {
    DeviceContext *d = FindDc(dc);
    if (!d) return false;
    d->state.pen = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return true;
}

bool LineTo(HDC dc, int x, int y) {
    DeviceContext *d = FindDc(dc);
    if (!d || CannotDraw(*d)) return false;
    GdiObject *pen = FindObject(d->state.penObject);
    int x0 = d->state.pen.x, y0 = d->state.pen.y;
    // One step per pixel along the longer axis. From 0,0 to 4,2 there are four: 0,0 then 1,0 then
    // 2,1 then 3,1. With equal end points there are none, so the division by steps is not reached.
    int steps = std::max(std::abs(x - x0), std::abs(y - y0));
    // The end point itself is not drawn; a wider pen draws a square of its width at each point.
    if (pen && !pen->hollow) {
        int w = pen->width;
        for (int i = 0; i < steps; ++i) {
            int px = x0 + (x - x0) * i / steps, py = y0 + (y - y0) * i / steps;
            RECT dot;
            // A width of 3 reaches one pixel to each side; a width of 2 covers the point and the
            // next pixel right and down, since (2 - 1) / 2 is 0.
            SetRect(&dot, px - (w - 1) / 2, py - (w - 1) / 2, px - (w - 1) / 2 + w, py - (w - 1) / 2 + w);
            Fill(*d, ToDevice(*d, dot), pen->colour);
        }
    }
    // The position moves even when a hollow pen draws nothing, so the next line starts here.
    d->state.pen = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext *d = FindDc(dc);
    if (!d || CannotDraw(*d)) return false;
    RECT r;
    SetRect(&r, left, top, right, bottom);
    GdiObject *brush = FindObject(d->state.brush);
    GdiObject *pen = FindObject(d->state.penObject);
    bool framed = pen && !pen->hollow;
    RECT inside = r;
    // The frame lies within the given bounds and the brush fills what is left: 0,0,10,8 with a pen
    // of 2 leaves 2,2,8,6.
    if (framed) InflateRect(&inside, -pen->width, -pen->width);
    if (brush && !brush->hollow) Fill(*d, ToDevice(*d, inside), brush->colour);
    if (framed) {
        int w = pen->width;
        RECT edges[4];
        SetRect(&edges[0], r.left, r.top, r.right, r.top + w);
        SetRect(&edges[1], r.left, r.bottom - w, r.right, r.bottom);
        SetRect(&edges[2], r.left, r.top + w, r.left + w, r.bottom - w);
        SetRect(&edges[3], r.right - w, r.top + w, r.right, r.bottom - w);
        for (RECT &e : edges) Fill(*d, ToDevice(*d, e), pen->colour);
    }
    return true;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop) {
    DeviceContext *d = FindDc(dc);
    if (!d || CannotDraw(*d)) return false;
    RECT r;
    SetRect(&r, x, y, x + width, y + height);
    // ToDevice sorts the corners, so a negative size works: x 10 with width -4 covers 6 to 10.
    r = ToDevice(*d, r);
    switch (rop) {
    case BLACKNESS: Fill(*d, r, RGB(0, 0, 0)); return true;
    case WHITENESS: Fill(*d, r, RGB(255, 255, 255)); return true;
    case DSTINVERT: Invert(*d, r); return true;
    // Any other operation paints with the selected brush; a hollow or missing one draws nothing
    // and still gives true.
    default: {
        GdiObject *b = FindObject(d->state.brush);
        if (b && !b->hollow) Fill(*d, r, b->colour);
        return true;
    }
    }
}

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop) {
    DeviceContext *dst = FindDc(destination);
    if (!dst) return false;
    // These do not read a source, so the source handle may be 0.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT)
        return PatBlt(destination, x, y, width, height, rop);
    DeviceContext *src = FindDc(source);
    if (!src || src->printer) return false;  // a printer's page is not read back
    cairo_surface_t *from = TargetOf(*src);
    if (!from || cairo_surface_get_type(from) != CAIRO_SURFACE_TYPE_IMAGE || width <= 0 || height <= 0)
        return false;
    if (CannotDraw(*dst)) return false;
    cairo_surface_flush(from);
    // Copy the source first, so that a copy within one surface reads what was there.
    int fw = cairo_image_surface_get_width(from), fh = cairo_image_surface_get_height(from);
    int fstride = cairo_image_surface_get_stride(from);
    const unsigned char *fdata = cairo_image_surface_get_data(from);
    int sx0 = SurfaceX(*src, sourceX), sy0 = SurfaceY(*src, sourceY);
    std::vector<uint32_t> copy(static_cast<size_t>(width) * height, 0);
    // Marks the pixels that lay inside the source surface. The rest must leave the destination as
    // it is, which a zero in copy alone could not tell from black.
    std::vector<bool> have(copy.size(), false);
    for (int j = 0; j < height; ++j) {
        int sy = sy0 + j;
        if (sy < 0 || sy >= fh) continue;
        const auto *row = reinterpret_cast<const uint32_t *>(fdata + static_cast<size_t>(sy) * fstride);
        for (int i = 0; i < width; ++i) {
            int sx = sx0 + i;
            if (sx < 0 || sx >= fw) continue;
            copy[static_cast<size_t>(j) * width + i] = row[sx];
            have[static_cast<size_t>(j) * width + i] = true;
        }
    }
    RECT r;
    SetRect(&r, x, y, x + width, y + height);
    r = ToDevice(*dst, r);
    if (dst->printer) {
        PaintOnPage(*dst, r, copy, have, rop);
        return true;
    }
    // The callback gets surface coordinates, so the rectangle's corner on the surface is
    // subtracted to index the copy: with r.left 5 and originX 100, px 107 is column 2. This holds
    // when clipping skips pixels.
    int ox = r.left + dst->originX, oy = r.top + dst->originY;
    ForEachPixel(*dst, r, [&](int px, int py, uint32_t &p) {
        size_t at = static_cast<size_t>(py - oy) * width + (px - ox);
        if (!have[at]) return;
        uint32_t s = copy[at];
        switch (rop) {
        case SRCINVERT: p = 0xFF000000u | ((p ^ s) & 0x00FFFFFF); break;
        case SRCAND: p = 0xFF000000u | (p & s & 0x00FFFFFF); break;
        case SRCPAINT: p = 0xFF000000u | ((p | s) & 0x00FFFFFF); break;
        default: p = 0xFF000000u | (s & 0x00FFFFFF); break;
        }
    });
    return true;
}

bool StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, uint32_t rop) {
    if (width == sourceWidth && height == sourceHeight)
        return BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop);
    DeviceContext *src = FindDc(source);
    if (!src || src->printer || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
    cairo_surface_t *from = TargetOf(*src);
    if (!from || cairo_surface_get_type(from) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    // Scale through a bitmap of the destination's size, then copy that as it stands.
    HBITMAP scaled = CreateBitmap(width, height, 1, 32, nullptr);
    GdiObject *out = FindObject(scaled);
    if (!out) return false;
    cairo_surface_flush(from);
    cairo_t *cr = cairo_create(out->surface);
    cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
    // The scale is already set, so this offset counts in source pixels and brings the source
    // corner to 0,0. The nearest filter below keeps pixels unblended.
    cairo_set_source_surface(cr, from, -SurfaceX(*src, sourceX), -SurfaceY(*src, sourceY));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(out->surface);
    HDC memory = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(memory, scaled);
    // The raster operation is applied only here, against the real destination; the scaling above
    // is a plain copy.
    bool ok = BitBlt(destination, x, y, width, height, memory, 0, 0, rop);
    // Takes the scaled bitmap out of the dc before both are deleted, so it is not selected when
    // DeleteObject gets it.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(scaled);
    return ok;
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_BACKGROUND: return kDesktopColour;
    case COLOR_ACTIVECAPTION: return kActiveCaptionColour;
    case COLOR_INACTIVECAPTION: return kInactiveCaptionColour;
    case COLOR_WINDOW: return kWindowColour;
    case COLOR_HIGHLIGHT: return kHighlightColour;
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return kFaceColour;
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT: return kShadowColour;
    // An unknown index gets this colour too, so the result does not show whether the index was
    // valid.
    default: return kTextColour;  // frames and texts
    }
}

}  // namespace plat
