// Buttons and statics: clicks, check states, option groups, group boxes, how texts are drawn.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// WS_GROUP on 201 starts the option group and WS_GROUP on 203 ends it, so only 201 and 202 exclude
// each other. The group box 200 spans 5 to 95 across and 5 to 65 down, which covers both options;
// the click tests depend on that overlap.
class ButtonTest : public uitest::ControlDialogTest {
protected:
    ButtonTest()
        : ControlDialogTest("BUTTONS", "Buttons",
                            {{200, "BUTTON", "Options", 5, 5, 90, 60, BS_GROUPBOX},
                             {201, "BUTTON", "One", 10, 15, 60, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
                             {202, "BUTTON", "Two", 10, 30, 60, 12, BS_AUTORADIOBUTTON},
                             {203, "BUTTON", "Check", 100, 15, 60, 12, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
                             {204, "BUTTON", "Manual", 100, 30, 60, 12, BS_CHECKBOX | WS_TABSTOP},
                             {205, "BUTTON", "Three", 100, 45, 60, 12, BS_AUTO3STATE | WS_TABSTOP},
                             {206, "BUTTON", "Push", 100, 60, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
                             {300, "STATIC", "Centred", 5, 80, 90, 10, SS_CENTER},
                             {301, "STATIC", "", 100, 80, 20, 10, SS_BLACKRECT},
                             {302, "STATIC", "", 130, 80, 20, 10, SS_WHITERECT},
                             {303, "STATIC", "", 160, 80, 20, 10, SS_BLACKFRAME},
                             {304, "STATIC", "Right", 5, 95, 90, 10, SS_RIGHT}}) {}
};

TEST_F(ButtonTest, OptionButtonsInAGroupCheckOneAtATime) {
    Run([](HWND d) {
        uitest::Click(GetDlgItem(d, 201));
        PumpPendingMessages();
        EXPECT_EQ(IsDlgButtonChecked(d, 201), 1);
        uitest::Click(GetDlgItem(d, 202));
        PumpPendingMessages();
        EXPECT_EQ(IsDlgButtonChecked(d, 201), 0);
        EXPECT_EQ(IsDlgButtonChecked(d, 202), 1);
    });
    // Two clicks give two entries: clearing 201 as a side effect of the click on 202 must not be
    // reported as a click of its own.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].id, 202);
    EXPECT_EQ(log.entries[1].code, BN_CLICKED);
}

TEST_F(ButtonTest, CheckBoxesToggleCycleOrLeaveItToTheProgram) {
    Run([](HWND d) {
        // 205 is clicked twice, which takes it from unchecked through checked to indeterminate;
        // the others get one click each.
        for (uint16_t id : {203, 204, 205, 205}) uitest::Click(GetDlgItem(d, id));
        PumpPendingMessages();
        EXPECT_EQ(IsDlgButtonChecked(d, 203), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 204), BST_UNCHECKED);  // a plain check box waits for its program
        EXPECT_EQ(IsDlgButtonChecked(d, 205), BST_INDETERMINATE);
        SendDlgItemMessage(d, 204, BM_SETCHECK, 1, 0);
        EXPECT_EQ(IsDlgButtonChecked(d, 204), BST_CHECKED);
    });
    // One entry for each of the four clicks. The plain check box reports its click although its
    // state stays as it was, and BM_SETCHECK adds no entry.
    EXPECT_EQ(log.entries.size(), 4u);
}

TEST_F(ButtonTest, ADisabledButtonTakesNoClickAndTheGroupBoxLetsClicksThrough) {
    Run([](HWND d) {
        EnableWindow(GetDlgItem(d, 206), false);
        uitest::Click(GetDlgItem(d, 206));
        // The option inside the group box gets the click, not the frame.
        uitest::Click(GetDlgItem(d, 202));
        PumpPendingMessages();
    });
    // The disabled 206 must report nothing, and the group box lying over 202 must not add an
    // entry.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].id, 202);
}

TEST_F(ButtonTest, SpaceAndButtonClickPressTheFocusedButton) {
    Run([](HWND d) {
        SetFocus(GetDlgItem(d, 206));
        InjectKey(VK_SPACE, 0);
        // The space key waits in the queue while BM_CLICK is sent and acts at once. Without
        // pumping here, 203 would be logged before 206.
        PumpPendingMessages();
        SendDlgItemMessage(d, 203, BM_CLICK, 0, 0);
    });
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].id, 206);
    EXPECT_EQ(log.entries[1].id, 203);
}

TEST_F(ButtonTest, RectanglesAndFramesAreDrawnInTheirColours) {
    Run([](HWND d) {
        PumpPendingMessages();
        POINT black = uitest::CentreOf(GetDlgItem(d, 301));
        POINT white = uitest::CentreOf(GetDlgItem(d, 302));
        EXPECT_EQ(ScreenPixel(black.x, black.y), RGB(0, 0, 0));
        EXPECT_EQ(ScreenPixel(white.x, white.y), RGB(255, 255, 255));
        RECT frame;
        GetWindowRect(GetDlgItem(d, 303), &frame);
        // Three pixels down the left edge lies on the outline, which is black; the middle must not
        // be, since a frame is not filled.
        EXPECT_EQ(ScreenPixel(frame.left, frame.top + 3), RGB(0, 0, 0));
        EXPECT_NE(ScreenPixel((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), RGB(0, 0, 0));
        // Centred text leaves both ends of its box blank.
        RECT text;
        GetWindowRect(GetDlgItem(d, 300), &text);
        // Ink is any pixel that differs from the one at the left end of the box's top row, which
        // serves as the background sample.
        bool inkLeft = false, inkMiddle = false;
        for (int y = text.top; y < text.bottom; ++y) {
            inkLeft |= ScreenPixel(text.left + 1, y) != ScreenPixel(text.left + 1, text.top);
            // A band of 20 columns is scanned because a single column in the middle could fall
            // into the gap between two letters.
            for (int x = (text.left + text.right) / 2 - 10; x < (text.left + text.right) / 2 + 10; ++x)
                inkMiddle |= ScreenPixel(x, y) != ScreenPixel(text.left + 1, text.top);
        }
        EXPECT_FALSE(inkLeft);
        EXPECT_TRUE(inkMiddle);
        // Right-aligned text: ink at the right end, none at the left.
        RECT right;
        GetWindowRect(GetDlgItem(d, 304), &right);
        bool inkStart = false, inkEnd = false;
        COLORREF face = ScreenPixel(right.left + 1, right.top);
        for (int y = right.top; y < right.bottom; ++y) {
            // The first 20 columns have to stay blank over the full height, while one differing
            // pixel in the last 8 is enough to show that the text reaches the right end.
            for (int x = right.left; x < right.left + 20; ++x) inkStart |= ScreenPixel(x, y) != face;
            for (int x = right.right - 8; x < right.right; ++x) inkEnd |= ScreenPixel(x, y) != face;
        }
        EXPECT_FALSE(inkStart);
        EXPECT_TRUE(inkEnd);
        // The dialog itself is painted in the system's button face colour.
        POINT corner = uitest::ScreenPoint(d, 1, 1);
        EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_BTNFACE));
    });
}

}  // namespace
