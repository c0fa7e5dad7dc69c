// The queue: sent and posted messages, peeking, removing, dispatching, painting, quitting.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// Message and wParam of what Proc chose to record, in order of arrival.
std::vector<std::pair<uint16_t, WPARAM>> gSeen;
int gPaints = 0;

// Records only user messages, keys and the left button, so that creation, focus and the like do
// not upset the exact counts the tests expect. WM_PAINT is counted apart and does not reach
// DefWindowProc.
LRESULT Proc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++gPaints;
        PAINTSTRUCT ps;
        // BeginPaint validates the window. Without it the area would stay invalid and WM_PAINT
        // would come again at each peek of an empty queue.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_CHAR || message == WM_KEYUP ||
        message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        gSeen.emplace_back(message, wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

class QueueTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gSeen.clear();
        gPaints = 0;
        // The class is registered once for the process, while the window is made anew for each
        // test after the base has reset the windowing.
        static bool registered = false;
        if (!registered) {
            WNDCLASS cls;
            cls.className = "QueueWindow";
            cls.windowProc = Proc;
            RegisterClass(&cls);
            registered = true;
        }
        window = CreateWindow("QueueWindow", "Q", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, 0);
        // Injected keys go to the window with the focus.
        SetFocus(window);
    }
    HWND window = 0;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndPeekCanLeaveThem) {
    PostMessage(window, WM_USER + 1, 10, 0);
    PostMessage(window, WM_USER + 2, 20, 0);
    MSG m;
    // Both ends of the filter are included. PM_NOREMOVE leaves the message in place, so the next
    // peek finds the same one.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    // A range filter skips what lies outside it.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    // The first message was removed but not dispatched, so only the second, with 20, reaches Proc.
    DispatchMessage(&m);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].second, 20);
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(QueueTest, PaintComesWhenNothingElseWaitsAndOnlyUntilValidated) {
    // The window is created visible and may already be due a paint; that one is used up before
    // counting starts.
    PumpPendingMessages();
    gPaints = 0;
    InvalidateRect(window, nullptr, true);
    // Posted after the invalidation and yet fetched first, because a paint is only reported once
    // no posted message waits.
    PostMessage(window, WM_USER + 1, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessage(&m);
    EXPECT_EQ(gPaints, 1);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, KeysBecomeCharactersAndCarryTheShiftState) {
    InjectKey('A', kShift);
    std::vector<int16_t> shiftDuring;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) {
            DispatchMessage(&m);
            continue;
        }
        // GetKeyState gives the state as of the message last fetched, so it is read inside the
        // loop. The high bit marks a key held down, which makes the value negative.
        shiftDuring.push_back(GetKeyState(VK_SHIFT));
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // Key down, the character TranslateMessage adds, and key up; Shift adds no recorded message of
    // its own.
    ASSERT_EQ(gSeen.size(), 3u);
    EXPECT_EQ(gSeen[0].first, WM_KEYDOWN);
    EXPECT_EQ(gSeen[1].first, WM_CHAR);
    EXPECT_EQ(gSeen[1].second, 'A');
    EXPECT_EQ(gSeen[2].first, WM_KEYUP);
    for (int16_t s : shiftDuring) EXPECT_LT(s, 0);
}

TEST_F(QueueTest, GetMessageEndsOnQuitAndWhenInputRunsOut) {
    PostQuitMessage(3);
    MSG m;
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3);
    // No provider: nothing can come, so GetMessage gives up instead of waiting for ever.
    PumpPendingMessages();
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
}

TEST_F(QueueTest, TheProviderIsAskedWhenTheLoopWaits) {
    // The first step's message must go through the loop before the queue runs dry again and the
    // second step is asked for, which ends the loop.
    Play({[&] { PostMessage(window, WM_USER + 5, 1, 0); }, [&] { PostQuitMessage(0); }});
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].first, WM_USER + 5);
    EXPECT_EQ(StepsLeft(), 0);
}

TEST_F(QueueTest, ClicksGoToTheWindowUnderTheMouseButNotToADisabledOne) {
    InjectClick(uitest::CentreOf(window), false);
    PumpPendingMessages();
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].first, WM_LBUTTONDOWN);
    // Emptied so that the second click is judged alone: the disabled window must record neither
    // button message.
    gSeen.clear();
    EnableWindow(window, false);
    InjectClick(uitest::CentreOf(window), false);
    PumpPendingMessages();
    EXPECT_TRUE(gSeen.empty());
}

}  // namespace
