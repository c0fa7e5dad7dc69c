#include "host_window.h"

using namespace plat;

namespace velhost {
namespace {

LRESULT HostProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // Closing the host window is the end of the run's windows, not of the program.
    if (message == WM_CLOSE) return 0;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND CreateHostWindow() {
    WNDCLASS cls;
    cls.className = "VelHost";
    cls.windowProc = HostProc;
    cls.background = GetStockObject(WHITE_BRUSH);
    RegisterClass(&cls);
    return CreateWindow("VelHost", "VELHOST", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, 0, 0);
}

}  // namespace velhost
