// Menus: built from data, enabled and greyed, commands that reach the window, the mouse path.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// Builds a small menu from static tables, hangs it on a modal dialog and checks which commands
// reach that dialog. Tests hand a list of steps to Run, which queues them and opens the dialog;
// the steps then choose items directly or through injected mouse and key input. Accepted commands
// end up in the fixture's log, which is examined after the dialog has closed.
const MenuItem kFile[] = {{"&Open...", 10, 0, nullptr, 0},
                          {"&Save", 11, MF_GRAYED, nullptr, 0},
                          {nullptr, 0, MF_SEPARATOR, nullptr, 0},
                          {"E&xit", 12, 0, nullptr, 0}};
const MenuItem kTools[] = {{"&Sort", 20, 0, nullptr, 0}};
// The last number is the length of the item array and must follow any change to it. Sort is not
// greyed itself; only its popup is.
const MenuItem kBar[] = {{"&File", 0, MF_POPUP, kFile, 4}, {"&Tools", 0, MF_POPUP | MF_GRAYED, kTools, 1}};
const MenuTemplate kMenu{"TESTMENU", kBar, 2};

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before any dialog runs, so that commands are recorded in this test's own log.
        uitest::gCommands = &log;
        // The templates are registered once per process, not once per test. The dialog's data is
        // static, so the pointers handed over stay valid after SetUp returns.
        static bool made = false;
        if (!made) {
            RegisterMenuTemplate(&kMenu);
            static const DialogItem items[] = {{IDOK, "BUTTON", "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON}};
            static const DialogTemplate t{"MENUDLG", "With a menu", WS_POPUP | WS_CAPTION, "TestMenu",
                                          10, 10, 150, 80, items, 1};
            RegisterDialogTemplate(&t);
        }
        made = true;
    }
    void TearDown() override {
        // The log dies with the fixture, so the global pointer must not outlast it.
        uitest::gCommands = nullptr;
        UiTest::TearDown();
    }
    void Run(std::vector<std::function<void(HWND)>> steps) {
        std::vector<std::function<void()>> played;
        // The active window is looked up when the step runs, since the dialog does not exist yet
        // while the steps are being queued. Each step is copied into its wrapper.
        for (auto &s : steps) played.push_back([s] { s(GetActiveWindow()); });
        // Ends the dialog after the last step; DialogBox is modal and returns only then.
        played.push_back([] { EndDialog(GetActiveWindow(), 1); });
        Play(played);
        DialogBox(0, "MENUDLG", 0, uitest::RecordingProc);
    }
    uitest::CommandLog log;
};

TEST_F(MenuTest, TheMenuIsBuiltFromItsTemplate) {
    // The template is named TESTMENU, so this also shows that the lookup ignores case.
    HMENU menu = LoadMenu(0, "testmenu");
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 3), 12);
    // An entry that opens a popup has no command id of its own.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFF);
    char text[32];
    // A search by command goes down into the popups. The length of 5 counts the ampersand.
    EXPECT_EQ(GetMenuString(menu, 12, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "E&xit");
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_GRAYED), -1);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(LoadMenu(0, "NOSUCH"), 0);
}

TEST_F(MenuTest, CommandsReachTheWindowOnlyWhileEnabled) {
    Run({[](HWND d) {
             EXPECT_TRUE(ChooseMenuCommand(d, 10));
             EXPECT_FALSE(ChooseMenuCommand(d, 11));  // greyed
             EXPECT_FALSE(ChooseMenuCommand(d, 20));  // its popup is greyed
             EXPECT_FALSE(ChooseMenuCommand(d, 77));  // no such item
         },
         [](HWND d) {
             HMENU menu = GetMenu(d);
             // The return value is the item's former state, here greyed.
             EXPECT_EQ(EnableMenuItem(menu, 11, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
             EnableMenuItem(menu, 10, MF_BYCOMMAND | MF_GRAYED);
             DrawMenuBar(d);
             EXPECT_TRUE(ChooseMenuCommand(d, 11));
             EXPECT_FALSE(ChooseMenuCommand(d, 10));
         }});
    // Only the two accepted choices, one from each step, leave an entry; the refused ones leave
    // none.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].id, 10);
    EXPECT_EQ(log.entries[0].code, 0);
    EXPECT_EQ(log.entries[1].id, 11);
}

TEST_F(MenuTest, TheMouseOpensAPopupUnderTheBarWhereKeysAndMnemonicsChoose) {
    auto openFile = [](HWND d) {
        RECT w;
        GetWindowRect(d, &w);
        POINT origin{0, 0};
        // Gives the top of the client area on the screen. Half a menu height above it is the
        // middle of the bar.
        ClientToScreen(d, &origin);
        // "File" on the bar, just above the client area; the popup runs until it is closed.
        InjectMouseDown({static_cast<int16_t>(w.left + 20), static_cast<int16_t>(origin.y - GetSystemMetrics(SM_CYMENU) / 2)});
    };
    // Three rounds: Down and Enter take the first item, x takes Exit, and Escape closes the popup
    // without a command, hence two entries.
    Run({openFile, [](HWND) { InjectKey(VK_DOWN, 0); }, [](HWND) { InjectKey(VK_RETURN, 0); },
         openFile, [](HWND) { InjectChar('x'); },
         openFile, [](HWND) { InjectKey(VK_ESCAPE, 0); }});
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].id, 10);  // Open, the first item
    EXPECT_EQ(log.entries[1].id, 12);  // E&xit by its mnemonic
}

TEST_F(MenuTest, AltAndAMnemonicOpenThePopupFromTheKeyboard) {
    Run({[](HWND) { InjectKey('F', kAlt); }, [](HWND) { InjectChar('o'); },
         [](HWND) { InjectKey('T', kAlt); }});  // the greyed Tools popup does not open
    // Only Alt+F followed by o gives a command.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].id, 10);
}

}  // namespace
