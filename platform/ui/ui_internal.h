// The window list and the shared state of the windowing layer (not part of the interface).
#pragma once
#include <cairo.h>

#include <cstdint>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/gdi.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/user.h"

namespace plat::ui {

// The look of the system.
inline constexpr COLORREF kDesktopColour = RGB(0, 128, 128);
inline constexpr COLORREF kFaceColour = RGB(192, 192, 192);   // dialogs and buttons
inline constexpr COLORREF kShadowColour = RGB(128, 128, 128);
inline constexpr COLORREF kWindowColour = RGB(255, 255, 255);  // edits and lists
inline constexpr COLORREF kTextColour = RGB(0, 0, 0);
inline constexpr COLORREF kGrayTextColour = RGB(128, 128, 128);
inline constexpr COLORREF kHighlightColour = RGB(0, 0, 128);
inline constexpr COLORREF kActiveCaptionColour = RGB(0, 0, 128);
inline constexpr COLORREF kInactiveCaptionColour = RGB(128, 128, 128);
inline constexpr int kCaptionHeight = 20;
inline constexpr int kMenuBarHeight = 20;
inline constexpr int kScrollBarWidth = 16;

// State a built-in class keeps per window.
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct DialogState {
    DLGPROC procedure = nullptr;
    bool modal = false;
    bool ended = false;
    int16_t result = 0;
    uint16_t defaultId = IDOK;
    int baseX = 8, baseY = 16;  // dialog base units in pixels
    LPARAM words[4] = {};       // DWL_MSGRESULT, DWL_USER, ...
    std::string templateName;
};

struct Window {
    HWND handle = 0;
    std::string className;
    WNDPROC procedure = nullptr;
    HBRUSH background = 0;
    std::string text;
    uint32_t style = 0;
    uint16_t id = 0;
    HWND parent = 0, owner = 0;
    HINSTANCE instance = 0;
    RECT rect;                   // the whole window, screen pixels
    std::vector<HWND> children;  // in creation order: the tab order; the first is on top
    cairo_region_t *update = nullptr;  // client pixels
    bool erase = false;
    bool frameDirty = true;  // caption, border or menu bar to draw
    bool redraw = true;      // WM_SETREDRAW
    bool destroying = false;
    HMENU menu = 0;
    bool ownsMenu = false;
    LPARAM userData = 0;
    HFONT font = 0;
    HWND lastFocus = 0;  // a top-level window gives the focus back to it when activated
    std::unique_ptr<WindowExtra> extra;
    std::unique_ptr<DialogState> dialog;

    ~Window();
};

// ---- the window list (window_list.cpp) --------------------------------------------------------
Window *Find(HWND window);
Window &Desktop();
HWND NewWindowHandle();
void AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(HWND window);
// Top-level windows, topmost first (the desktop is not among them).
std::vector<HWND> &TopLevels();
void BringToFront(HWND window);
HWND RootOf(HWND window);  // the top-level window a child belongs to
bool IsTopLevel(const Window &window);
std::vector<HWND> AllWindows();

// ---- geometry (window_geometry.cpp) -----------------------------------------------------------
int FrameWidth(const Window &window);
bool HasCaption(const Window &window);
RECT ClientRectOnScreen(const Window &window);
RECT CaptionRectOnScreen(const Window &window);  // empty without a caption
RECT MenuBarRectOnScreen(const Window &window);  // empty without a menu
bool EffectivelyVisible(const Window &window);
bool EffectivelyEnabled(const Window &window);
// What of the client area is visible on the screen (screen pixels): inside every parent's
// client area, not under a top-level window above its own.
cairo_region_t *VisibleClientRegion(const Window &window);
cairo_region_t *VisibleWindowRegion(const Window &window);  // whole window rectangle

// ---- painting (paint.cpp) ---------------------------------------------------------------------
void InvalidateScreenArea(const RECT &screenRect);  // every window that shows part of it
void InvalidateWhole(HWND window);                  // client, frame and children
bool NeedsPaint(const Window &window);
HWND NextWindowToPaint(HWND within);
void PaintFrame(Window &window);  // caption, border and menu bar
void PaintEverything();
void MarkScreenChanged();
bool TakeScreenChanged();

// ---- the queue (queue.cpp) --------------------------------------------------------------------
bool PeekInternal(MSG *message, HWND window, uint16_t first, uint16_t last, uint16_t remove,
                  bool pollInput);
void PostFront(const MSG &message);
// Keyboard input: delivered to whatever has the focus when it is taken.
void PostKeyboardInput(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam);
void DropMessagesFor(HWND window);
// Waits for input from the backend or the provider; false when none can come.
bool WaitForInput();
bool PollInput();
// The modal loop of a dialog or message box; false when it ended for want of input.
bool RunModalLoop(HWND dialog, const bool &ended);
extern int modalDepth;
extern uint8_t keyState;

// ---- focus (focus.cpp) ------------------------------------------------------------------------
void ForgetWindowFocus(HWND window);  // the window is going
void ActivateAfterClose(HWND closing);

// ---- the virtual screen and backends (screen.cpp) ---------------------------------------------
cairo_surface_t *ScreenSurface();
void ReleaseScreenSurface();
int ScreenWidth();
int ScreenHeight();
struct Backend {
    virtual ~Backend() = default;
    virtual bool Wait() = 0;  // blocks for input; false when none can come
    virtual bool Poll() = 0;  // takes input that is there now
    virtual void Present() {}
    virtual bool SaveShown(const char *) { return false; }
};
Backend &CurrentBackend();
std::unique_ptr<Backend> MakeScreenBackend(const char *title, std::string *why);
bool CallInputProvider();
bool AskProvider(bool waiting);  // marks the call as a wait or a poll
void ApplyCursor(HCURSOR cursor);
void InjectSecondDown(POINT screen);  // input.cpp

// ---- classes (classes.cpp) --------------------------------------------------------------------
const WNDCLASS *FindClass(const std::string &name);
void RegisterBuiltInClasses();
LRESULT StaticProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT EditProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT DialogProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT DesktopProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT MenuPopupProc(HWND, uint16_t, WPARAM, LPARAM);
LRESULT MessageIconProc(HWND, uint16_t, WPARAM, LPARAM);
inline constexpr const char *kDialogClass = "#32770";
inline constexpr const char *kMenuPopupClass = "#32768";
inline constexpr const char *kMessageIconClass = "#msgicon";

// ---- controls (shared helpers, control_support.cpp) -----------------------------------------------
void NotifyParent(HWND control, uint16_t code);
HFONT ControlFont(HWND control);
// Draws text with "&" prefixes as DrawText does, in the window's font and the given colour.
void DrawControlText(HDC dc, HWND control, const std::string &text, RECT rect, uint16_t format,
                     COLORREF colour);
void Draw3dFrame(HDC dc, RECT rect, bool pressed);
void FillSolid(HDC dc, const RECT &rect, COLORREF colour);
void DrawFocusRect(HDC dc, const RECT &rect);
char MnemonicOf(const std::string &text);  // upper-cased, 0 when none
std::string StripPrefixes(const std::string &text);
std::string ClassOf(HWND window);  // upper case
uint32_t ButtonType(HWND window);
bool IsPushButton(HWND window);

// ---- menus (menu.cpp) -------------------------------------------------------------------------
void PaintMenuBar(Window &window, cairo_t *cr);
bool MenuBarClick(HWND window, POINT screenPoint);
// Alt and a letter: opens the popup of the menu bar item with that mnemonic.
bool MenuBarMnemonic(HWND window, char key);
void ReleaseMenusOf(Window &window);
void ResetMenus();

// ---- GDI internals (gdi_objects.cpp) ----------------------------------------------------------
void ResetGdi();
// The dialog font and its base units.
HFONT DialogFont();
void DialogBaseUnits(int *x, int *y);
std::string ToUtf8(const std::string &ansi);

// ---- dialogs (dialog.cpp) --------------------------------------------------------------------
void ShowDefaultButton(HWND dialog, HWND focus);
void FocusControl(HWND dialog, HWND control);
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate *t, HWND owner, DLGPROC procedure,
                        LPARAM param, bool modal);
// Runs a modal dialog; `noInputResult` is its end when no more input can come.
int16_t RunModal(HINSTANCE instance, const DialogTemplate *t, HWND owner, DLGPROC procedure,
                 LPARAM param, int16_t noInputResult = -1);

// ---- message boxes (msgbox.cpp) ---------------------------------------------------------------
int16_t RunMessageBox(HWND owner, const std::string &text, const std::string &caption,
                      uint16_t style);

}  // namespace plat::ui
