// VELMSG.SYS loaded as the host loads it: each message drawn centred into a window, the lengths
// kept and asked for, and handles that are no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "msgshow/velmsg.h"
#include "platform/platform.h"

using namespace plat;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Ink {
    int left = 32767, top = 32767, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

class MessageDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowing();
        module = LoadModule("VELMSG.SYS");
        ASSERT_GE(module, 32) << "VELMSG.SYS not found along VEL_PATH";
        show = reinterpret_cast<VelMsgShowProc>(GetModuleProc(module, "VelMsgShow"));
        ASSERT_NE(show, nullptr);
        WNDCLASS cls;
        cls.className = "MsgArea";
        cls.windowProc = DefWindowProc;
        cls.background = GetStockObject(WHITE_BRUSH);
        RegisterClass(&cls);
        window = MakeArea(40, 30, 420, 90);
    }
    void TearDown() override {
        ResetWindowing();
        FreeModule(module);
    }
    static HWND MakeArea(int x, int y, int width, int height) {
        HWND w = CreateWindow("MsgArea", "", WS_POPUP | WS_VISIBLE, x, y, width, height, 0, 0, 0, 0);
        PumpPendingMessages();  // the background is painted before anything is drawn on it
        return w;
    }
    // The bounds of every pixel of the window's client area that is not white, from the screen.
    static Ink InkOf(HWND area) {
        RECT client;
        GetClientRect(area, &client);
        POINT origin{0, 0};
        ClientToScreen(area, &origin);
        Ink ink;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (ScreenPixel(origin.x + x, origin.y + y) != kWhite) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink;
    }
    // Whether two windows of one size show the same pixels.
    static bool SamePixels(HWND a, HWND b) {
        RECT client;
        GetClientRect(a, &client);
        POINT pa{0, 0}, pb{0, 0};
        ClientToScreen(a, &pa);
        ClientToScreen(b, &pb);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (ScreenPixel(pa.x + x, pa.y + y) != ScreenPixel(pb.x + x, pb.y + y)) return false;
        return true;
    }
    // The text as a person would place it by hand: its extent centred in the area.
    static void DrawCentredByHand(HWND area, const std::string &text) {
        HDC dc = GetDC(area);
        RECT client;
        GetClientRect(area, &client);
        uint32_t extent = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        TextOut(dc, (client.right - LOWORD(extent)) / 2, (client.bottom - metrics.tmHeight) / 2, text.c_str(),
                static_cast<int>(text.size()));
        ReleaseDC(area, dc);
    }

    HINSTANCE module = 0;
    VelMsgShowProc show = nullptr;
    HWND window = 0;
};

struct MessageCase {
    uint16_t id;
    std::string text;
};

TEST_F(MessageDisplayTest, EachMessageIsDrawnCentredAndItsLengthGiven) {
    const MessageCase cases[] = {
        {0, "VelMsg message display library v1.00"},
        {101, "At X = 1.0000, Y = 1.0000"},
        {7, "Invalid Message ID"},
        {100, "Invalid Message ID"},
        {102, "Invalid Message ID"},
        {0xFFFF, "Invalid Message ID"},
    };
    HWND reference = MakeArea(40, 300, 420, 90);
    for (const MessageCase &c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.id));
        InvalidateRect(window, nullptr, true);
        InvalidateRect(reference, nullptr, true);
        PumpPendingMessages();
        EXPECT_EQ(show(window, 0, c.id, 0x12345678), c.text.size());
        EXPECT_EQ(show(window, 1, 0, 0), c.text.size());
        DrawCentredByHand(reference, c.text);
        EXPECT_TRUE(SamePixels(window, reference));

        // The ink sits in the middle: glyphs' side bearings allow a pixel or two either way.
        Ink ink = InkOf(window);
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.left + ink.right, 420, 4);
        EXPECT_NEAR(ink.top + ink.bottom, 90, 6);
        EXPECT_LT(ink.bottom - ink.top, 30);  // one line
    }
}

TEST_F(MessageDisplayTest, TheThreeTextsDiffer) {
    // A wrong text of the right length would pass the length check: the pictures differ too.
    HWND second = MakeArea(40, 300, 420, 90), third = MakeArea(40, 500, 420, 90);
    show(window, 0, 0, 0);
    show(second, 0, 101, 0);
    show(third, 0, 5, 0);
    EXPECT_FALSE(SamePixels(window, second));
    EXPECT_FALSE(SamePixels(second, third));
    EXPECT_FALSE(SamePixels(window, third));
}

TEST_F(MessageDisplayTest, TheTextIsCentredInAnyClientArea) {
    // A window with a caption: its client area starts below the caption, and the text centres
    // in that area, not in the whole window.
    HWND captioned = CreateWindow("MsgArea", "Status", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 200, 300, 160, 0, 0,
                                  0, 0);
    PumpPendingMessages();
    RECT client;
    GetClientRect(captioned, &client);
    ASSERT_LT(client.bottom, 160);
    EXPECT_EQ(show(captioned, 0, 101, 0), 25);
    Ink ink = InkOf(captioned);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.left + ink.right, client.right, 4);
    EXPECT_NEAR(ink.top + ink.bottom, client.bottom, 6);
}

TEST_F(MessageDisplayTest, TheWindowsOwnFontIsUsed) {
    HFONT big = CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
    HWND plain = MakeArea(40, 300, 420, 90);
    SendMessage(window, WM_SETFONT, big, 0);
    show(window, 0, 101, 0);
    show(plain, 0, 101, 0);
    Ink large = InkOf(window), normal = InkOf(plain);
    EXPECT_GT(large.bottom - large.top, normal.bottom - normal.top);
    EXPECT_GT(large.right - large.left, normal.right - normal.left);
    DeleteObject(big);
}

TEST_F(MessageDisplayTest, AQueryDrawsNothingAndKeepsTheLastLength) {
    EXPECT_EQ(show(window, 0, 7, 0), 18);
    InvalidateRect(window, nullptr, true);
    PumpPendingMessages();
    EXPECT_EQ(show(window, 1, 101, 0), 18);
    EXPECT_EQ(show(window, 0xFFFF, 0, 0), 18);
    EXPECT_TRUE(InkOf(window).Empty());
}

TEST_F(MessageDisplayTest, AHandleThatIsNoWindowDrawsNothingAndKeepsTheLastLength) {
    EXPECT_EQ(show(window, 0, 101, 0), 25);
    HWND gone = MakeArea(40, 300, 100, 40);
    DestroyWindow(gone);
    EXPECT_EQ(show(gone, 0, 7, 0), 0);
    EXPECT_EQ(show(0, 0, 7, 0), 0);
    EXPECT_EQ(show(window, 1, 0, 0), 25);
    EXPECT_EQ(ScreenPixel(2, 2), GetSysColor(COLOR_BACKGROUND));  // nothing on the desktop
}

TEST_F(MessageDisplayTest, TheExportIsFoundByOrdinalOne) {
    auto byOrdinal = reinterpret_cast<VelMsgShowProc>(GetModuleProcByOrdinal(module, kVelMsgShowOrdinal));
    EXPECT_EQ(byOrdinal, show);
}

}  // namespace
