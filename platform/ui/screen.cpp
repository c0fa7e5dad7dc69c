// The virtual screen, the choice of backend, the input provider, the transcript and shots.
#include <cstdio>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Keeps the one surface in memory that stands for the screen, and passes each request for input to
// the current backend, which may ask the installed provider. WaitForInput paints, presents and
// then waits, while PollInput only looks. The surface is made on first use and dropped when the
// size changes, so callers fetch it through ScreenSurface instead of keeping the pointer. Shots
// pump pending messages first, so that they show finished windows.
int screenWidth = 1024, screenHeight = 768;
bool awaited = false;
cairo_surface_t *screen = nullptr;
InputProvider provider;
TranscriptSink transcriptSink;

// Input only from the provider.
struct HeadlessBackend : Backend {
    bool Wait() override { return AskProvider(true); }
    bool Poll() override { return AskProvider(false); }
};

// The static is built at the first call, so the slot holds a headless backend before anyone
// chooses one.
std::unique_ptr<Backend> &BackendSlot() {
    static std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>();
    return backend;
}

// Must change together with the slot: ScreenBackendActive, SaveScreenPng and ApplyCursor go by
// this flag.
bool screenBackend = false;

}  // namespace

bool AskProvider(bool waiting) {
    bool was = awaited;
    // The provider can run a loop that asks it again. If an outer wait set true and an inner poll
    // sets false, restoring the old value gives the outer provider true again.
    awaited = waiting;
    bool gave = CallInputProvider();
    awaited = was;
    return gave;
}

cairo_surface_t *ScreenSurface() {
    if (!screen) {
        screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screenWidth, screenHeight);
        cairo_t *cr = cairo_create(screen);
        SetSourceColour(cr, kDesktopColour);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return screen;
}

void ReleaseScreenSurface() {
    if (screen) cairo_surface_destroy(screen);
    screen = nullptr;
}

int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }

Backend &CurrentBackend() { return *BackendSlot(); }

bool CallInputProvider() {
    if (!provider) return false;
    // The provider may be asked again from inside itself: a script's call that runs a dialog
    // asks it for the input of that dialog.
    InputProvider copy = provider;
    // Calling the copy also keeps the running function alive if it replaces itself through
    // SetInputProvider.
    return copy();
}

bool WaitForInput() {
    // Painting comes before presenting, so the user sees the current state while the program
    // waits.
    PaintEverything();
    CurrentBackend().Present();
    return CurrentBackend().Wait();
}

bool PollInput() {
    return CurrentBackend().Poll();
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

void UseHeadlessBackend() {
    BackendSlot() = std::make_unique<HeadlessBackend>();
    screenBackend = false;
}

bool UseScreenBackend(const char *title, std::string *why) {
    std::string reason;
    auto backend = MakeScreenBackend(title ? title : "velhost", &reason);
    if (why) *why = reason;
    // The slot is touched only after the new backend has opened, so a failure leaves the old one
    // working.
    if (!backend) return false;
    BackendSlot() = std::move(backend);
    screenBackend = true;
    InvalidateScreenArea({0, 0, static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)});
    return true;
}

bool ScreenBackendActive() { return screenBackend; }

bool SetScreenSize(int width, int height) {
    // The upper bound also keeps every screen edge within the 16 bits of a RECT.
    if (width < 320 || height < 200 || width > 4096 || height > 4096 || WindowCount() > 0) return false;
    screenWidth = width;
    screenHeight = height;
    if (screen) {
        cairo_surface_destroy(screen);
        screen = nullptr;
    }
    InvalidateScreenArea({0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
    return true;
}

void SetInputProvider(InputProvider p) { provider = std::move(p); }
bool InputIsAwaited() { return awaited; }

void SetTranscriptSink(TranscriptSink sink) { transcriptSink = std::move(sink); }

void Transcript(const std::string &line) {
    if (transcriptSink) transcriptSink(line);
}

bool SaveScreenPng(const char *path) {
    if (!path) return false;
    PumpPendingMessages();
    if (screenBackend) {
        CurrentBackend().Present();
        // If the backend cannot save what it shows, the surface in memory is written instead.
        if (CurrentBackend().SaveShown(path)) return true;
    }
    cairo_surface_flush(ScreenSurface());
    return cairo_surface_write_to_png(ScreenSurface(), path) == CAIRO_STATUS_SUCCESS;
}

bool SaveWindowPng(HWND window, const char *path) {
    Window *w = Find(window);
    if (!w || !path) return false;
    PumpPendingMessages();
    RECT r = w->rect;
    RECT whole{0, 0, static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)};
    // Crops to the screen: a window at left -50 and 200 wide gives a picture 150 wide. One wholly
    // outside gives false.
    if (!IntersectRect(&r, &r, &whole)) return false;
    cairo_surface_t *part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
    cairo_t *cr = cairo_create(part);
    // The negative offset moves the screen so that the pixel at r.left, r.top lands at 0, 0 of the
    // picture.
    cairo_set_source_surface(cr, ScreenSurface(), -r.left, -r.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(part, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(part);
    return ok;
}

COLORREF ScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return 0xFFFFFFFF;
    cairo_surface_t *s = ScreenSurface();
    cairo_surface_flush(s);
    const unsigned char *data = cairo_image_surface_get_data(s);
    // Rows lie a stride apart, which cairo may make longer than the pixels need, so the width must
    // not be used here.
    auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
    return FromPixel(row[x]);
}

void ResetWindowing() {
    // Destroying a window runs its code, which may create another, so this repeats; the limit of
    // eight rounds keeps it from going on for good.
    for (int round = 0; round < 8; ++round) {
        std::vector<HWND> tops = TopLevels();
        if (tops.empty()) break;
        for (HWND top : tops) DestroyWindow(top);
    }
    for (HWND w : AllWindows()) DestroyWindow(w);
    MSG m;
    while (PeekInternal(&m, 0, 0, 0, PM_REMOVE, false) && m.message != WM_PAINT) {}
    ResetMenus();
    ResetGdi();
    // The backend, the transcript sink and the screen size stay as they were set.
    provider = nullptr;
    modalDepth = 0;
    keyState = 0;
    InvalidateScreenArea({0, 0, static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)});
    PaintEverything();
}

}  // namespace plat
