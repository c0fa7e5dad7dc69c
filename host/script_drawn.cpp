// The checks of what was drawn: one pixel, a colour somewhere in a rectangle, and the active
// window against a kept PNG. They read the virtual screen as the user sees it, after everything
// waiting to be painted has been painted.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "script_runner.h"
#include "window_text.h"

using namespace plat;

namespace velhost {
namespace {

// A colour written RRGGBB, as the scripts write it (the order of a web colour, not of COLORREF).
std::string ColourText(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return text;
}

COLORREF ParseColour(ScriptRunner &r, const std::string &text) {
    bool ok = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c); });
    if (!ok) r.Fail("not a colour RRGGBB: " + text);
    unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    return RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// The window whose client area the coordinates are in: a control of the active window when the
// check names one, else the active window itself.
struct Area {
    HWND window;
    std::string name;
};

Area AreaOf(ScriptRunner &r, const std::vector<Word> &w, size_t withoutId) {
    if (w.size() > withoutId) return {r.Control(w[2].text), "control " + w[2].text};
    HWND active = r.ActiveWindow();
    return {active, "window " + Quote(WindowText(active))};
}

// The client rectangle of the area on the screen; a rectangle given in client pixels must lie in it.
RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

uint8_t Channel(uint32_t pixel, int shift) { return static_cast<uint8_t>(pixel >> shift); }

}  // namespace

// Gives false when the check is none of these.
bool ScriptRunner::CheckDrawn(const std::vector<Word> &w) {
    const std::string &what = w[1].text;
    auto need = [&](size_t lo, size_t hi, const char *usage) {
        if (w.size() < lo || w.size() > hi) Fail(std::string("usage: expect ") + usage);
    };
    if (what == "pixel" || what == "drawn") {
        bool pixel = what == "pixel";
        size_t plain = pixel ? 5 : 7;  // the word count without an ID
        need(plain, plain + 1, pixel ? "pixel [ID] X Y RRGGBB" : "drawn [ID] X Y W H RRGGBB");
        Area area = AreaOf(*this, w, plain);
        size_t at = w.size() - (pixel ? 3 : 5);
        int x = static_cast<int>(Number(w[at].text)), y = static_cast<int>(Number(w[at + 1].text));
        int width = pixel ? 1 : static_cast<int>(Number(w[at + 2].text));
        int height = pixel ? 1 : static_cast<int>(Number(w[at + 3].text));
        COLORREF wanted = ParseColour(*this, w.back().text);
        PumpPendingMessages();
        // A hidden window's place shows what lies behind it.
        if (!IsWindowVisible(area.window)) Fail(area.name + " is not visible");
        RECT client = ClientOnScreen(area.window);
        RECT place;
        SetRect(&place, client.left + x, client.top + y, client.left + x + width, client.top + y + height);
        if (width <= 0 || height <= 0 || place.left < client.left || place.top < client.top ||
            place.right > client.right || place.bottom > client.bottom)
            Fail(std::to_string(x) + "," + std::to_string(y) + (pixel ? "" : " " + std::to_string(width) + "x" +
                                                                     std::to_string(height)) +
                 " is not inside the client area of " + area.name + " (" +
                 std::to_string(client.right - client.left) + "x" + std::to_string(client.bottom - client.top) + ")");
        if (place.left < 0 || place.top < 0 || place.right > GetSystemMetrics(SM_CXSCREEN) ||
            place.bottom > GetSystemMetrics(SM_CYSCREEN))
            Fail("that part of " + area.name + " lies outside the screen");
        // What the rectangle holds, most frequent colours first, for the failure message.
        std::map<COLORREF, int> found;
        for (int py = place.top; py < place.bottom; ++py)
            for (int px = place.left; px < place.right; ++px) ++found[ScreenPixel(px, py)];
        if (found.count(wanted)) return true;
        std::vector<std::pair<int, COLORREF>> byCount;
        for (auto [colour, n] : found) byCount.push_back({-n, colour});
        std::sort(byCount.begin(), byCount.end());
        std::string seen;
        for (size_t i = 0; i < byCount.size() && i < 4; ++i)
            seen += (i ? ", " : "") + ColourText(byCount[i].second) + (pixel ? "" : " (" + std::to_string(-byCount[i].first) + ")");
        if (byCount.size() > 4) seen += ", ...";
        if (pixel)
            Fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " of " + area.name + " is " + seen +
                 ", expected " + w.back().text);
        Fail("no pixel of " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
             std::to_string(height) + " in " + area.name + " is " + w.back().text + "; it holds " + seen);
    }
    if (what == "like") {
        need(3, 4, "like FILE.png [TOLERANCE]");
        // TOLERANCE: the percentage of the window's pixels that may differ; a pixel differs when
        // its red, green or blue differs by more than kChannelSlack.
        constexpr int kChannelSlack = 32;
        double tolerance = 0;
        if (w.size() == 4) {
            char *end = nullptr;
            tolerance = std::strtod(w[3].text.c_str(), &end);
            if (w[3].text.empty() || *end || !(tolerance >= 0 && tolerance <= 100))
                Fail("not a tolerance from 0 to 100 (percent of the pixels): " + w[3].text);
        }
        std::string kept = w[2].text;
        if (!kept.empty() && kept[0] != '/') kept = ScriptFolder() + kept;
        cairo_surface_t *image = cairo_image_surface_create_from_png(kept.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            Fail("cannot read the PNG " + kept);
        }
        HWND active = ActiveWindow();
        PumpPendingMessages();
        RECT r;
        GetWindowRect(active, &r);
        int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
        cairo_surface_flush(image);
        const unsigned char *data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        long long differing = 0;
        bool sameSize = width == r.right - r.left && height == r.bottom - r.top;
        for (int y = 0; sameSize && y < height; ++y) {
            auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                COLORREF shown = ScreenPixel(r.left + x, r.top + y);
                // The kept PNG's pixels are cairo's 0xAARRGGBB words; COLORREF is 0x00BBGGRR.
                uint32_t p = row[x];
                int dr = std::abs(Channel(p, 16) - Channel(shown, 0)), dg = std::abs(Channel(p, 8) - Channel(shown, 8)),
                    db = std::abs(Channel(p, 0) - Channel(shown, 16));
                if (std::max({dr, dg, db}) > kChannelSlack) ++differing;
            }
        }
        cairo_surface_destroy(image);
        double share = sameSize ? 100.0 * static_cast<double>(differing) / (static_cast<double>(width) * height) : 100;
        if (sameSize && share <= tolerance) return true;
        // The window as it is now goes beside, so that the two can be looked at.
        std::string base = w[2].text.substr(w[2].text.find_last_of('/') + 1);
        std::string actual = base.substr(0, base.rfind('.')) + ".actual.png";
        SaveWindowPng(active, actual.c_str());
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.3f", share);
        if (!sameSize)
            Fail("the window " + Quote(WindowText(active)) + " is " + std::to_string(r.right - r.left) + "x" +
                 std::to_string(r.bottom - r.top) + ", " + kept + " is " + std::to_string(width) + "x" +
                 std::to_string(height) + "; the window was written to " + actual);
        Fail(std::string(percent) + "% of the pixels of the window " + Quote(WindowText(active)) + " differ from " +
             kept + " (tolerance " + (w.size() == 4 ? w[3].text : std::string("0")) + "%); the window was written to " +
             actual);
    }
    return false;
}

}  // namespace velhost
