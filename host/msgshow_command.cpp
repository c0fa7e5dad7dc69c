/*
 * Loads VELMSG.SYS, subclasses the host window and runs a message loop until a quit is posted.
 * RunMessageShow puts the display procedure, the id and the window's previous procedure in the one
 * `shown` record, and MessageAreaProc reads them from there when it repaints or passes a message
 * on, so one run at a time can use the record. On the way out the window gets its old procedure
 * back before the record is cleared and the module freed.
 */
#include "msgshow_command.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "msgshow/velmsg.h"

using namespace plat;

namespace velhost {
namespace {

// What the host window's subclass needs while the command runs.
struct Shown {
    VelMsgShowProc show = nullptr;
    uint16_t id = 0;
    WNDPROC hostProc = nullptr;
};
Shown shown;

LRESULT MessageAreaProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // The window's own painting erases the area; the message goes on top of it.
        LRESULT result = CallWindowProc(shown.hostProc, window, message, wParam, lParam);
        shown.show(window, 0, shown.id, 0);
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) PostQuitMessage(0);
        return 0;
    // The close goes no further than this, so it ends the loop but does not destroy the window.
    case WM_CLOSE: PostQuitMessage(0); return 0;
    default: return CallWindowProc(shown.hostProc, window, message, wParam, lParam);
    }
}

}  // namespace

bool ParseMessageId(const char *text, uint16_t *id) {
    if (!text) return false;
    bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char *digits = hex ? text + 2 : text;
    if (!*digits) return false;
    uint32_t value = 0;
    for (const char *c = digits; *c; ++c) {
        unsigned char ch = static_cast<unsigned char>(*c);
        if (hex ? !std::isxdigit(ch) : !std::isdigit(ch)) return false;
        // The value is at most 0xFFFF before this step, so the product cannot overflow 32 bits.
        // "65536" is refused at its last digit: 6553 * 10 + 6 is above 0xFFFF.
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(std::isdigit(ch) ? ch - '0' : std::tolower(ch) - 'a' + 10);
        if (value > 0xFFFF) return false;
    }
    *id = static_cast<uint16_t>(value);
    return true;
}

int RunMessageShow(HWND host, uint16_t id) {
    HINSTANCE module = LoadModule("VELMSG.SYS");
    // A handle below 32 is an error code, with no module to free.
    if (module < 32) {
        std::fprintf(stderr, "velhost: VELMSG.SYS cannot be loaded (error %u)\n", module);
        return -1;
    }
    auto show = reinterpret_cast<VelMsgShowProc>(GetModuleProc(module, "VELMSGSHOW"));
    if (!show) {
        std::fprintf(stderr, "velhost: VELMSG.SYS has no export VELMSGSHOW\n");
        FreeModule(module);
        return -1;
    }
    shown = {show, id, nullptr};
    shown.hostProc = SubclassWindow(host, MessageAreaProc);
    PumpPendingMessages();  // the window's background first, then the message over it
    int length = show(host, 0, id, 0);
    Transcript("msgshow " + std::to_string(id) + " -> " + std::to_string(length));
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    SubclassWindow(host, shown.hostProc);
    shown = {};
    FreeModule(module);
    return length;
}

}  // namespace velhost
