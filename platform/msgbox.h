// Message boxes and the beep.
//
// A box is a modal dialog (platform/ui): the user answers it, or a handler a host or test installs
// answers it before it is shown; when no more input can come (headless, no script) its default
// button answers. Every box and beep is also recorded so that a test can read what was shown, and
// goes to the transcript (platform/ui/screen.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"

namespace plat {

enum MessageBoxStyle : uint16_t {
    kMbOk = 0x0000,
    kMbOkCancel = 0x0001,
    kMbYesNoCancel = 0x0003,
    kMbYesNo = 0x0004,
    kMbButtonMask = 0x000F,
    kMbIconStop = 0x0010,
    kMbIconQuestion = 0x0020,
    kMbIconExclamation = 0x0030,
    kMbIconInformation = 0x0040,
    kMbIconMask = 0x00F0,
    kMbDefButton2 = 0x0100,
    kMbApplModal = 0x0000,
    kMbSystemModal = 0x1000,
    kMbTaskModal = 0x2000,
};

enum MessageBoxAnswer : int16_t {
    kIdOk = 1,
    kIdCancel = 2,
    kIdYes = 6,
    kIdNo = 7,
};

// Shows a box owned by `owner` and gives the button pressed, or 0 when no box could be shown.
VELPLAT_API int16_t MessageBox(HWND owner, const char *text, const char *caption, uint16_t style);
// Sounds the system beep.
VELPLAT_API void MessageBeep(uint16_t kind);

struct ShownMessageBox {
    std::string text, caption;
    uint16_t style = 0;
    int16_t answer = 0;
};
// Answers each box; returning 0 lets the default button answer.
using MessageBoxHandler = std::function<int16_t(const ShownMessageBox &box)>;
VELPLAT_API void SetMessageBoxHandler(MessageBoxHandler handler);
// Boxes shown and beeps sounded since the last ClearMessageBoxLog.
VELPLAT_API const std::vector<ShownMessageBox> &MessageBoxLog();
VELPLAT_API int BeepCount();
VELPLAT_API void ClearMessageBoxLog();
// Whether a window is a message box on the screen now, and the text it shows.
VELPLAT_API bool IsMessageBoxWindow(HWND window);
VELPLAT_API std::string MessageBoxWindowText(HWND window);

}  // namespace plat
