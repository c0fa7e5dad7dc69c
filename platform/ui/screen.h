// The virtual screen, its two backends, input as the user gives it, the transcript and shots.
//
// Every window draws into one virtual screen in memory (default 1024 x 768). A backend shows it
// and brings the input: the headless backend (the default; every test uses it) takes input only
// from the input provider a script runner or a test installs; the screen backend shows the
// virtual screen in one SDL2 window and turns its mouse and keyboard into input. The libraries
// never choose: the host program does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/api.h"
#include "platform/ui/user.h"

namespace plat {

// ---- backends -------------------------------------------------------------------------------

VELPLAT_API void UseHeadlessBackend();
// Opens the SDL2 window (title as given); false when no display can be opened (the headless
// backend stays), with the display library's reason in *why when given. Nothing is printed: the
// program tells its user.
VELPLAT_API bool UseScreenBackend(const char *title, std::string *why = nullptr);
VELPLAT_API bool ScreenBackendActive();
// Sets the size of the virtual screen; only before the first window is created.
VELPLAT_API bool SetScreenSize(int width, int height);

// Called whenever a message loop has nothing left to do and would wait for the user. It gives
// input (InjectKey, InjectClick, ... or anything else) and returns true, or returns false when
// no more input will come: then a modal dialog ends with -1 and a message box with its default
// button. With the screen backend it is called between the user's own events.
using InputProvider = std::function<bool()>;
VELPLAT_API void SetInputProvider(InputProvider provider);
// While the provider runs: true when the loop that asked waits for input (GetMessage, a modal
// loop), false when it only looked whether input is there (PeekMessage).
VELPLAT_API bool InputIsAwaited();
// How deep in modal loops the program is now (0 at top level).
VELPLAT_API int ModalDepth();

// ---- input as the user gives it ---------------------------------------------------------------

inline constexpr uint8_t kShift = 1, kControl = 2, kAlt = 4;
// A key pressed and released at the focused window (WM_KEYDOWN, WM_CHAR where the key has one,
// WM_KEYUP), with the modifiers held.
VELPLAT_API void InjectKey(uint16_t virtualKey, uint8_t modifiers);
// One character typed: the key of a letter, digit or space (down and up, with Shift for a capital),
// which the loop turns into WM_CHAR; any other character comes as WM_CHAR alone.
VELPLAT_API void InjectChar(char character);
// A click (or double click) of the left button at a screen point, delivered to the window under
// it as the user's would be: not to a disabled window.
VELPLAT_API void InjectClick(POINT screenPoint, bool doubleClick);
VELPLAT_API void InjectMouseDown(POINT screenPoint);
VELPLAT_API void InjectMouseMove(POINT screenPoint);
VELPLAT_API void InjectMouseUp(POINT screenPoint);

// ---- the transcript ---------------------------------------------------------------------------

// Receives one line for each window shown, message box, beep and cursor change.
using TranscriptSink = std::function<void(const std::string &line)>;
VELPLAT_API void SetTranscriptSink(TranscriptSink sink);
VELPLAT_API void Transcript(const std::string &line);

// ---- shots ------------------------------------------------------------------------------------

// Paints whatever needs painting, then writes the virtual screen (or one window's rectangle of it)
// as PNG. With the screen backend, SaveScreenPng writes what the SDL2 window shows.
VELPLAT_API bool SaveScreenPng(const char *path);
VELPLAT_API bool SaveWindowPng(HWND window, const char *path);
// The colour of one pixel of the virtual screen (0xFFFFFFFF outside).
VELPLAT_API COLORREF ScreenPixel(int x, int y);

// Destroys every window and GDI object, for tests that want a clean start.
VELPLAT_API void ResetWindowing();
VELPLAT_API int WindowCount();

}  // namespace plat
