// Dialogs from templates: modal and modeless, end codes, failure to run, placement, module data.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

std::vector<DialogItem> OkCancel() {
    return {{101, "STATIC", "&Name:", 10, 10, 40, 10, SS_LEFT},
            {102, "EDIT", "", 55, 10, 100, 12, WS_BORDER | WS_TABSTOP},
            {IDOK, "BUTTON", "OK", 40, 90, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
            {IDCANCEL, "BUTTON", "Cancel", 100, 90, 40, 14, BS_PUSHBUTTON | WS_TABSTOP}};
}

int gInitParam = 0;
uint16_t gInitFocus = 0;
// On WM_INITDIALOG lParam is the last argument of DialogBoxParam and wParam the control proposed
// for the focus. Returning 1 accepts that proposal; other messages go to the shared procedure.
int16_t InitProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        gInitParam = static_cast<int>(lParam);
        gInitFocus = GetDlgCtrlID(static_cast<HWND>(wParam));
        SetDlgItemText(dialog, 102, "preset");
        return 1;
    }
    return uitest::EndOnButtonProc(dialog, message, wParam, lParam);
}

// Ends the dialog while it is still being set up. A zero result for the other messages leaves them
// to the default handling.
int16_t EndAtOnceProc(HWND dialog, uint16_t message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) EndDialog(dialog, 9);
    return message == WM_INITDIALOG;
}

int16_t DisableFirstProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // 102 is the first tab stop, so returning 1 with it disabled forces the dialog manager to
        // find another place for the focus.
        EnableWindow(GetDlgItem(dialog, 102), false);
        return 1;
    }
    return uitest::EndOnButtonProc(dialog, message, wParam, lParam);
}

class DialogTest : public UiTest {};

TEST_F(DialogTest, ModalDialogEndsWithTheCodeOfTheButtonPressed) {
    uitest::MakeTemplate("TESTDLG", "Test dialog", OkCancel());
    HWND seen = 0;
    std::string edit;
    // The step is queued first because DialogBoxParam blocks until the click on Cancel. What it
    // sees is copied out, as the controls are gone by the time of the checks.
    Play({[&] {
        seen = GetActiveWindow();
        edit = WindowText(GetDlgItem(seen, 102));
        uitest::Click(GetDlgItem(seen, IDCANCEL));
    }});
    // The template was made as "TESTDLG", so the lookup has to ignore case.
    EXPECT_EQ(DialogBoxParam(0, "testdlg", 0, InitProc, 55), IDCANCEL);
    EXPECT_EQ(gInitParam, 55);
    EXPECT_EQ(gInitFocus, 102);  // the first tab stop
    EXPECT_EQ(edit, "preset");
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(Saw("window \"Test dialog\" shown"));
}

TEST_F(DialogTest, ADialogCannotRunWithoutATemplateOrWithoutInput) {
    EXPECT_EQ(DialogBox(0, "NOSUCH", 0, uitest::EndOnButtonProc), -1);
    uitest::MakeTemplate("WAITER", "Waiter", OkCancel());
    EXPECT_EQ(DialogBox(0, "WAITER", 0, uitest::EndOnButtonProc), -1);  // nobody to press a button
    EXPECT_TRUE(Saw("window \"Waiter\" ended: no input"));
    EXPECT_EQ(WindowCount(), 0);
    // A template naming an unknown class cannot be made.
    uitest::MakeTemplate("BADCLASS", "Bad", {{5, "NOCLASS", "", 0, 0, 10, 10, 0}});
    EXPECT_EQ(DialogBox(0, "BADCLASS", 0, uitest::EndOnButtonProc), -1);
    // A dialog given up because of one bad control must not leave the windows already made behind.
    EXPECT_EQ(WindowCount(), 0);
}

// A dialog that disables its first tab stop while it starts gets the focus on the first one still
// enabled, never on a control that takes no input.
TEST_F(DialogTest, TheFirstFocusSkipsATabStopDisabledAtTheStart) {
    uitest::MakeTemplate("SKIPFIRST", "Skip", OkCancel());
    uint16_t focused = 0;
    Play({[&] {
        focused = GetDlgCtrlID(GetFocus());
        InjectKey(VK_ESCAPE, 0);
    }});
    EXPECT_EQ(DialogBox(0, "SKIPFIRST", 0, DisableFirstProc), IDCANCEL);
    // 101 is a label without a tab stop and 102 is disabled, which makes IDOK the next candidate.
    EXPECT_EQ(focused, IDOK);
}

TEST_F(DialogTest, EndingInInitDialogNeverWaits) {
    uitest::MakeTemplate("QUICK", "Quick", OkCancel());
    // No input is played here, and a dialog that waits without input ends with -1. The 9 therefore
    // shows that the wait was never entered.
    EXPECT_EQ(DialogBox(0, "QUICK", 0, EndAtOnceProc), 9);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAfter) {
    uitest::MakeTemplate("OWNED", "Owned", OkCancel());
    HWND owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, 0);
    // Starts as the opposite of what is expected, so the test fails if the step never runs.
    bool ownerEnabledDuring = true;
    Play({[&] {
        ownerEnabledDuring = IsWindowEnabled(owner);
        InjectKey(VK_RETURN, 0);
    }});
    EXPECT_EQ(DialogBox(0, "OWNED", owner, uitest::EndOnButtonProc), IDOK);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// A box whose owner is disabled (a window under a running dialog) gives the activation back to
// the window in front of it, not to the owner that cannot take input.
TEST_F(DialogTest, ABoxOverADisabledOwnerLeavesTheWindowInFrontActive) {
    uitest::MakeTemplate("FRONT", "Front", OkCancel());
    HWND owner = CreateWindow("STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, 0);
    HWND front = 0, activeAfter = 0;
    bool ownerEnabledAfter = true;
    // The first step stops inside MessageBox, which runs a loop of its own. The second step is
    // played in that loop and closes the box with Enter; only then does the first go on, record
    // the state and send Esc to the dialog.
    Play({[&] {
              front = GetActiveWindow();
              MessageBox(owner, "Over the owner", "Note", kMbOk);
              activeAfter = GetActiveWindow();
              ownerEnabledAfter = IsWindowEnabled(owner);
              InjectKey(VK_ESCAPE, 0);
          },
          [&] { InjectKey(VK_RETURN, 0); }});
    EXPECT_EQ(DialogBox(0, "FRONT", owner, uitest::EndOnButtonProc), IDCANCEL);
    EXPECT_EQ(activeAfter, front);
    // The owner was disabled before the box opened, so closing the box must not enable it. That is
    // left to the dialog, whose end also makes the owner active again.
    EXPECT_FALSE(ownerEnabledAfter);
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, PlacesAndSizesAreDialogUnitsOfTheDialogFont) {
    const DialogTemplate *t = uitest::MakeTemplate("UNITS", "Units", OkCancel(), 200, 120);
    int32_t base = GetDialogBaseUnits();
    // The low word is the base width and the high word the base height. A horizontal unit is a
    // quarter of the width, a vertical one an eighth of the height. With a base of 8 by 16, for
    // example, the edit's left of 55 units becomes 55 * 8 / 4 = 110 pixels and its top of 10 units
    // becomes 20.
    int bx = LOWORD(base), by = HIWORD(base);
    ASSERT_GT(bx, 3);
    ASSERT_GT(by, 8);
    RECT client{}, edit{};
    Play({[&] {
        HWND d = GetActiveWindow();
        GetClientRect(d, &client);
        GetWindowRect(GetDlgItem(d, 102), &edit);
        POINT origin{0, 0};
        ClientToScreen(d, &origin);
        // GetWindowRect answers in screen coordinates; taking off the client origin makes them
        // comparable with the template's places.
        OffsetRect(&edit, -origin.x, -origin.y);
        // The edit's own rectangle in dialog units: 55 + 100 = 155 and 10 + 12 = 22. MapDialogRect
        // has to agree with how the control was placed.
        RECT du{55, 10, 155, 22};
        MapDialogRect(d, &du);
        EXPECT_EQ(du.left, edit.left);
        EXPECT_EQ(du.bottom, edit.bottom);
        EndDialog(d, 1);
    }});
    DialogBoxIndirectParam(0, t, 0, uitest::EndOnButtonProc, 0);
    EXPECT_EQ(client.right, 200 * bx / 4);
    EXPECT_EQ(client.bottom, 120 * by / 8);
    EXPECT_EQ(edit.left, 55 * bx / 4);
    EXPECT_EQ(edit.right, (55 + 100) * bx / 4);
}

TEST_F(DialogTest, ModelessDialogsRunInTheCallersLoop) {
    const DialogTemplate *t = uitest::MakeTemplate("MODELESS", "Printing", OkCancel(), 200, 120,
                                                    WS_POPUP | WS_CAPTION | WS_VISIBLE);
    uitest::CommandLog log;
    // The dialog procedure is a plain function and reaches the log through this global. The log is
    // a local, so the pointer is cleared once the loop is done.
    uitest::gCommands = &log;
    HWND box = CreateDialogIndirectParam(0, t, 0, uitest::RecordingProc, 0);
    ASSERT_NE(box, 0);
    EXPECT_TRUE(IsWindowVisible(box));
    uitest::Click(GetDlgItem(box, IDCANCEL));
    // The loop of an abort procedure: what waits is taken and given to the box.
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // A true result means the message has been dealt with already; dispatching it as well
        // would handle it twice.
        if (!IsDialogMessage(box, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    uitest::gCommands = nullptr;
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().id, IDCANCEL);
    EXPECT_EQ(log.entries.back().code, BN_CLICKED);
    // Pressing a button does not close this modeless box, so the caller still owns it and destroys
    // it.
    EXPECT_TRUE(DestroyWindow(box));
}

TEST_F(DialogTest, DialogItemHelpersReadAndWriteControls) {
    uitest::MakeTemplate("ITEMS", "Items",
                         {{10, "EDIT", "", 10, 10, 50, 12, WS_TABSTOP},
                          {11, "BUTTON", "A", 10, 30, 50, 12, BS_AUTORADIOBUTTON | WS_GROUP},
                          {12, "BUTTON", "B", 10, 45, 50, 12, BS_AUTORADIOBUTTON},
                          {13, "BUTTON", "C", 10, 60, 50, 12, BS_AUTORADIOBUTTON}});
    Play({[&] {
        HWND d = GetActiveWindow();
        SetDlgItemInt(d, 10, -123, true);
        bool ok = false;
        EXPECT_EQ(GetDlgItemInt(d, 10, &ok, true), -123);
        EXPECT_TRUE(ok);
        SetDlgItemText(d, 10, "12x");
        GetDlgItemInt(d, 10, &ok, true);
        // The whole text has to be a number: the leading 12 does not make "12x" valid.
        EXPECT_FALSE(ok);
        // Checks 12 and clears the rest of the range from 11 to 13.
        CheckRadioButton(d, 11, 13, 12);
        EXPECT_EQ(IsDlgButtonChecked(d, 11), 0);
        EXPECT_EQ(IsDlgButtonChecked(d, 12), 1);
        CheckDlgButton(d, 13, 1);
        EXPECT_EQ(IsDlgButtonChecked(d, 13), 1);
        EndDialog(d, 4);
    }});
    EXPECT_EQ(DialogBox(0, "ITEMS", 0, uitest::EndOnButtonProc), 4);
}

}  // namespace

namespace {

// Filled by MouseProc, which cannot capture locals; the test clears it before it starts.
std::vector<std::pair<uint16_t, LPARAM>> gMouse;
int16_t MouseProc(HWND, uint16_t message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) gMouse.emplace_back(message, lParam);
    return 0;
}

TEST_F(DialogTest, ClicksOnStaticsAndGroupBoxesReachTheDialogItself) {
    gMouse.clear();
    // The middle of the static, at 55 by 18 units, also lies inside the group box, which spans 5
    // to 115 and 2 to 62. The click must pass through both to reach the dialog.
    uitest::MakeTemplate("SLOTS", "Slots",
                         {{100, "STATIC", "", 10, 10, 90, 16, SS_WHITERECT},
                          {305, "BUTTON", "Form Type:", 5, 2, 110, 60, BS_GROUPBOX},
                          {IDOK, "BUTTON", "OK", 10, 80, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}});
    POINT expected{};
    Play({[&] {
              HWND d = GetActiveWindow();
              HWND slot = GetDlgItem(d, 100);
              POINT at = uitest::CentreOf(slot);
              expected = at;
              // Clicks are injected at screen positions, but the message carries client
              // coordinates, with x in the low word and y in the high word.
              ScreenToClient(d, &expected);
              InjectClick(at, false);
              InjectClick(at, true);
          },
          [] { EndDialog(GetActiveWindow(), 1); }});
    DialogBox(0, "SLOTS", 0, MouseProc);
    ASSERT_EQ(gMouse.size(), 3u);  // down, then down and double click
    EXPECT_EQ(gMouse[0].first, WM_LBUTTONDOWN);
    EXPECT_EQ(gMouse[2].first, WM_LBUTTONDBLCLK);
    EXPECT_EQ(LOWORD(gMouse[0].second), static_cast<uint16_t>(expected.x));
    EXPECT_EQ(HIWORD(gMouse[0].second), static_cast<uint16_t>(expected.y));
}

}  // namespace

namespace {

TEST_F(DialogTest, RunningDialogsAndBoxesAgainAndAgainLeavesNothingBehind) {
    uitest::MakeTemplate("AGAIN", "Again", OkCancel());
    // One round types into the edit's dialog, tabs on to OK and presses Enter, then closes a
    // message box the same way. Each Play is queued just before the call that uses it up.
    auto once = [&] {
        Play({[] {
                  HWND d = GetActiveWindow();
                  SetDlgItemText(d, 102, "some text");
                  SetFocus(GetDlgItem(d, 102));
                  InjectKey(VK_TAB, 0);
              },
              [] { InjectKey(VK_RETURN, 0); }});
        EXPECT_EQ(DialogBox(0, "AGAIN", 0, uitest::EndOnButtonProc), IDOK);
        Play({[] { InjectKey(VK_RETURN, 0); }});
        MessageBox(0, "Again?", "Box", kMbYesNo | kMbIconQuestion);
        PumpPendingMessages();
    };
    // The first round runs before the counts are taken, so anything created on first use and then
    // kept is part of the baseline. Thirty more rounds must not raise it.
    once();
    int objects = GdiObjectCount(), windows = WindowCount();
    for (int i = 0; i < 30; ++i) once();
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(WindowCount(), windows);
    EXPECT_EQ(windows, 0);
}

}  // namespace
