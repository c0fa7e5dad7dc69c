/*
 * Answers each message box at once, through the installed handler or, when there is none or it
 * gives 0, with the default button of the box's style. The box is then logged together with that
 * answer, so the handler sees an answer of 0 and a log that does not yet hold this box.
 */
#include "platform/msgbox.h"

namespace plat {
namespace {

MessageBoxHandler &Handler() {
    static MessageBoxHandler handler;
    return handler;
}
std::vector<ShownMessageBox> &Log() {
    static std::vector<ShownMessageBox> log;
    return log;
}
int gBeeps = 0;

// The button a box answers with when nobody presses one: the default button of its set.
int16_t DefaultAnswer(uint16_t style) {
    // Style 0x0103 masks to 3, Yes, No and Cancel, and its second button answers kIdNo (7).
    bool second = (style & kMbDefButton2) != 0;
    switch (style & kMbButtonMask) {
    case kMbOkCancel: return second ? kIdCancel : kIdOk;
    case kMbYesNo: return second ? kIdNo : kIdYes;
    case kMbYesNoCancel: return second ? kIdNo : kIdYes;
    default: return kIdOk;
    }
}

}  // namespace

int16_t MessageBox(HWND, const char *text, const char *caption, uint16_t style) {
    ShownMessageBox box{text ? text : "", caption ? caption : "Error", style, 0};
    int16_t answer = Handler() ? Handler()(box) : 0;
    box.answer = answer != 0 ? answer : DefaultAnswer(style);
    Log().push_back(box);
    return box.answer;
}

void MessageBeep(uint16_t) { ++gBeeps; }

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }
// This is the live log, not a copy: later boxes add to it and clearing empties it.
const std::vector<ShownMessageBox> &MessageBoxLog() { return Log(); }
int BeepCount() { return gBeeps; }

void ClearMessageBoxLog() {
    Log().clear();
    gBeeps = 0;
}

}  // namespace plat
