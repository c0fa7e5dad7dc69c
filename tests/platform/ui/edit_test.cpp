// Edits: typing, limits, selection, change notices.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

class EditTest : public uitest::ControlDialogTest {
protected:
    EditTest()
        : ControlDialogTest("EDITS", "Edits",
                            {{10, "EDIT", "", 5, 5, 100, 12, WS_TABSTOP | WS_BORDER},
                             {11, "EDIT", "", 5, 25, 100, 12, WS_TABSTOP | ES_UPPERCASE},
                             {12, "EDIT", "", 5, 45, 100, 12, WS_TABSTOP | ES_READONLY}}) {}
};

TEST_F(EditTest, TypingStopsAtTheLimitAndSaysSo) {
    Run([](HWND d) {
        SendDlgItemMessage(d, 10, EM_LIMITTEXT, 5, 0);
        SetFocus(GetDlgItem(d, 10));
        uitest::TypeText("abcdefg");
        PumpPendingMessages();
        EXPECT_EQ(WindowText(GetDlgItem(d, 10)), "abcde");
    });
    // Seven letters against a limit of 5: a to e give five change notices, and f and g are refused
    // with one EN_MAXTEXT each.
    EXPECT_EQ(Count(10, EN_MAXTEXT), 2);
    EXPECT_EQ(Count(10, EN_CHANGE), 5);
}

TEST_F(EditTest, EveryChangeOfTheTextIsNoticedAlsoWhenTheProgramSetsIt) {
    Run([](HWND d) {
        SetDlgItemText(d, 10, "set");
        SetFocus(GetDlgItem(d, 10));
        InjectKey(VK_END, 0);
        InjectKey(VK_BACK, 0);
        PumpPendingMessages();
        EXPECT_EQ(WindowText(GetDlgItem(d, 10)), "se");
    });
    // Setting the text gives one notice and Backspace the other; End moves only the caret.
    EXPECT_EQ(Count(10, EN_CHANGE), 2);
    // The edit got the focus when the dialog started, so the SetFocus above must not count as a
    // second gain.
    EXPECT_EQ(Count(10, EN_SETFOCUS), 1);
}

TEST_F(EditTest, TabbingInSelectsAllAndTypingReplacesIt) {
    Run([](HWND d) {
        SetDlgItemText(d, 11, "old");
        SetFocus(GetDlgItem(d, 10));
        InjectKey(VK_TAB, 0);
        PumpPendingMessages();
        LRESULT sel = SendDlgItemMessage(d, 11, EM_GETSEL, 0, 0);
        // The result packs the start of the selection in the low word and its end in the high
        // word, so "old" gives 0 and 3.
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), 3);
        uitest::TypeText("new");
        PumpPendingMessages();
        EXPECT_EQ(WindowText(GetDlgItem(d, 11)), "NEW");  // an upper-case edit
    });
}

TEST_F(EditTest, SelectionKeysAndDelete) {
    Run([](HWND d) {
        HWND e = GetDlgItem(d, 10);
        SetWindowText(e, "hello world");
        SetFocus(e);
        // Puts the caret at the start. Two Shift+Rights select "he" and Delete leaves "llo world";
        // End and Left then stop before the d, so Backspace takes the l and leaves "llo word".
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0));
        InjectKey(VK_RIGHT, kShift);
        InjectKey(VK_RIGHT, kShift);
        InjectKey(VK_DELETE, 0);
        InjectKey(VK_END, 0);
        InjectKey(VK_LEFT, 0);
        InjectKey(VK_BACK, 0);
        PumpPendingMessages();
        EXPECT_EQ(WindowText(e), "llo word");
        // An end far beyond the text is cut to its length, so this selects everything.
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("x"));
        EXPECT_EQ(WindowText(e), "x");
    });
}

TEST_F(EditTest, EveryFocusGainedIsLostAgain) {
    Run([](HWND d) {
        SetFocus(GetDlgItem(d, 11));
        SetFocus(GetDlgItem(d, 12));
    });
    // The first edit had the focus when the dialog started; each edit got and lost it in turn.
    for (uint16_t id : {10, 11}) {
        // 12 is left out because it still has the focus when the steps end.
        EXPECT_EQ(Count(id, EN_SETFOCUS), 1) << id;
        EXPECT_EQ(Count(id, EN_KILLFOCUS), 1) << id;
    }
}

int16_t FocusInInitProc(HWND d, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetFocus(GetDlgItem(d, 11));  // the procedure chooses the focus itself
        // Zero tells the dialog manager to leave the focus alone; 1 would move it to 10, the first
        // tab stop.
        return 0;
    }
    return uitest::RecordingProc(d, message, wParam, lParam);
}

TEST_F(EditTest, AFocusChosenInInitDialogLeavesNoOtherControlFocused) {
    bool onEleven = false;
    Play({[&] {
        onEleven = GetDlgCtrlID(GetFocus()) == 11;
        EndDialog(GetActiveWindow(), 1);
    }});
    DialogBox(0, "EDITS", 0, FocusInInitProc);
    EXPECT_TRUE(onEleven);
    // The counts are compared with each other because 10 may have held the focus briefly or not at
    // all; either way it must not keep it.
    EXPECT_EQ(Count(10, EN_SETFOCUS), Count(10, EN_KILLFOCUS));
}

TEST_F(EditTest, AReadOnlyEditKeepsItsText) {
    Run([](HWND d) {
        // Read-only stops the keyboard, not the program, so this text still gets in.
        SetDlgItemText(d, 12, "fixed");
        SetFocus(GetDlgItem(d, 12));
        uitest::TypeText("zz");
        InjectKey(VK_BACK, 0);
        PumpPendingMessages();
        EXPECT_EQ(WindowText(GetDlgItem(d, 12)), "fixed");
    });
}

}  // namespace
