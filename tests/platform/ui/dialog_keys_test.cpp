// The dialog manager's keyboard: Tab, Shift+Tab, arrows in groups, Enter, Esc, mnemonics and
// controls that want every key.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// A label and an edit, an option group, a check box, and the two buttons.
std::vector<DialogItem> Form() {
    // WS_GROUP on 102, 105 and IDOK sets the limits of the groups, so the arrows stay within 102
    // to 104. Of those three only 102 is a tab stop. In "Save && &Quit" the doubled ampersand
    // stands for a literal one, which leaves Q as the mnemonic.
    return {{100, "STATIC", "&Title:", 5, 5, 30, 10, SS_LEFT},
            {101, "EDIT", "", 40, 5, 80, 12, WS_TABSTOP | WS_BORDER},
            {102, "BUTTON", "&First", 5, 25, 60, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
            {103, "BUTTON", "&Second", 5, 40, 60, 12, BS_AUTORADIOBUTTON},
            {104, "BUTTON", "T&hird", 5, 55, 60, 12, BS_AUTORADIOBUTTON},
            {105, "BUTTON", "Save && &Quit", 80, 25, 80, 12, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
            {IDOK, "BUTTON", "&OK", 40, 80, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
            {IDCANCEL, "BUTTON", "&Cancel", 100, 80, 40, 14, BS_PUSHBUTTON | WS_TABSTOP}};
}

class DialogKeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The template is made once in the process; later tests find it by its name.
        static bool made = false;
        if (!made) uitest::MakeTemplate("FORM", "Form", Form());
        made = true;
    }
    // Runs the form with the given steps, each on the dialog; gives the end code.
    int16_t Run(std::vector<std::function<void(HWND)>> steps) {
        std::vector<std::function<void()>> played;
        // The active window is looked up when the step runs, since the dialog does not exist yet
        // while the list is built. Play has to come before DialogBox, which returns only when the
        // dialog has ended, so a step or an injected key must end it.
        for (auto &s : steps) played.push_back([s] { s(GetActiveWindow()); });
        Play(played);
        return DialogBox(0, "FORM", 0, uitest::EndOnButtonProc);
    }
    static uint16_t FocusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(DialogKeysTest, TabAndShiftTabWalkTheTabStopsAndWrap) {
    std::vector<uint16_t> order;
    auto note = [&](HWND) { order.push_back(FocusId()); };
    auto tab = [](HWND) { InjectKey(VK_TAB, 0); };
    auto back = [](HWND) { InjectKey(VK_TAB, kShift); };
    Run({note, tab, note, tab, note, tab, note, tab, note, tab, note, back, note, back, note,
         [](HWND d) { EndDialog(d, 1); }});
    // Starting at 101, five Tabs give 102, 105, IDOK, IDCANCEL and, wrapping, 101 again; two
    // Shift+Tabs then wrap back to IDCANCEL and IDOK. 103 and 104 are passed over.
    std::vector<uint16_t> expected{101, 102, 105, IDOK, IDCANCEL, 101, IDCANCEL, IDOK};
    EXPECT_EQ(order, expected);
}

TEST_F(DialogKeysTest, ArrowsMoveWithinAGroupAndCheckTheOption) {
    std::vector<uint16_t> focus;
    std::vector<uint16_t> checked;
    // Each checked option is recorded, so two options checked at once would make the list longer
    // than expected.
    auto note = [&](HWND d) {
        focus.push_back(FocusId());
        for (uint16_t id = 102; id <= 104; ++id)
            if (IsDlgButtonChecked(d, id)) checked.push_back(id);
    };
    Run({[](HWND d) { SetFocus(GetDlgItem(d, 102)); }, [](HWND) { InjectKey(VK_DOWN, 0); }, note,
         [](HWND) { InjectKey(VK_DOWN, 0); }, note, [](HWND) { InjectKey(VK_DOWN, 0); }, note,
         [](HWND) { InjectKey(VK_UP, 0); }, note, [](HWND d) { EndDialog(d, 1); }});
    // From 102 three Downs give 103, 104 and, wrapping, 102; Up then wraps back to 104. The check
    // follows the focus each time.
    EXPECT_EQ(focus, (std::vector<uint16_t>{103, 104, 102, 104}));
    EXPECT_EQ(checked, (std::vector<uint16_t>{103, 104, 102, 104}));
}

TEST_F(DialogKeysTest, TabIntoAnOptionGroupLandsOnTheCheckedOption) {
    uint16_t landed = 0;
    Run({[](HWND d) {
             CheckRadioButton(d, 102, 104, 103);
             SetFocus(GetDlgItem(d, 101));
         },
         [](HWND) { InjectKey(VK_TAB, 0); }, [&](HWND d) {
             landed = FocusId();
             EndDialog(d, 1);
         }});
    // The template puts the tab stop on 102, but the checked 103 has to win.
    EXPECT_EQ(landed, 103);
}

struct KeyCase {
    const char *name;
    uint16_t key;
    uint16_t focusFirst;  // 0: leave the focus where it is
    int16_t expected;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class EndKeys : public DialogKeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EndKeys, EnterPressesTheDefaultOrFocusedButtonEscPressesCancel) {
    const KeyCase &c = GetParam();
    // Neither step calls EndDialog, so the result can only come from the button that the key
    // pressed.
    int16_t result = Run({[&](HWND d) {
                              if (c.focusFirst) SetFocus(GetDlgItem(d, c.focusFirst));
                          },
                          [&](HWND) { InjectKey(c.key, 0); }});
    EXPECT_EQ(result, c.expected);
}

// Enter in the edit presses the default button, but on Cancel it presses the focused one. Esc
// gives IDCANCEL even while OK has the focus.
INSTANTIATE_TEST_SUITE_P(Keys, EndKeys,
                         ::testing::Values(KeyCase{"EnterInEdit", VK_RETURN, 101, IDOK},
                                           KeyCase{"EnterOnCancel", VK_RETURN, IDCANCEL, IDCANCEL},
                                           KeyCase{"EscInEdit", VK_ESCAPE, 101, IDCANCEL},
                                           KeyCase{"EscOnOk", VK_ESCAPE, IDOK, IDCANCEL}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST_F(DialogKeysTest, EnterDoesNothingWhenTheDefaultButtonIsDisabled) {
    bool stillOpen = false;
    int16_t result = Run({[](HWND d) { EnableWindow(GetDlgItem(d, IDOK), false); },
                          [](HWND) { InjectKey(VK_RETURN, 0); },
                          [&](HWND d) {
                              stillOpen = IsWindow(d);
                              EndDialog(d, 7);
                          }});
    EXPECT_TRUE(stillOpen);
    // 7 is not the id of a button here, so it shows that the last step ended the dialog and Enter
    // did not.
    EXPECT_EQ(result, 7);
}

TEST_F(DialogKeysTest, MnemonicsPressButtonsAndLabelsFocusTheirControl) {
    uint16_t afterLabel = 0;
    // 9 is no check state, so the expectation fails if the step that reads the box never runs.
    uint16_t checkBox = 9;
    // The plain letters are sent while a button has the focus, because an edit would take them as
    // text. The final 'c' presses Cancel and thereby ends the dialog.
    int16_t result = Run({[](HWND d) { SetFocus(GetDlgItem(d, IDOK)); },
                          [](HWND) { InjectChar('t'); },  // "&Title:" gives the focus to the edit
                          [&](HWND) { afterLabel = FocusId(); },
                          // The edit takes letters itself; Alt reaches the mnemonic of "Save && &Quit".
                          [](HWND) { InjectKey('Q', kAlt); },
                          [&](HWND d) { checkBox = IsDlgButtonChecked(d, 105); },
                          [](HWND d) { SetFocus(GetDlgItem(d, 102)); }, [](HWND) { InjectChar('c'); }});
    EXPECT_EQ(afterLabel, 101);
    EXPECT_EQ(checkBox, 1);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogKeysTest, TypingInAnEditIsNotTakenForMnemonics) {
    std::string text;
    // The text contains the mnemonics of OK, Cancel and the check box; if one were acted on, its
    // letter would be missing or the dialog would end early.
    Run({[](HWND d) { SetFocus(GetDlgItem(d, 101)); }, [](HWND) { uitest::TypeText("oc Q"); },
         [&](HWND d) {
             text = WindowText(GetDlgItem(d, 101));
             EndDialog(d, 1);
         }});
    EXPECT_EQ(text, "oc Q");
}

// A window procedure has no closure, so the edit's former procedure and the keys it saw are kept
// in globals.
WNDPROC gEditProc = nullptr;
std::vector<uint16_t> gWanted;
LRESULT WantAllKeys(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager asks for this code before it acts on a key; the answer makes it leave
    // Tab, Enter and Esc to the control.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN) gWanted.push_back(wParam);
    // The former procedure still gets the rest, so the control goes on working as an edit.
    return CallWindowProc(gEditProc, window, message, wParam, lParam);
}

TEST_F(DialogKeysTest, AControlThatWantsAllKeysGetsTabEnterAndEsc) {
    gWanted.clear();
    bool open = false;
    Run({[](HWND d) {
             gEditProc = SubclassWindow(GetDlgItem(d, 101), WantAllKeys);
             SetFocus(GetDlgItem(d, 101));
         },
         [](HWND) {
             InjectKey(VK_TAB, 0);
             InjectKey(VK_RETURN, 0);
             InjectKey(VK_ESCAPE, 0);
         },
         [&](HWND d) {
             // Focus still on 101 shows that Tab did not move it, and the living window that Enter
             // and Esc pressed no button.
             open = IsWindow(d) && FocusId() == 101;
             EndDialog(d, 1);
         }});
    EXPECT_TRUE(open);
    EXPECT_EQ(gWanted, (std::vector<uint16_t>{VK_TAB, VK_RETURN, VK_ESCAPE}));
}

}  // namespace
