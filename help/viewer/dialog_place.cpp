/*
 * Centres a window on a point, the middle of the screen or of another window, then shifts it to
 * stay on the screen.
 */
#include <algorithm>

#include "help/viewer/help_window.h"

using namespace plat;

namespace help {
namespace {

void PlaceCentred(HWND window, int centreX, int centreY) {
    RECT r;
    GetWindowRect(window, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // On a 640-pixel-wide screen, a 400-pixel window centred at 600 starts at 240, not 400. A
    // window wider than the screen starts at 0.
    int x = std::clamp(centreX - width / 2, 0, std::max(0, sw - width));
    int y = std::clamp(centreY - height / 2, 0, std::max(0, sh - height));
    MoveWindow(window, x, y, width, height, false);
}

}  // namespace

void CentreOnScreen(HWND window) {
    PlaceCentred(window, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
}

void CentreOver(HWND window, HWND over) {
    RECT r;
    GetWindowRect(over, &r);
    PlaceCentred(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace help
