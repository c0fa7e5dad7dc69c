// Windows, messages and the message queue.
//
// Every window is a 16-bit handle into one window list shared by all modules of the process.
// A window has a class (its window procedure), a parent (children live in the parent's client
// area and move with it), an owner (a dialog's owner is disabled while the dialog runs modally),
// a caption, a style and a rectangle on the virtual screen (see screen.h).
//
// Sections: types and helpers | messages | styles | windows | messages and the queue | focus,
// activation and input state | painting | cursors and the system version.
#pragma once
#include <cstdint>
#include <string>

#include "platform/api.h"

namespace plat {

// ---- types and helpers ------------------------------------------------------------------------

using WPARAM = uint16_t;  // the 16-bit parameter
using LPARAM = intptr_t;  // the 32-bit parameter; wide enough to carry a native pointer
using LRESULT = intptr_t;
using HMENU = uint16_t;
using HCURSOR = uint16_t;
using HBRUSH = uint16_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

using WNDPROC = LRESULT (*)(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam);

struct POINT {
    int16_t x = 0, y = 0;
};
struct RECT {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

constexpr LPARAM MAKELPARAM(uint16_t low, uint16_t high) {
    return static_cast<LPARAM>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr uint16_t LOWORD(LPARAM value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HIWORD(LPARAM value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

VELPLAT_API void SetRect(RECT *rect, int left, int top, int right, int bottom);
VELPLAT_API void SetRectEmpty(RECT *rect);
VELPLAT_API bool IsRectEmpty(const RECT *rect);
VELPLAT_API bool PtInRect(const RECT *rect, POINT point);
VELPLAT_API void OffsetRect(RECT *rect, int dx, int dy);
VELPLAT_API void InflateRect(RECT *rect, int dx, int dy);
// Gives false (and an empty result) when the two do not overlap.
VELPLAT_API bool IntersectRect(RECT *result, const RECT *a, const RECT *b);
VELPLAT_API bool UnionRect(RECT *result, const RECT *a, const RECT *b);

// ---- messages ---------------------------------------------------------------------------------

inline constexpr uint16_t WM_NULL = 0x0000;
inline constexpr uint16_t WM_CREATE = 0x0001;  // lParam: CREATESTRUCT*
inline constexpr uint16_t WM_DESTROY = 0x0002;
inline constexpr uint16_t WM_MOVE = 0x0003;
inline constexpr uint16_t WM_SIZE = 0x0005;
inline constexpr uint16_t WM_ACTIVATE = 0x0006;  // wParam: 1 active, 0 inactive
inline constexpr uint16_t WM_SETFOCUS = 0x0007;  // wParam: the window losing the focus
inline constexpr uint16_t WM_KILLFOCUS = 0x0008; // wParam: the window getting the focus
inline constexpr uint16_t WM_ENABLE = 0x000A;
inline constexpr uint16_t WM_SETREDRAW = 0x000B;
inline constexpr uint16_t WM_SETTEXT = 0x000C;      // lParam: const char*
inline constexpr uint16_t WM_GETTEXT = 0x000D;      // wParam: size, lParam: char*
inline constexpr uint16_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint16_t WM_PAINT = 0x000F;
inline constexpr uint16_t WM_CLOSE = 0x0010;
inline constexpr uint16_t WM_QUIT = 0x0012;
inline constexpr uint16_t WM_ERASEBKGND = 0x0014;  // wParam: HDC
inline constexpr uint16_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint16_t WM_SETCURSOR = 0x0020;
inline constexpr uint16_t WM_NEXTDLGCTL = 0x0028;
inline constexpr uint16_t WM_SETFONT = 0x0030;  // wParam: HFONT, lParam: redraw
inline constexpr uint16_t WM_GETFONT = 0x0031;
inline constexpr uint16_t WM_NCDESTROY = 0x0082;
inline constexpr uint16_t WM_GETDLGCODE = 0x0087;  // lParam: MSG* of the key, or 0
inline constexpr uint16_t WM_KEYDOWN = 0x0100;     // wParam: virtual key
inline constexpr uint16_t WM_KEYUP = 0x0101;
inline constexpr uint16_t WM_CHAR = 0x0102;        // wParam: the character
inline constexpr uint16_t WM_SYSKEYDOWN = 0x0104;  // with Alt held
inline constexpr uint16_t WM_SYSKEYUP = 0x0105;
inline constexpr uint16_t WM_SYSCHAR = 0x0106;
inline constexpr uint16_t WM_INITDIALOG = 0x0110;  // wParam: first control, lParam: the param
inline constexpr uint16_t WM_COMMAND = 0x0111;     // wParam: id, lParam: MAKELPARAM(control, code)
inline constexpr uint16_t WM_HSCROLL = 0x0114;     // wParam: code, lParam: MAKELPARAM(pos, bar)
inline constexpr uint16_t WM_VSCROLL = 0x0115;
inline constexpr uint16_t WM_INITMENU = 0x0116;
inline constexpr uint16_t WM_MOUSEMOVE = 0x0200;   // lParam: MAKELPARAM(x, y) in client pixels
inline constexpr uint16_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint16_t WM_LBUTTONUP = 0x0202;
inline constexpr uint16_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint16_t WM_USER = 0x0400;

// Mouse message key flags (wParam).
inline constexpr uint16_t MK_LBUTTON = 0x0001;
inline constexpr uint16_t MK_SHIFT = 0x0004;
inline constexpr uint16_t MK_CONTROL = 0x0008;

// Virtual keys.
inline constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                          VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                          VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                          VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                          VK_DELETE = 0x2E;  // '0'..'9' and 'A'..'Z' are their own codes

// ---- styles -----------------------------------------------------------------------------------

inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;  // a title bar (and a border)
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_GROUP = 0x00020000;    // the first control of a group
inline constexpr uint32_t WS_TABSTOP = 0x00010000;  // Tab stops here

// ---- windows ----------------------------------------------------------------------------------

// A class of windows: its procedure and the brush its background is erased with (0: none).
struct WNDCLASS {
    const char *className = nullptr;
    WNDPROC windowProc = nullptr;
    HBRUSH background = 0;
    HCURSOR cursor = 0;
};
struct CREATESTRUCT {
    LPARAM createParam;
    HINSTANCE instance;
    HMENU menu;
    HWND parent;
    int16_t cy, cx, y, x;
    uint32_t style;
    const char *name;
    const char *className;
};

// The built-in classes are "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" and the dialog
// class; a program registers its own. Names match without regard to case.
VELPLAT_API bool RegisterClass(const WNDCLASS *windowClass);

// For a top-level window x, y are screen pixels; for a child, pixels in the parent's client
// area. `menuOrId` is the menu of a top-level window or the id of a child. Gives 0 on failure
// (unknown class, bad parent, or WM_CREATE answered with -1).
VELPLAT_API HWND CreateWindow(const char *className, const char *text, uint32_t style, int x,
                              int y, int width, int height, HWND parent, uint16_t menuOrId,
                              HINSTANCE instance, LPARAM createParam);
// Destroys the window and its children (and the windows it owns).
VELPLAT_API bool DestroyWindow(HWND window);
VELPLAT_API bool IsWindow(HWND window);

inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8;
VELPLAT_API bool ShowWindow(HWND window, int command);
VELPLAT_API bool IsWindowVisible(HWND window);  // visible itself and every parent
VELPLAT_API bool EnableWindow(HWND window, bool enable);  // gives whether it was disabled
VELPLAT_API bool IsWindowEnabled(HWND window);

VELPLAT_API HWND GetParent(HWND window);  // the parent of a child, else the owner
VELPLAT_API HWND GetOwner(HWND window);
VELPLAT_API HWND GetDesktopWindow();
inline constexpr int GW_HWNDFIRST = 0, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
                     GW_CHILD = 5;
VELPLAT_API HWND GetWindow(HWND window, int relation);
VELPLAT_API bool IsChild(HWND parent, HWND window);  // any depth

VELPLAT_API bool SetWindowText(HWND window, const char *text);
VELPLAT_API int GetWindowText(HWND window, char *buffer, int size);
VELPLAT_API int GetWindowTextLength(HWND window);
VELPLAT_API std::string WindowText(HWND window);
VELPLAT_API int GetClassName(HWND window, char *buffer, int size);

VELPLAT_API void GetWindowRect(HWND window, RECT *rect);  // screen pixels
VELPLAT_API void GetClientRect(HWND window, RECT *rect);  // 0,0 to the client size
// x, y as CreateWindow takes them.
VELPLAT_API bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
VELPLAT_API void ClientToScreen(HWND window, POINT *point);
VELPLAT_API void ScreenToClient(HWND window, POINT *point);
// The topmost visible window (child included) under a screen point; 0 off every window.
VELPLAT_API HWND WindowFromPoint(POINT screenPoint);
// The visible child of `parent` under a point of its client area, else `parent` (0 outside).
VELPLAT_API HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Window words.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWW_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int DWL_MSGRESULT = 0;  // a dialog's answer to a message that wants a value
inline constexpr int DWL_USER = 8;
VELPLAT_API LPARAM GetWindowLong(HWND window, int index);
// Gives the previous value. Setting GWL_WNDPROC subclasses the window: pass the messages you
// do not handle on to the saved procedure with CallWindowProc.
VELPLAT_API LPARAM SetWindowLong(HWND window, int index, LPARAM value);
VELPLAT_API WNDPROC SubclassWindow(HWND window, WNDPROC procedure);
VELPLAT_API LRESULT CallWindowProc(WNDPROC procedure, HWND window, uint16_t message,
                                   WPARAM wParam, LPARAM lParam);
VELPLAT_API LRESULT DefWindowProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam);
// The child's id (GWW_ID).
VELPLAT_API uint16_t GetDlgCtrlID(HWND window);
// Identity: procedures are plain function pointers here.
template <typename Proc>
constexpr Proc MakeProcInstance(Proc procedure, HINSTANCE) {
    return procedure;
}
template <typename Proc>
constexpr void FreeProcInstance(Proc) {}

// ---- messages and the queue -------------------------------------------------------------------

struct MSG {
    HWND hwnd = 0;
    uint16_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    POINT pt;
    uint8_t keyState = 0;  // the Shift/Ctrl/Alt state the input came with
};

VELPLAT_API LRESULT SendMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam);
VELPLAT_API bool PostMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam);
VELPLAT_API void PostQuitMessage(int exitCode);

inline constexpr uint16_t PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001;
// Gives the next message without waiting: posted and input messages first, then WM_PAINT for a
// window that needs painting. False when there is none.
VELPLAT_API bool PeekMessage(MSG *message, HWND window, uint16_t first, uint16_t last,
                             uint16_t remove);
// Waits for the next message (input comes from the backend); false on WM_QUIT or when no more
// input can come (a headless run whose script has ended).
VELPLAT_API bool GetMessage(MSG *message, HWND window, uint16_t first, uint16_t last);
// Turns a key down of a character key into WM_CHAR, posted behind it.
VELPLAT_API bool TranslateMessage(const MSG *message);
VELPLAT_API LRESULT DispatchMessage(const MSG *message);
// Handles every message now waiting and paints every window that needs it; never waits.
VELPLAT_API void PumpPendingMessages();

// ---- focus, activation and input state --------------------------------------------------------

VELPLAT_API HWND SetFocus(HWND window);  // gives the window that had the focus
VELPLAT_API HWND GetFocus();
VELPLAT_API HWND GetActiveWindow();
VELPLAT_API HWND SetActiveWindow(HWND window);
VELPLAT_API HWND SetCapture(HWND window);
VELPLAT_API void ReleaseCapture();
VELPLAT_API HWND GetCapture();
// Negative (high bit set) while the key is down; knows Shift, Ctrl and Alt.
VELPLAT_API int16_t GetKeyState(int virtualKey);

// ---- painting ---------------------------------------------------------------------------------

// rect in client pixels, or null for the whole client area.
VELPLAT_API void InvalidateRect(HWND window, const RECT *rect, bool erase);
VELPLAT_API void ValidateRect(HWND window, const RECT *rect);
// Sends WM_PAINT now when the window (or one of its children) needs painting.
VELPLAT_API void UpdateWindow(HWND window);
// The bounds of the part that needs painting; false when none does.
VELPLAT_API bool GetUpdateRect(HWND window, RECT *rect, bool erase);

// ---- cursors and the system version -----------------------------------------------------------

inline constexpr uint16_t IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514;
VELPLAT_API HCURSOR LoadCursor(HINSTANCE instance, uint16_t cursorId);
VELPLAT_API HCURSOR SetCursor(HCURSOR cursor);  // gives the one it replaces
VELPLAT_API HCURSOR GetCursor();
// Low byte the major, high byte the minor version: 3.10, the answer to "is this Windows 3".
VELPLAT_API uint16_t GetVersion();

inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYCAPTION = 4,
                     SM_CYMENU = 15;
VELPLAT_API int GetSystemMetrics(int index);

}  // namespace plat
