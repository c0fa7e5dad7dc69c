/*
 * Both entry points reduce to one rectangle, the whole screen or the other window's, and CentreIn
 * moves the window to its middle, keeping its size.
 */
#include "objlib/dialog/window_place.h"

#include <algorithm>

namespace objlib {
namespace {

void CentreIn(plat::HWND window, const plat::RECT &area) {
    plat::RECT r;
    plat::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int screenWidth = plat::GetSystemMetrics(plat::SM_CXSCREEN);
    const int screenHeight = plat::GetSystemMetrics(plat::SM_CYSCREEN);
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    // Width 300 over an area from 0 to 200 gives x = -50, which becomes 0. The inner max keeps the
    // upper bound from going below 0 for a window wider than the screen, since std::clamp needs
    // low <= high.
    x = std::clamp(x, 0, std::max(0, screenWidth - width));
    y = std::clamp(y, 0, std::max(0, screenHeight - height));
    plat::MoveWindow(window, x, y, width, height, true);
}

}  // namespace

void CentreOnScreen(plat::HWND window) {
    plat::RECT screen;
    plat::SetRect(&screen, 0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN),
                  plat::GetSystemMetrics(plat::SM_CYSCREEN));
    CentreIn(window, screen);
}

void CentreOver(plat::HWND window, plat::HWND over) {
    plat::RECT area;
    plat::GetWindowRect(over, &area);
    CentreIn(window, area);
}

}  // namespace objlib
