/*
 * Draws small pictures in memory with cairo and hands the pixels to Magick++, which writes them in
 * the format the file's extension names. WritePicture runs the whole path: it paints a white
 * ground, calls DrawCategory or DrawDefault, then encodes. The shape helpers only build cairo's
 * current path, and their callers fill and stroke it, so it matters which calls keep the path and
 * which clear it. Sizes are fractions of the side s, apart from the one-pixel outlines.
 */
#include "pictures.h"

#include <Magick++.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace kelppics {
namespace {

struct Colour {
    double r, g, b;
};

// Thirteen hues far apart and eight shapes: pictures 1 to 104 all differ in colour or shape,
// and the number tells any two apart.
const Colour kColours[] = {{0.85, 0.10, 0.10}, {0.10, 0.45, 0.85}, {0.10, 0.65, 0.20}, {0.95, 0.60, 0.05},
                           {0.55, 0.20, 0.75}, {0.05, 0.65, 0.65}, {0.90, 0.30, 0.60}, {0.45, 0.30, 0.10},
                           {0.60, 0.75, 0.05}, {0.10, 0.15, 0.55}, {0.95, 0.85, 0.10}, {0.40, 0.40, 0.40},
                           {0.00, 0.35, 0.30}};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];
enum class Shape { Circle, Square, Triangle, Diamond, Star, Ring, Cross, Hexagon };
// Must equal the number of Shape's enumerators, because DrawCategory casts a remainder by it to
// Shape. Sharing no factor with kColourCount is what makes the pairs repeat only after 13 * 8 =
// 104 pictures.
constexpr int kShapeCount = 8;

// Adds a closed regular polygon to the path. turn is the angle of the first corner in radians; as
// cairo's y axis points down, -M_PI / 2 puts that corner at the top.
void Polygon(cairo_t *cr, double cx, double cy, double radius, int corners, double turn) {
    for (int i = 0; i < corners; ++i) {
        double a = turn + 2 * M_PI * i / corners;
        double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Leaves the shape as the current path and sets the fill rule it needs; the caller does the
// painting. For s = 32 the radius is 14.08, which leaves about 2 pixels of margin round the
// circle.
void DrawShape(cairo_t *cr, Shape shape, double s) {
    double c = s / 2, r = s * 0.44;
    switch (shape) {
    case Shape::Circle: cairo_arc(cr, c, c, r, 0, 2 * M_PI); break;
    case Shape::Square: cairo_rectangle(cr, c - r * 0.9, c - r * 0.9, r * 1.8, r * 1.8); break;
    // A triangle reaches a full radius up but only half a radius down, so its centre is moved down
    // a little to look centred.
    case Shape::Triangle: Polygon(cr, c, c + r * 0.15, r * 1.05, 3, -M_PI / 2); break;
    case Shape::Diamond: Polygon(cr, c, c, r * 1.05, 4, -M_PI / 2); break;
    case Shape::Star:
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, the even ones on the outer radius and the odd ones on
            // the inner, make five tips.
            double a = -M_PI / 2 + M_PI * i / 5, rr = i % 2 ? r * 0.5 : r * 1.05;
            double x = c + rr * std::cos(a), y = c + rr * std::sin(a);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        break;
    case Shape::Ring:
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        // Without a new sub-path cairo would join the two circles with a line, which the outline
        // would show.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c, c, r * 0.55, 2 * M_PI, 0);
        break;
    case Shape::Cross:
        cairo_rectangle(cr, c - r * 0.35, c - r, r * 0.7, r * 2);
        cairo_rectangle(cr, c - r, c - r * 0.35, r * 2, r * 0.7);
        break;
    case Shape::Hexagon: Polygon(cr, c, c, r, 6, 0); break;
    }
    // The cross is two overlapping rectangles: the winding rule fills their middle, where even-odd
    // would leave a hole. The ring needs even-odd for its hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (shape == Shape::Ring) cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// The number in white with a dark edge, so that it reads on every colour.
void DrawNumber(cairo_t *cr, const std::string &text, double s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s * 0.42);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings lead from the text's origin to its inked box, so taking them off centres the
    // ink itself. With s 32, width 12 and x_bearing 1 the origin is at 9 and the ink runs from 10
    // to 22, round the middle 16.
    cairo_move_to(cr, s / 2 - e.width / 2 - e.x_bearing, s / 2 - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, s / 12);
    // The dark edge goes first and the path is kept, so the white fill then covers the inner half
    // of the stroke and the digits keep their full weight.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// n counts from 1. Picture 14 takes colour (13 % 13) = 0, the red of picture 1, but shape 13 % 8 =
// 5, a ring instead of a circle.
void DrawCategory(cairo_t *cr, int n, double s) {
    const Colour &colour = kColours[(n - 1) % kColourCount];
    DrawShape(cr, static_cast<Shape>((n - 1) % kShapeCount), s);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, colour.r * 0.5, colour.g * 0.5, colour.b * 0.5);
    cairo_set_line_width(cr, 1);
    // This stroke also clears the path, so the shape does not become part of the number's.
    cairo_stroke(cr);
    DrawNumber(cr, std::to_string(n), s);
}

// The default: a grey sheet of paper with a folded corner and lines of writing.
void DrawDefault(cairo_t *cr, double s) {
    double l = s * 0.2, t = s * 0.1, r = s * 0.8, b = s * 0.9, fold = s * 0.2;
    cairo_move_to(cr, l, t);
    cairo_line_to(cr, r - fold, t);
    cairo_line_to(cr, r, t + fold);
    cairo_line_to(cr, r, b);
    cairo_line_to(cr, l, b);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The four lines gather in one path and share the stroke below, with the dark grey and the
    // width set for the outline. For s = 32 they lie from y = 13.44 to 24.96, between the fold and
    // the lower edge at 28.8.
    for (int i = 0; i < 4; ++i) {
        double y = t + fold + s * 0.12 * (i + 1);
        cairo_move_to(cr, l + s * 0.08, y);
        cairo_line_to(cr, r - s * 0.08, y);
    }
    cairo_stroke(cr);
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 may have.
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// n must be at least 1, since 0 would index before the kinds. Picture 5 gives 4 % 3 = 1, so
// "ICON05.BMP".
std::string PictureName(int n) {
    static const char *const kKinds[] = {"TIF", "BMP", "PCX"};
    char name[16];
    std::snprintf(name, sizeof name, "ICON%02d.%s", n, kKinds[(n - 1) % 3]);
    return name;
}

// Cairo goes first because its cached fonts hold fontconfig objects that FcFini expects to be
// released. No cairo object may still be in use.
void ReleaseDrawingCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

bool WritePicture(int n, const std::string &path, std::string *error) {
    const int s = kPictureSize;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s, s);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);  // the white of a picture box
    cairo_paint(cr);
    if (n > 0) DrawCategory(cr, n, s);
    else DrawDefault(cr, s);
    cairo_destroy(cr);
    // Finishes any pending drawing before the pixels are read straight from memory.
    cairo_surface_flush(surface);

    size_t dot = path.rfind('.');
    std::string kind = dot == std::string::npos ? "" : Upper(path.substr(dot + 1));
    // One spelling for both extensions, so that the compression test below catches either.
    if (kind == "TIF") kind = "TIFF";
    bool ok = false;
    try {
        // cairo's RGB24 words lie in memory as blue, green, red and an unused byte.
        Magick::Image image(s, s, "BGRP", Magick::CharPixel, cairo_image_surface_get_data(surface));
        // The fourth byte of a pixel carries no opacity, so the picture is written without an
        // alpha channel.
        image.matte(false);
        image.type(Magick::TrueColorType);
        image.magick(kind);
        if (kind == "TIFF") image.compressType(Magick::LZWCompression);
        image.write(path);
        ok = true;
    } catch (const Magick::Exception &e) {
        *error = "cannot write " + path + ": " + e.what();
    }
    // Released only after the encoding, which reads this memory; the catch above makes sure that a
    // failed write gets here as well.
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace kelppics
