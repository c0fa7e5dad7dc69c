// Windows: creation, the tree, rectangles and coordinates, show and enable, texts, subclassing.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// Every message RecordProc receives, from all windows of its class. Tests clear it just before the
// call they want to observe.
std::vector<uint16_t> gMessages;

LRESULT RecordProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    gMessages.push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}

// An answer of -1 to WM_CREATE makes CreateWindow give up and return 0.
LRESULT RefuseCreateProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return -1;
    return DefWindowProc(window, message, wParam, lParam);
}

WNDPROC gSaved = nullptr;
int gSubclassed = 0;
// Answers one message itself, with a value the test can recognise, and hands the others to the
// procedure in gSaved, which must be set before they arrive.
LRESULT SubclassProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 7) {
        ++gSubclassed;
        return 42;
    }
    return CallWindowProc(gSaved, window, message, wParam, lParam);
}

class WindowsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gMessages.clear();
        // The classes are registered once for the process and used again by later tests, though
        // the windows are reset each time.
        static bool registered = false;
        if (!registered) {
            WNDCLASS cls;
            cls.className = "TestWindow";
            cls.windowProc = RecordProc;
            cls.background = GetStockObject(WHITE_BRUSH);
            ASSERT_TRUE(RegisterClass(&cls));
            WNDCLASS refuse;
            refuse.className = "Refuser";
            refuse.windowProc = RefuseCreateProc;
            ASSERT_TRUE(RegisterClass(&refuse));
            registered = true;
        }
    }
    // A top window of 300 by 200 at 100,50, the numbers the rectangle test reckons with. The name
    // is in lower case though the class was registered as TestWindow, so this relies on class
    // names being matched without regard to case.
    HWND MakeTop(uint32_t style = WS_POPUP | WS_CAPTION | WS_VISIBLE) {
        return CreateWindow("testwindow", "Top", style, 100, 50, 300, 200, 0, 0, 0, 0);
    }
};

TEST_F(WindowsTest, HandlesAreSixteenBitAndTheTreeHoldsTogether) {
    HWND top = MakeTop();
    ASSERT_NE(top, 0);
    // For a child window the argument after the parent is its control id, here 77, which
    // GetDlgCtrlID gives back.
    HWND child = CreateWindow("STATIC", "Label", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, 77, 0, 0);
    ASSERT_NE(child, 0);
    EXPECT_TRUE(IsWindow(top));
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    // Only the top window was destroyed by hand; the count shows that the child went with it.
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(WindowsTest, CreationFailsForUnknownClassesBadParentsAndRefusedCreates) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0), 0);
    // A child window needs a parent: none at all fails here, and a handle that belongs to no
    // window fails on the next line.
    EXPECT_EQ(CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, 0x7777, 0, 0, 0), 0);
    EXPECT_EQ(CreateWindow("Refuser", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0), 0);
    // The refused window had already reached WM_CREATE, so this also checks that nothing half made
    // is left behind.
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(WindowsTest, ClientRectanglesAndCoordinatesFollowTheFrame) {
    HWND top = MakeTop();
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.right - window.left, 300);
    // A caption and a one-pixel border are taken from the client area.
    EXPECT_EQ(client.right, 300 - 2);
    EXPECT_EQ(client.bottom, 200 - 2 - GetSystemMetrics(SM_CYCAPTION));
    POINT p{5, 6};
    // The client area begins one border pixel in from the left, and a border and a caption down
    // from the top, so 5 becomes 106 and 6 becomes 57 plus the caption's height.
    ClientToScreen(top, &p);
    EXPECT_EQ(p.x, 100 + 1 + 5);
    EXPECT_EQ(p.y, 50 + 1 + GetSystemMetrics(SM_CYCAPTION) + 6);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    HWND child = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, top, 1, 0, 0);
    HWND label = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 50, 20, 30, 40, top, 2, 0, 0);
    RECT c;
    GetWindowRect(child, &c);
    EXPECT_EQ(c.left, 100 + 1 + 10);
    EXPECT_EQ(WindowFromPoint(uitest::CentreOf(child)), child);
    EXPECT_EQ(WindowFromPoint(uitest::CentreOf(label)), top);  // a static lets the mouse through
    // In the parent's client pixels: the button covers 10 to 40 across and 20 to 60 down.
    POINT inside{15, 25};
    EXPECT_EQ(ChildWindowFromPoint(top, inside), child);
    // Moving the parent carries the child.
    MoveWindow(top, 200, 60, 300, 200, true);
    GetWindowRect(child, &c);
    EXPECT_EQ(c.left, 200 + 1 + 10);
}

TEST_F(WindowsTest, ShowEnableAndTextChangeTheWindow) {
    // Made without WS_VISIBLE, so that showing it is a change the transcript and the active window
    // can reflect.
    HWND top = MakeTop(WS_POPUP | WS_CAPTION);
    EXPECT_FALSE(IsWindowVisible(top));
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_TRUE(Saw("window \"Top\" shown"));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_FALSE(EnableWindow(top, false));  // was not disabled
    EXPECT_FALSE(IsWindowEnabled(top));
    // EnableWindow tells whether the window was disabled before the call, hence true this time.
    EXPECT_TRUE(EnableWindow(top, true));
    SetWindowText(top, "New caption");
    EXPECT_EQ(WindowText(top), "New caption");
    char small[4];
    // Four bytes hold three characters and the closing zero, and the result counts the characters
    // only. The length asked for below is that of the full text, 11.
    EXPECT_EQ(GetWindowText(top, small, sizeof small), 3);
    EXPECT_STREQ(small, "New");
    EXPECT_EQ(GetWindowTextLength(top), 11);
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowsTest, SubclassingPutsAProcedureInFrontOfTheOld) {
    HWND top = MakeTop();
    gSaved = SubclassWindow(top, SubclassProc);
    EXPECT_EQ(gSaved, RecordProc);
    EXPECT_EQ(SendMessage(top, WM_USER + 7, 0, 0), 42);
    // Dropped so that the single entry expected below can only come from the message sent next.
    gMessages.clear();
    SendMessage(top, WM_USER + 8, 0, 0);
    ASSERT_EQ(gMessages.size(), 1u);  // passed on to the saved procedure
    EXPECT_EQ(gSubclassed, 1);
    // Puts the saved procedure back; SetWindowLong returns the value it replaces, which must be
    // the subclass.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(SetWindowLong(top, GWL_WNDPROC, reinterpret_cast<LPARAM>(gSaved))),
              SubclassProc);
    SetWindowLong(top, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLong(top, GWL_USERDATA), 1234);
}

TEST_F(WindowsTest, DestroyingSendsDestroyAndActivatesTheOwner) {
    HWND owner = MakeTop();
    // For a popup the parent argument names an owner: the window is not its child, but it is
    // destroyed along with it.
    HWND owned = CreateWindow("testwindow", "Owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, 0, 0, 0);
    EXPECT_EQ(GetOwner(owned), owner);
    EXPECT_EQ(GetActiveWindow(), owned);
    // Creating the windows has filled the list; emptied here, it shows what the destruction sends.
    gMessages.clear();
    DestroyWindow(owned);
    EXPECT_NE(std::find(gMessages.begin(), gMessages.end(), WM_DESTROY), gMessages.end());
    EXPECT_EQ(GetActiveWindow(), owner);
    // Destroying an owner takes its owned windows with it.
    HWND again = CreateWindow("testwindow", "Owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner, 0, 0, 0);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(again));
}

TEST_F(WindowsTest, TheVersionIsWindowsThreePointOne) {
    EXPECT_EQ(GetVersion() & 0xFF, 3);
    // The major number is in the low byte and the minor in the next: 0x0A03 gives 3 and 10.
    EXPECT_EQ(GetVersion() >> 8, 10);
}

TEST_F(WindowsTest, CursorsChangeAndAreTold) {
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    // SetCursor returns the cursor it replaces, which shows that the arrow was in use before.
    HCURSOR old = SetCursor(wait);
    EXPECT_EQ(old, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(GetCursor(), wait);
    // Putting the arrow back is itself a change, and it gives the transcript its second line.
    SetCursor(old);
    EXPECT_TRUE(Saw("cursor wait"));
    EXPECT_TRUE(Saw("cursor arrow"));
}

}  // namespace
