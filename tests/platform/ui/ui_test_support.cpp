/*
 * Resets the windowing around each test and plays scripted steps in place of a user. Play queues
 * the steps, and the input provider runs one each time a message loop asks for input.
 * ControlDialogTest builds on this: its Run shows a dialog, plays a body in it and closes it,
 * while the dialog procedures write commands to the log that gCommands points to. Templates made
 * here stay registered between tests.
 */
#include "ui_test_support.h"

#include <list>
#include <set>
#include <string>

using namespace plat;

namespace uitest {

// Points to the running fixture's own log and owns nothing. It is null outside a
// ControlDialogTest, so both dialog procedures check it before recording.
CommandLog *gCommands = nullptr;

void UiTest::SetUp() {
    ResetWindowing();
    ClearMessageBoxLog();
    SetMessageBoxHandler(nullptr);
    transcript.clear();
    // The sink holds this fixture's address, so TearDown has to take it out before the fixture is
    // gone.
    SetTranscriptSink([this](const std::string &line) { transcript.push_back(line); });
}

void UiTest::TearDown() {
    ResetWindowing();
    SetTranscriptSink(nullptr);
    SetInputProvider(nullptr);
}

void UiTest::Play(std::vector<std::function<void()>> steps) {
    steps_.assign(steps.begin(), steps.end());
    SetInputProvider([this]() {
        if (steps_.empty()) return false;
        auto step = steps_.front();
        // Removed before it runs: a step that opens a dialog starts a nested loop, which must be
        // given the next step and not the same one again.
        steps_.pop_front();
        step();
        return true;
    });
}

bool UiTest::Saw(const std::string &line) const {
    for (const std::string &l : transcript)
        if (l == line) return true;
    return false;
}

POINT CentreOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

void Click(HWND window) { InjectClick(CentreOf(window), false); }
void DoubleClick(HWND window) { InjectClick(CentreOf(window), true); }

POINT ScreenPoint(HWND window, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(window, &p);
    return p;
}

void TypeText(const std::string &text) {
    for (char c : text) InjectChar(c);
}

const DialogTemplate *MakeTemplate(const char *name, const char *caption, std::vector<DialogItem> items,
                                   int16_t cx, int16_t cy, uint32_t style) {
    // Kept for the life of the test process.
    static std::list<std::vector<DialogItem>> itemStore;
    static std::list<DialogTemplate> templates;
    // The items are stored first because the template points into them. Lists keep their elements
    // in place as they grow, so pointers handed out earlier stay valid.
    itemStore.push_back(std::move(items));
    templates.push_back(DialogTemplate{name, caption,
                                       style ? style : (WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU),
                                       nullptr, 10, 10, cx, cy, itemStore.back().data(),
                                       static_cast<uint16_t>(itemStore.back().size())});
    RegisterDialogTemplate(&templates.back());
    return &templates.back();
}

void ControlDialogTest::SetUp() {
    UiTest::SetUp();
    gCommands = &log;
    static std::set<std::string> made;
    // insert reports true only for a new name. Later tests with the same name get the first
    // template, so one name must stand for one set of controls.
    if (made.insert(name_).second) MakeTemplate(name_, caption_, items_);
}

void ControlDialogTest::TearDown() {
    gCommands = nullptr;
    UiTest::TearDown();
}

void ControlDialogTest::Run(std::function<void(HWND)> body) {
    Play({[body] { body(GetActiveWindow()); }, [] { EndDialog(GetActiveWindow(), 1); }});
    DialogBox(0, name_, 0, RecordingProc);
}

int ControlDialogTest::Count(uint16_t id, uint16_t code) const {
    int n = 0;
    for (const auto &e : log.entries) n += e.id == id && e.code == code;
    return n;
}

// Ends the dialog for push buttons, and for an id that has no control; check boxes, radio buttons
// and other controls are recorded only.
int16_t EndOnButtonProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND) {
        if (gCommands) gCommands->entries.push_back({wParam, HIWORD(lParam)});
        HWND control = GetDlgItem(dialog, wParam);
        char cls[16] = {};
        GetClassName(control, cls, sizeof cls);
        if (std::string(cls) == "BUTTON" || !control) {
            uint32_t type = GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK;
            if (!control || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) EndDialog(dialog, static_cast<int16_t>(wParam));
        }
        return 1;
    }
    return 0;
}

int16_t RecordingProc(HWND, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND && gCommands) gCommands->entries.push_back({wParam, HIWORD(lParam)});
    return message == WM_COMMAND;
}

}  // namespace uitest
