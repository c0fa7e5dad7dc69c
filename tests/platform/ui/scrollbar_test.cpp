// Scroll bars: range and position, and the requests keys and the mouse send to the parent.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

std::vector<std::pair<uint16_t, uint16_t>> gRequests;  // code, position

// Records each request but does not move the bar, so the position stays where a test put it until
// the thumb is dragged.
int16_t ScrollProc(HWND, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_VSCROLL) {
        gRequests.emplace_back(wParam, LOWORD(lParam));
        return 1;
    }
    return 0;
}

class ScrollBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gRequests.clear();
        static bool made = false;
        if (!made)
            uitest::MakeTemplate("SCROLL", "Scroll",
                                 {{300, "SCROLLBAR", "", 10, 5, 10, 100, SBS_VERT | WS_TABSTOP},
                                  {IDOK, "BUTTON", "OK", 40, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}});
        made = true;
    }
    // Shows the dialog, plays the body as its first step with the dialog and its bar, and closes
    // it in the second. DialogBox returns only after that, so a test reads gRequests once Run is
    // back.
    void Run(std::function<void(HWND, HWND)> body) {
        Play({[body] {
                  HWND d = GetActiveWindow();
                  body(d, GetDlgItem(d, 300));
              },
              [] { EndDialog(GetActiveWindow(), 1); }});
        DialogBox(0, "SCROLL", 0, ScrollProc);
    }
    // The request codes in order, without SB_ENDSCROLL, so that a test can compare the actions
    // alone.
    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> codes;
        for (auto &r : gRequests)
            if (r.first != SB_ENDSCROLL) codes.push_back(r.first);
        return codes;
    }
};

TEST_F(ScrollBarTest, RangeAndPositionAreKeptAndClamped) {
    Run([](HWND, HWND bar) {
        // Starting from -1 shows that the call really wrote the 0 checked below.
        int lo = -1, hi = -1;
        GetScrollRange(bar, SB_CTL, &lo, &hi);
        EXPECT_EQ(hi, 0);
        SetScrollRange(bar, SB_CTL, 0, 11, false);
        // SetScrollPos answers with the position before the change, here the initial 0.
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 4, true), 0);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
        SetScrollPos(bar, SB_CTL, 50, true);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 11);
        // Narrowing the range also pulls in a position already stored: 11 becomes 3.
        SetScrollRange(bar, SB_CTL, 0, 3, true);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    });
}

TEST_F(ScrollBarTest, KeysOnAFocusedBarBecomeRequests) {
    Run([](HWND, HWND bar) {
        SetScrollRange(bar, SB_CTL, 0, 10, false);
        SetScrollPos(bar, SB_CTL, 5, false);
        SetFocus(bar);
        for (uint16_t key : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) InjectKey(key, 0);
        // Handles the keys within this step, before the next step closes the dialog.
        PumpPendingMessages();
    });
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM}));
    for (auto &r : gRequests) EXPECT_EQ(r.second, 5);
    // Each key ends its scrolling.
    EXPECT_EQ(gRequests.size(), 12u);
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndPagesAndDraggingTheThumb) {
    Run([](HWND, HWND bar) {
        SetScrollRange(bar, SB_CTL, 0, 10, false);
        SetScrollPos(bar, SB_CTL, 5, true);
        RECT r;
        GetClientRect(bar, &r);
        // The arrows are squares as high as the bar is wide, so r.right serves as their height. On
        // a bar of 20 by 200 the four clicks land at 2, 198, 22 and 178: in both arrows, then just
        // inside the track at either end.
        InjectClick(uitest::ScreenPoint(bar, r.right / 2, 2), false);
        InjectClick(uitest::ScreenPoint(bar, r.right / 2, r.bottom - 2), false);
        InjectClick(uitest::ScreenPoint(bar, r.right / 2, r.right + 2), false);
        InjectClick(uitest::ScreenPoint(bar, r.right / 2, r.bottom - r.right - 2), false);
        PumpPendingMessages();
        // The thumb sits in the middle; drag it to the bottom.
        int arrow = r.right;
        // The thumb is as high as an arrow, so its travel is the height less three arrows. With 20
        // by 200 and position 5 of 10 this gives 20 + 140 * 5 / 10 + 10 = 100. Multiplying first
        // keeps the integer division exact enough.
        int thumbMid = arrow + (r.bottom - 3 * arrow) * 5 / 10 + arrow / 2;
        InjectMouseDown(uitest::ScreenPoint(bar, r.right / 2, thumbMid));
        // On the same bar this is 179, beyond the 170 where the thumb's middle would rest at the
        // end, so the position must stop at the range's top.
        InjectMouseMove(uitest::ScreenPoint(bar, r.right / 2, r.bottom - arrow - 1));
        InjectMouseUp(uitest::ScreenPoint(bar, r.right / 2, r.bottom - arrow - 1));
        PumpPendingMessages();
    });
    std::vector<uint16_t> codes = Codes();
    // Four clicks, at least one tracking request and the final position; the number of tracking
    // requests is left open.
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ((std::vector<uint16_t>(codes.begin(), codes.begin() + 4)),
              (std::vector<uint16_t>{SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN}));
    EXPECT_EQ(codes[4], SB_THUMBTRACK);
    EXPECT_EQ(codes.back(), SB_THUMBPOSITION);
    // Searched by code from the back, because the last entry may be an SB_ENDSCROLL that Codes
    // leaves out.
    auto last = std::find_if(gRequests.rbegin(), gRequests.rend(), [](auto &r) { return r.first == SB_THUMBPOSITION; });
    EXPECT_EQ(last->second, 10);
}

}  // namespace
