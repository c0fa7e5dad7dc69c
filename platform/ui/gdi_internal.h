// Device contexts and GDI objects inside the drawing layer.
#pragma once
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_internal.h"

namespace plat::ui {

struct FontData {
    LOGFONT logical;
    std::string family;
    cairo_font_slant_t slant = CAIRO_FONT_SLANT_NORMAL;
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
    double size = 12;     // em size in pixels
    double xScale = 1;    // from a requested average width
    cairo_scaled_font_t *scaled = nullptr;
    int ascent = 0, descent = 0, height = 0, internalLeading = 0, averageWidth = 0, maxWidth = 0;
    bool fixedPitch = false;
};

enum class GdiKind { Font, Brush, Bitmap, Pen };

struct GdiObject {
    GdiKind kind;
    bool stock = false;
    int selected = 0;  // contexts it is selected into
    FontData font;
    COLORREF colour = 0;
    bool hollow = false;  // NULL_BRUSH, NULL_PEN
    int width = 1;        // a pen's
    cairo_surface_t *surface = nullptr;  // bitmap, CAIRO_FORMAT_RGB24
    ~GdiObject();
};

struct DcState {
    HFONT font = 0;
    HBRUSH brush = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ penObject = 0;
    COLORREF text = RGB(0, 0, 0), background = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT windowOrg, viewportOrg, pen;  // pen: the current position of MoveTo and LineTo
};

struct PrinterLink;  // platform/ui/printer_dc.cpp

struct DeviceContext {
    HDC handle = 0;
    bool memory = false;
    std::shared_ptr<PrinterLink> printer;  // a printer context's driver; null for the others
    HFONT ownFont = 0;                     // a printer context's first font, freed with it
    HWND window = 0;
    cairo_region_t *clip = nullptr;  // surface pixels; null: the whole surface
    int originX = 0, originY = 0;     // device 0,0 on the surface
    DcState state;
    std::vector<DcState> saved;
    HBITMAP ownBitmap = 0;  // a memory context's first 1 x 1 bitmap, freed with it
    ~DeviceContext();
};

GdiObject *FindObject(HGDIOBJ object);
// Printer contexts (platform/ui/printer_dc.cpp): the page surface of the driver (null when it
// has none open), the capabilities from its device information, and the end of the context.
cairo_surface_t *PrinterSurface(DeviceContext &dc);
int PrinterCaps(const DeviceContext &dc, int index);
bool DeletePrinterDc(HDC dc);
// A printer context with no page to draw on: drawing calls report failure.
inline bool CannotDraw(DeviceContext &dc) { return dc.printer && !PrinterSurface(dc); }
DeviceContext *FindDc(HDC dc);
cairo_surface_t *TargetOf(DeviceContext &dc);
// A window context whose clip is `clip` (taken over), or the visible client area when null.
HDC AddDc(std::unique_ptr<DeviceContext> dc);
void RemoveDc(HDC dc);
HDC MakeWindowDc(HWND window, cairo_region_t *clip);
// A cairo context on the target, clipped, with device coordinates (0,0 = the device origin).
cairo_t *BeginDraw(DeviceContext &dc);
void EndDraw(DeviceContext &dc, cairo_t *cr);
// Logical to surface pixels.
int SurfaceX(const DeviceContext &dc, int x);
int SurfaceY(const DeviceContext &dc, int y);
// Calls fn(x, y, pixel) for every surface pixel of a device rectangle inside the clip.
template <typename Fn>
void ForEachPixel(DeviceContext &dc, RECT deviceRect, Fn fn);
FontData &FontOf(DeviceContext &dc);
FontData &FontOf(HFONT font);
int TextWidth(FontData &font, const std::string &ansi);
void SetSourceColour(cairo_t *cr, COLORREF colour);

template <typename Fn>
void ForEachPixel(DeviceContext &dc, RECT r, Fn fn) {
    cairo_surface_t *s = TargetOf(dc);
    // Only image surfaces have pixels; a printer's page is drawn in shapes (see Fill).
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char *data = cairo_image_surface_get_data(s);
    cairo_rectangle_int_t want{r.left + dc.originX, r.top + dc.originY, r.right - r.left,
                               r.bottom - r.top};
    if (want.width <= 0 || want.height <= 0) return;
    cairo_region_t *area = cairo_region_create_rectangle(&want);
    cairo_rectangle_int_t whole{0, 0, w, h};
    cairo_region_intersect_rectangle(area, &whole);
    if (dc.clip) cairo_region_intersect(area, dc.clip);
    int n = cairo_region_num_rectangles(area);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t part;
        cairo_region_get_rectangle(area, i, &part);
        for (int y = part.y; y < part.y + part.height; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride);
            for (int x = part.x; x < part.x + part.width; ++x) fn(x, y, row[x]);
        }
    }
    cairo_region_destroy(area);
    cairo_surface_mark_dirty(s);
    if (!dc.memory) MarkScreenChanged();
}

inline uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF FromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace plat::ui
