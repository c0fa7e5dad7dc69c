// Message boxes: shown as dialogs, answered by their buttons, the keyboard, a handler, or their
// default when nobody can answer; the beep.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// Runs message boxes and checks their look, their answer and the log they leave. MessageBox blocks
// until it is answered, so a test first queues its steps with Play; they run while the box is
// open, inspect it as the active window and answer it. Values seen inside are stored in locals and
// checked after the call returns. Without queued steps, a handler or the default button gives the
// answer.
class MessageBoxTest : public UiTest {};

// Walks the box's children in sibling order and returns 0 if none matches. The text is compared
// whole, so the mnemonic's ampersand must be given.
HWND ButtonWithText(HWND box, const char *text) {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (WindowText(c) == text) return c;
    return 0;
}

TEST_F(MessageBoxTest, TheBoxShowsCaptionTextAndButtonsAndGivesTheAnswer) {
    std::string caption, text;
    int buttons = 0;
    Play({[&] {
        HWND box = GetActiveWindow();
        caption = WindowText(box);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[16];
            GetClassName(c, cls, sizeof cls);
            if (std::string(cls) == "BUTTON") ++buttons;
            if (std::string(cls) == "STATIC") text = WindowText(c);
        }
        // Answers the box, so everything that needs it open has to be read before this.
        uitest::Click(ButtonWithText(box, "&No"));
    }});
    EXPECT_EQ(MessageBox(0, "First line\nSecond line", "KELP Message", kMbYesNo | kMbIconStop), kIdNo);
    EXPECT_EQ(caption, "KELP Message");
    EXPECT_EQ(text, "First line\nSecond line");
    EXPECT_EQ(buttons, 2);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].answer, kIdNo);
    // The trace writes the line break as a backslash and an n, and the button names without their
    // ampersands.
    EXPECT_TRUE(Saw("message box \"KELP Message\" \"First line\\nSecond line\" [Yes No] stop"));
    EXPECT_TRUE(Saw("message box answered No"));
    EXPECT_EQ(WindowCount(), 0);
}

struct KeyCase {
    const char *name;
    uint16_t style;
    uint16_t key;
    int16_t expected;  // 0: the box stays open
};

// Makes GoogleTest print the case's name instead of the raw bytes of the structure.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, EnterTakesTheDefaultAndEscCancelsWhereThereIsACancel) {
    const KeyCase &c = GetParam();
    bool open = false;
    // The second step finds out whether the first key closed the box. If it is still open, Enter
    // closes it, as otherwise MessageBox would not return.
    Play({[&] { InjectKey(c.key, 0); }, [&] {
              open = GetActiveWindow() != 0;
              if (open) InjectKey(VK_RETURN, 0);
          }});
    int16_t answer = MessageBox(0, "Question?", "Box", c.style);
    if (c.expected) {
        EXPECT_EQ(answer, c.expected);
    } else {
        // The answer is not checked here, because it comes from the closing Enter and not from the
        // key under test.
        EXPECT_TRUE(open);
    }
}

// Esc answers OK where that is the only button, but does nothing in a Yes/No box, which has no
// Cancel.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeys,
    ::testing::Values(KeyCase{"EnterOk", kMbOk, VK_RETURN, kIdOk},
                      KeyCase{"EscOk", kMbOk, VK_ESCAPE, kIdOk},
                      KeyCase{"EscOkCancel", kMbOkCancel, VK_ESCAPE, kIdCancel},
                      KeyCase{"EnterSecondDefault", kMbYesNo | kMbDefButton2, VK_RETURN, kIdNo},
                      KeyCase{"MnemonicYes", kMbYesNo, 'Y', kIdYes},
                      KeyCase{"EscYesNoStays", kMbYesNo, VK_ESCAPE, 0}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(MessageBoxTest, TheBoxIsCentredOnTheScreen) {
    RECT r{};
    Play({[&] {
        // The rectangle has to be taken while the box is up; its window is gone once it is
        // answered.
        GetWindowRect(GetActiveWindow(), &r);
        InjectKey(VK_RETURN, 0);
    }});
    MessageBox(0, "A line of text for the box", "Centred", kMbOk | kMbIconExclamation);
    // Compares midpoints, with a few pixels of tolerance: on a screen 1024 wide, the box's middle
    // must lie within 4 of 512.
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 4);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 8);
    EXPECT_GT(r.right - r.left, 100);
}

TEST_F(MessageBoxTest, WithoutInputTheDefaultButtonAnswers) {
    // No steps are queued, so the first button answers, or the second where the style makes that
    // the default.
    EXPECT_EQ(MessageBox(0, "x", "y", kMbOkCancel), kIdOk);
    EXPECT_EQ(MessageBox(0, "x", "y", kMbYesNo | kMbDefButton2), kIdNo);
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(MessageBoxTest, AHandlerAnswersBeforeTheBoxIsShown) {
    // A result of 0 means the handler declines. The box titled Other then falls back to its
    // default, Yes, and both boxes are logged.
    SetMessageBoxHandler([](const ShownMessageBox &box) -> int16_t { return box.caption == "Ask" ? kIdNo : 0; });
    EXPECT_EQ(MessageBox(0, "?", "Ask", kMbYesNo), kIdNo);
    EXPECT_EQ(MessageBox(0, "?", "Other", kMbYesNo), kIdYes);
    EXPECT_EQ(MessageBoxLog().size(), 2u);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledUnderTheBox) {
    HWND owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, 0);
    // Starts as true, so the test also fails if the step never runs.
    bool enabled = true;
    Play({[&] {
        enabled = IsWindowEnabled(owner);
        InjectKey(VK_RETURN, 0);
    }});
    MessageBox(owner, "text", "caption", kMbOk | kMbIconInformation);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, TheBeepIsCountedAndTold) {
    MessageBeep(0);
    MessageBeep(0);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_TRUE(Saw("beep"));
    // Clearing the log also resets the beep count.
    ClearMessageBoxLog();
    EXPECT_EQ(BeepCount(), 0);
}

}  // namespace
