// The one window list of the process: handles, the desktop and the z-order of top-level windows.
#include <algorithm>

#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {

constexpr HWND kDesktopHandle = 0x0010;
// Numbering starts above the desktop's handle, so NewWindowHandle never gives that one out.
constexpr HWND kFirstHandle = 0x0100;

// The map owns the windows, while topLevels holds only handles, frontmost first.
struct WindowList {
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels;
    HWND next = kFirstHandle;
};

WindowList &List() {
    static WindowList list;
    return list;
}

}  // namespace

Window::~Window() {
    if (update) cairo_region_destroy(update);
}

// The desktop is not in the map, hence the special case. The pointer is good only until
// RemoveWindow, so look the handle up again after any call that may destroy windows.
Window *Find(HWND window) {
    if (window == kDesktopHandle) return &Desktop();
    auto &windows = List().windows;
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
}

Window &Desktop() {
    // Built once, on first use. The initializer must not call Find for the desktop, which would
    // enter it again.
    static Window *desktop = [] {
        auto *w = new Window;  // lives as long as the process
        w->handle = kDesktopHandle;
        w->className = "#desktop";
        w->procedure = DesktopProc;
        w->style = WS_VISIBLE;
        w->rect = {0, 0, static_cast<int16_t>(ScreenWidth()), static_cast<int16_t>(ScreenHeight())};
        w->update = cairo_region_create();
        w->erase = true;
        cairo_rectangle_int_t all{0, 0, ScreenWidth(), ScreenHeight()};
        cairo_region_union_rectangle(w->update, &all);
        return w;
    }();
    return *desktop;
}

HWND NewWindowHandle() {
    auto &list = List();
    for (;;) {
        HWND candidate = list.next;
        // Counting on instead of taking the lowest free number keeps a destroyed window's handle
        // out of use until the counter wraps from 0xFFF0 to 0x0100.
        list.next = list.next >= 0xFFF0 ? kFirstHandle : static_cast<HWND>(list.next + 1);
        if (!list.windows.count(candidate)) return candidate;
    }
}

void AddWindow(std::unique_ptr<Window> window) {
    HWND handle = window->handle;
    // Asked before the move, which leaves the pointer null.
    bool top = IsTopLevel(*window);
    List().windows[handle] = std::move(window);
    if (top) List().topLevels.insert(List().topLevels.begin(), handle);
}

void RemoveWindow(HWND window) {
    auto &list = List();
    std::erase(list.topLevels, window);
    // This frees the Window. Its parent's child list is not touched here; DestroyWindow has to
    // unhook it first.
    list.windows.erase(window);
}

std::vector<HWND> &TopLevels() { return List().topLevels; }

void BringToFront(HWND window) {
    auto &tops = List().topLevels;
    auto found = std::find(tops.begin(), tops.end(), window);
    // Children and unknown handles are not in the list, so for them, as for the front window,
    // nothing is redrawn.
    if (found == tops.end() || found == tops.begin()) return;
    tops.erase(found);
    tops.insert(tops.begin(), window);
    InvalidateWhole(window);
}

HWND RootOf(HWND window) {
    Window *w = Find(window);
    while (w && (w->style & WS_CHILD) && w->parent) w = Find(w->parent);
    return w ? w->handle : 0;
}

bool IsTopLevel(const Window &window) {
    return !(window.style & WS_CHILD) && window.handle != kDesktopHandle;
}

// A copy, so that callers can destroy windows while they walk it. The desktop is not included.
std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    for (auto &[handle, w] : List().windows) all.push_back(handle);
    return all;
}

}  // namespace plat::ui

namespace plat {

int WindowCount() { return static_cast<int>(ui::AllWindows().size()); }

}  // namespace plat
