// Shared set-up for the windowing tests: a clean window list, a transcript, and an input
// provider that plays a list of steps as the user.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each step runs when a message loop waits for the user; after the last, no more input.
    void Play(std::vector<std::function<void()>> steps);
    int StepsLeft() const { return static_cast<int>(steps_.size()); }
    bool Saw(const std::string &line) const;

    std::vector<std::string> transcript;

private:
    std::deque<std::function<void()>> steps_;
};

// Where the user clicks a control: its centre, in screen pixels.
plat::POINT CentreOf(plat::HWND window);
void Click(plat::HWND window);
void DoubleClick(plat::HWND window);
// A point in a window's client area, in screen pixels.
plat::POINT ScreenPoint(plat::HWND window, int x, int y);
void TypeText(const std::string &text);

// A template with the controls given, registered under `name`.
const plat::DialogTemplate *MakeTemplate(const char *name, const char *caption,
                                         std::vector<plat::DialogItem> items, int16_t cx = 200,
                                         int16_t cy = 120, uint32_t style = 0);

// A dialog procedure that ends with the id of any button command, and records every command.
struct CommandLog {
    struct Entry {
        uint16_t id, code;
    };
    std::vector<Entry> entries;
};
extern CommandLog *gCommands;
int16_t EndOnButtonProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Records commands without ending.
int16_t RecordingProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// A dialog of the given controls for each test: Run shows it, plays `body` in it as the user's
// first step and closes it; the commands the controls send are recorded in `log`. The template
// is registered once per name.
class ControlDialogTest : public UiTest {
protected:
    ControlDialogTest(const char *name, const char *caption, std::vector<plat::DialogItem> items)
        : name_(name), caption_(caption), items_(std::move(items)) {}
    void SetUp() override;
    void TearDown() override;
    void Run(std::function<void(plat::HWND)> body);
    // How many commands of `code` control `id` sent.
    int Count(uint16_t id, uint16_t code) const;

    CommandLog log;

private:
    const char *name_;
    const char *caption_;
    std::vector<plat::DialogItem> items_;
};

}  // namespace uitest
