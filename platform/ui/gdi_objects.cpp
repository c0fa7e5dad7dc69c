// GDI objects: fonts, brushes and bitmaps by 16-bit handle, and the stock objects.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Keeps fonts, brushes, pens, bitmaps and device contexts in one table and gives them out as
// 16-bit handles. Creators fill a GdiObject and hand it to AddObject, after which the table owns
// it; lookups turn a handle back into a pointer, or null. AddDc and RemoveDc keep count in each
// object of the contexts it is selected into, and DeleteObject refuses while that count is above
// zero. Stock objects are made at first request and outlive ResetGdi. Fonts come from BuildFont,
// which finds the size with a trial font and then measures the result.
struct GdiTable {
    std::map<uint16_t, std::unique_ptr<GdiObject>> objects;
    std::map<uint16_t, std::unique_ptr<DeviceContext>> contexts;
    // Objects and contexts draw from one range, so a handle never names both.
    uint16_t next = 0x2000;
    std::map<int, HGDIOBJ> stock;
};

void ReleaseAtExit();

GdiTable &Table() {
    static GdiTable table;
    // Registered once the table exists, so the exit handler runs before the table's destructor.
    static bool hooked = [] { return std::atexit(ReleaseAtExit) == 0; }();
    (void)hooked;
    return table;
}

// Fonts hold cairo's and fontconfig's caches; give them back when the process ends, so that
// what stays allocated at exit is only what someone forgot.
void ReleaseAtExit() {
    auto &t = Table();
    // What holds cairo objects goes first, since cairo's reset expects none to be alive.
    // fontconfig closes last, as cairo's font caches use it.
    t.contexts.clear();
    t.objects.clear();
    t.stock.clear();
    ReleaseScreenSurface();
    cairo_debug_reset_static_data();
    FcFini();
}

uint16_t NewHandle() {
    auto &t = Table();
    for (;;) {
        uint16_t h = t.next;
        // Wraps from 0xFFF0 to 0x2000, so 0 stays free to mean failure. Handles still in use after
        // a wrap are skipped below.
        t.next = t.next >= 0xFFF0 ? 0x2000 : static_cast<uint16_t>(t.next + 1);
        if (!t.objects.count(h) && !t.contexts.count(h)) return h;
    }
}

// A face name outranks the family and pitch bits, which count when the name is empty: an unknown
// name with FF_ROMAN still gets the sans face, while an empty one with FF_ROMAN and variable pitch
// gets the serif.
std::string FamilyFor(const LOGFONT &lf, bool *fixed) {
    std::string face = lf.lfFaceName;
    for (char &c : face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint8_t family = lf.lfPitchAndFamily & 0xF0;
    uint8_t pitch = lf.lfPitchAndFamily & 0x03;
    *fixed = false;
    if (face == "courier" || face == "courier new" || face == "terminal" || face == "fixedsys" ||
        (face.empty() && (family == FF_MODERN || pitch == FIXED_PITCH))) {
        *fixed = true;
        return "DejaVu Sans Mono";
    }
    if (face == "tms rmn" || face == "times" || face == "times new roman" ||
        (face.empty() && family == FF_ROMAN))
        return "DejaVu Serif";
    return "DejaVu Sans";  // "Helv", "MS Sans Serif", the Swiss family and everything else
}

// The caller owns the result and must destroy it. The face and the options can go at once, as the
// scaled font keeps what it needs.
cairo_scaled_font_t *MakeScaled(const FontData &f, double size) {
    cairo_font_face_t *face = cairo_toy_font_face_create(f.family.c_str(), f.slant, f.weight);
    cairo_matrix_t matrix, ctm;
    // Stretches the width alone, so a requested average width leaves the height as it is.
    cairo_matrix_init_scale(&matrix, size * f.xScale, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t *options = cairo_font_options_create();
    // Rounds advances and font extents to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t *scaled = cairo_scaled_font_create(face, &matrix, &ctm, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    return scaled;
}

// 52 letters, the number Measure divides by.
constexpr const char *kAverageSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void Measure(FontData &f) {
    cairo_font_extents_t e;
    cairo_scaled_font_extents(f.scaled, &e);
    if (f.logical.lfHeight > 0) {
        // A cell height asked for is the height the font gets.
        f.height = f.logical.lfHeight;
        // The descent takes what is left, so the two add up to the cell exactly: a height of 15
        // with an ascent of 12 gives 3.
        f.ascent = std::min(f.height, static_cast<int>(std::lround(e.ascent)));
        f.descent = f.height - f.ascent;
    } else {
        f.ascent = static_cast<int>(std::ceil(e.ascent));
        f.descent = static_cast<int>(std::ceil(e.descent));
        f.height = f.ascent + f.descent;
    }
    f.internalLeading = std::max(0, f.height - static_cast<int>(std::lround(f.size)));
    cairo_text_extents_t t;
    cairo_scaled_font_text_extents(f.scaled, kAverageSample, &t);
    // Never 0, since BuildFont divides by it.
    f.averageWidth = std::max(1, static_cast<int>(std::lround(t.x_advance / 52.0)));
    cairo_scaled_font_text_extents(f.scaled, "W", &t);
    f.maxWidth = std::max(f.averageWidth, static_cast<int>(std::ceil(t.x_advance)));
}

// The result carries a raw font pointer, which the GdiObject it is stored in frees. A copy of the
// FontData shares that pointer and must not free it as well.
FontData BuildFont(const LOGFONT &lf) {
    FontData f;
    f.logical = lf;
    f.family = FamilyFor(lf, &f.fixedPitch);
    f.slant = lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL;
    f.weight = lf.lfWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
    // A positive height is the whole cell (ascent and descent), a negative one the em.
    cairo_scaled_font_t *unit = MakeScaled(f, 100);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(unit, &e);
    cairo_scaled_font_destroy(unit);
    // Cell height for each pixel of em, from the 100-pixel trial font. Extents of 116 give 1.16,
    // so a height of 16 means an em of about 13.8, while -12 gives an em of 12 directly.
    double cellPerEm = (e.ascent + e.descent) / 100.0;
    // 0 stands for a cell of 16, but logical keeps the 0, so Measure rounds up the real extents
    // and the final height need not be 16.
    int height = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    f.size = height > 0 ? height / cellPerEm : -height;
    f.size = std::max(1.0, f.size);
    f.scaled = MakeScaled(f, f.size);
    Measure(f);
    if (lf.lfWidth > 0 && f.averageWidth > 0) {
        // The natural average has to be measured first to get the ratio: 10 asked for against 8
        // gives 1.25. The font is then made and measured again at that stretch.
        f.xScale = static_cast<double>(lf.lfWidth) / f.averageWidth;
        cairo_scaled_font_destroy(f.scaled);
        f.scaled = MakeScaled(f, f.size);
        Measure(f);
    }
    return f;
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    uint16_t h = NewHandle();
    Table().objects[h] = std::move(object);
    return h;
}

HGDIOBJ MakeStock(int index) {
    auto object = std::make_unique<GdiObject>();
    // Keeps DeleteObject, ResetGdi and GdiObjectCount from treating it as the program's own.
    object->stock = true;
    switch (index) {
    case WHITE_BRUSH: object->kind = GdiKind::Brush; object->colour = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: object->kind = GdiKind::Brush; object->colour = RGB(192, 192, 192); break;
    case GRAY_BRUSH: object->kind = GdiKind::Brush; object->colour = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: object->kind = GdiKind::Brush; object->colour = RGB(64, 64, 64); break;
    case BLACK_BRUSH: object->kind = GdiKind::Brush; object->colour = RGB(0, 0, 0); break;
    case NULL_BRUSH: object->kind = GdiKind::Brush; object->hollow = true; break;
    case WHITE_PEN: object->kind = GdiKind::Pen; object->colour = RGB(255, 255, 255); break;
    case BLACK_PEN: object->kind = GdiKind::Pen; object->colour = RGB(0, 0, 0); break;
    case NULL_PEN: object->kind = GdiKind::Pen; object->hollow = true; break;
    case SYSTEM_FONT:
    case ANSI_VAR_FONT:
    case ANSI_FIXED_FONT: {
        LOGFONT lf;
        lf.lfHeight = index == SYSTEM_FONT ? 15 : 13;
        lf.lfPitchAndFamily = index == ANSI_FIXED_FONT ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
        object->kind = GdiKind::Font;
        object->font = BuildFont(lf);
        break;
    }
    default: return 0;
    }
    return AddObject(std::move(object));
}

}  // namespace

// Brushes and pens have neither, so both pointers may be null.
GdiObject::~GdiObject() {
    if (font.scaled) cairo_scaled_font_destroy(font.scaled);
    if (surface) cairo_surface_destroy(surface);
}

DeviceContext::~DeviceContext() {
    if (clip) cairo_region_destroy(clip);
}

// The pointer is valid until the object is erased from the table; adding others does not move it.
GdiObject *FindObject(HGDIOBJ object) {
    auto &objects = Table().objects;
    auto found = objects.find(object);
    return found == objects.end() ? nullptr : found->second.get();
}

DeviceContext *FindDc(HDC dc) {
    auto &contexts = Table().contexts;
    auto found = contexts.find(dc);
    return found == contexts.end() ? nullptr : found->second.get();
}

HDC AddDc(std::unique_ptr<DeviceContext> dc) {
    uint16_t h = NewHandle();
    dc->handle = h;
    // Gaps are filled before the counting below, so the defaults count as selected too. A bitmap
    // of 0 finds no object and is passed over.
    if (!dc->state.font) dc->state.font = GetStockObject(SYSTEM_FONT);
    if (!dc->state.brush) dc->state.brush = GetStockObject(WHITE_BRUSH);
    if (!dc->state.penObject) dc->state.penObject = GetStockObject(BLACK_PEN);
    for (HGDIOBJ o : {dc->state.font, dc->state.brush, dc->state.bitmap, dc->state.penObject})
        if (GdiObject *object = FindObject(o)) ++object->selected;
    Table().contexts[h] = std::move(dc);
    return h;
}

void RemoveDc(HDC dc) {
    DeviceContext *d = FindDc(dc);
    if (!d) return;
    for (HGDIOBJ o : {d->state.font, d->state.brush, d->state.bitmap, d->state.penObject})
        if (GdiObject *object = FindObject(o)) --object->selected;
    // Saved states have counts of their own to give back; otherwise DeleteObject would go on
    // refusing their objects.
    for (const DcState &saved : d->saved)
        for (HGDIOBJ o : {saved.font, saved.brush, saved.bitmap, saved.penObject})
            if (GdiObject *object = FindObject(o)) --object->selected;
    Table().contexts.erase(dc);
}

FontData &FontOf(HFONT font) {
    GdiObject *o = FindObject(font);
    // A handle that is gone or is not a font falls back to the system font, so callers need no
    // check of their own.
    if (!o || o->kind != GdiKind::Font) o = FindObject(GetStockObject(SYSTEM_FONT));
    return o->font;
}

FontData &FontOf(DeviceContext &dc) { return FontOf(dc.state.font); }

std::string ToUtf8(const std::string &ansi) {
    // The system's texts are ANSI (Latin-1 here); cairo wants UTF-8.
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Latin-1 goes no higher than 0xFF, so two bytes are enough: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int TextWidth(FontData &font, const std::string &ansi) {
    if (ansi.empty()) return 0;
    cairo_text_extents_t t;
    cairo_scaled_font_text_extents(font.scaled, ToUtf8(ansi).c_str(), &t);
    // The advance, unlike the ink width, counts spaces at the ends.
    return static_cast<int>(std::lround(t.x_advance));
}

HFONT DialogFont() { return GetStockObject(SYSTEM_FONT); }

void DialogBaseUnits(int *x, int *y) {
    FontData &f = FontOf(DialogFont());
    *x = f.averageWidth;
    *y = f.height;
}

void ResetGdi() {
    auto &t = Table();
    t.contexts.clear();
    // Stock objects stay because the stock map still holds their handles.
    std::erase_if(t.objects, [](auto &entry) { return !entry.second->stock; });
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

HGDIOBJ GetStockObject(int index) {
    auto &stock = Table().stock;
    auto found = stock.find(index);
    if (found != stock.end()) return found->second;
    HGDIOBJ h = MakeStock(index);
    if (h) stock[index] = h;
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiKind::Brush;
    // Drops the top byte, leaving the three colour bytes that ToPixel reads.
    object->colour = color & 0x00FFFFFF;
    return AddObject(std::move(object));
}

HGDIOBJ CreatePen(int style, int width, COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiKind::Pen;
    object->colour = color & 0x00FFFFFF;
    object->width = std::max(1, width);
    object->hollow = style == PS_NULL;
    return AddObject(std::move(object));
}

HFONT CreateFontIndirect(const LOGFONT *font) {
    if (!font) return 0;
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiKind::Font;
    object->font = BuildFont(*font);
    return AddObject(std::move(object));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                 uint8_t italic, uint8_t underline, uint8_t strikeOut, uint8_t charSet,
                 uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                 uint8_t pitchAndFamily, const char *face) {
    LOGFONT lf;
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Copies at most 31 characters; lfFaceName starts out zeroed, so it still ends in a NUL.
    if (face) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

HBITMAP CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void *bits) {
    // The size cap also keeps the byte count below within an int: 8192 x 8192 x 4 is 268435456.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || planes != 1 ||
        bitsPerPixel != 32)
        return 0;
    auto object = std::make_unique<GdiObject>();
    object->kind = GdiKind::Bitmap;
    object->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // The failed surface is freed with the object on return.
    if (cairo_surface_status(object->surface) != CAIRO_STATUS_SUCCESS) return 0;
    HBITMAP h = AddObject(std::move(object));
    if (bits) SetBitmapBits(h, static_cast<uint32_t>(width * height * 4), bits);  // else black
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    return CreateBitmap(width, height, 1, 32, nullptr);
}

int GetObject(HGDIOBJ object, int size, void *buffer) {
    GdiObject *o = FindObject(object);
    if (!o || !buffer) return 0;
    if (o->kind == GdiKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
        BITMAP b{};
        b.bmType = 0;
        b.bmWidth = static_cast<int16_t>(cairo_image_surface_get_width(o->surface));
        b.bmHeight = static_cast<int16_t>(cairo_image_surface_get_height(o->surface));
        b.bmWidthBytes = static_cast<int16_t>(b.bmWidth * 4);
        b.bmPlanes = 1;
        b.bmBitsPixel = 32;
        b.bmBits = nullptr;
        std::memcpy(buffer, &b, sizeof b);
        return sizeof b;
    }
    if (o->kind == GdiKind::Font && size >= static_cast<int>(sizeof(LOGFONT))) {
        // Gives the font as it was asked for, not as measured: an lfHeight of 0 comes back as 0.
        std::memcpy(buffer, &o->font.logical, sizeof(LOGFONT));
        return sizeof(LOGFONT);
    }
    return 0;
}

int32_t GetBitmapBits(HBITMAP bitmap, int32_t count, void *bits) {
    GdiObject *o = FindObject(bitmap);
    if (!o || o->kind != GdiKind::Bitmap || !bits || count <= 0) return 0;
    // Finishes pending drawing so that the bytes read are current.
    cairo_surface_flush(o->surface);
    int w = cairo_image_surface_get_width(o->surface), h = cairo_image_surface_get_height(o->surface);
    int stride = cairo_image_surface_get_stride(o->surface);
    const unsigned char *data = cairo_image_surface_get_data(o->surface);
    int32_t done = 0;
    for (int y = 0; y < h && done < count; ++y) {
        // Rows go out packed at 4 bytes a pixel, whatever the surface's stride, and count may cut
        // the last one: 3 x 2 pixels with a count of 20 give 12 bytes, then 8.
        int32_t n = std::min<int32_t>(w * 4, count - done);
        std::memcpy(static_cast<unsigned char *>(bits) + done, data + static_cast<size_t>(y) * stride, n);
        done += n;
    }
    return done;
}

int32_t SetBitmapBits(HBITMAP bitmap, uint32_t count, const void *bits) {
    GdiObject *o = FindObject(bitmap);
    if (!o || o->kind != GdiKind::Bitmap || !bits) return 0;
    cairo_surface_flush(o->surface);
    int w = cairo_image_surface_get_width(o->surface), h = cairo_image_surface_get_height(o->surface);
    int stride = cairo_image_surface_get_stride(o->surface);
    unsigned char *data = cairo_image_surface_get_data(o->surface);
    uint32_t done = 0;
    // Takes rows packed as GetBitmapBits gives them; a count shorter than the bitmap leaves the
    // remaining pixels as they were.
    for (int y = 0; y < h && done < count; ++y) {
        uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(w) * 4, count - done);
        std::memcpy(data + static_cast<size_t>(y) * stride, static_cast<const unsigned char *>(bits) + done, n);
        done += n;
    }
    // Tells cairo that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(o->surface);
    return static_cast<int32_t>(done);
}

bool DeleteObject(HGDIOBJ object) {
    GdiObject *o = FindObject(object);
    // A context still refers to its selected objects by handle, so the caller has to select
    // another one first.
    if (!o || o->stock || o->selected > 0) return false;
    Table().objects.erase(object);
    return true;
}

int GdiObjectCount() {
    auto &t = Table();
    int n = static_cast<int>(t.contexts.size());
    for (auto &[h, o] : t.objects)
        if (!o->stock) ++n;
    return n;
}

}  // namespace plat
