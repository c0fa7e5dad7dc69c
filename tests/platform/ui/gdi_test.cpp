// Drawing: contexts, rectangles, inversion, bitmaps and their bits, copying, mapping, shots.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

// Draws into a small white popup window and reads the result back pixel by pixel. The fixture
// places the window at (100, 100) with a client area of 200 by 100, so client pixel (x, y) is
// screen pixel (100 + x, 100 + y). Tests borrow a context with GetDC, draw, check with GetPixel in
// client coordinates or ScreenPixel in screen coordinates, and then release it. The fixture
// compares the GDI object count before and after, so a test must unselect and delete what it made
// and release its contexts before it returns.
class GdiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 100, 100, 200, 100, 0, 0, 0, 0);
        PumpPendingMessages();
        // Counted after the window is made and its messages are pumped, so that anything these
        // leave allocated belongs to the baseline.
        objectsBefore = GdiObjectCount();
    }
    void TearDown() override {
        // Checked before the base class tears down, while the window stands as it did when the
        // baseline was taken.
        EXPECT_EQ(GdiObjectCount(), objectsBefore) << "a GDI object or context was not freed";
        UiTest::TearDown();
    }
    HWND window = 0;
    int objectsBefore = 0;
};

TEST_F(GdiTest, FillFrameAndInvertRectanglesInAWindow) {
    HDC dc = GetDC(window);
    RECT r{10, 10, 30, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    // The rectangle covers x 10 to 29 and y 10 to 19, so (10, 10) and (29, 19) are its first and
    // last filled pixels.
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 20), RGB(255, 255, 255));  // right and bottom edges are outside
    EXPECT_EQ(ScreenPixel(100 + 10, 100 + 10), RGB(255, 0, 0));
    // Inversion flips every colour bit: (255, 0, 0) becomes (0, 255, 255), and a second pass
    // restores it.
    InvertRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 255, 255));
    InvertRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 0, 0));
    RECT f{40, 10, 60, 30};
    FrameRect(dc, &f, GetStockObject(BLACK_BRUSH));
    // The frame is one pixel wide and lies inside the rectangle: its left column is 40, its right
    // column 59 and its bottom row 29. The middle keeps the window's white.
    EXPECT_EQ(GetPixel(dc, 40, 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 59, 29), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 20), RGB(255, 255, 255));
    // Drawing stops at the client area.
    RECT big{-50, -50, 500, 500};
    FillRect(dc, &big, red);
    EXPECT_EQ(ScreenPixel(99, 99), RGB(0, 128, 128));
    // A pixel outside the client area has no colour to read, which GetPixel reports as all bits
    // set.
    EXPECT_EQ(GetPixel(dc, 500, 10), 0xFFFFFFFFu);
    DeleteObject(red);
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, ACoveringWindowClipsTheOneBelow) {
    // Covers screen x 150 to 249, the right half of the fixture's window. Pixel (160, 120) lies in
    // both windows, (120, 120) only in the lower one.
    HWND above = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 150, 100, 100, 100, 0, 0, 0, 0);
    PumpPendingMessages();
    HDC dc = GetDC(window);
    RECT all{0, 0, 200, 100};
    // Fills the whole client area, the covered half included; only clipping keeps the grey off the
    // upper window.
    FillRect(dc, &all, GetStockObject(GRAY_BRUSH));
    ReleaseDC(window, dc);
    EXPECT_EQ(ScreenPixel(120, 120), RGB(128, 128, 128));
    EXPECT_EQ(ScreenPixel(160, 120), RGB(0, 0, 0));
    DestroyWindow(above);
    PumpPendingMessages();
    // What it covered is painted again by the window below.
    EXPECT_EQ(ScreenPixel(160, 120), RGB(255, 255, 255));
}

TEST_F(GdiTest, BitmapsCompatibleWithTheDisplayKeepTheirBits) {
    HDC dc = GetDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 8);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 8);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // 16 pixels of 4 bytes make 64 bytes a row, and 8 rows make the 512 bytes that the two bit
    // calls return.
    EXPECT_EQ(info.bmWidthBytes, 64);
    std::vector<uint8_t> bits(64 * 8);
    // Seven is odd, so the values repeat only after 256 bytes, or four rows. The bytes within a
    // pixel differ, so swapped channels or shifted columns would show.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(SetBitmapBits(bitmap, static_cast<uint32_t>(bits.size()), bits.data()), 512);
    std::vector<uint8_t> back(bits.size());
    EXPECT_EQ(GetBitmapBits(bitmap, static_cast<int32_t>(back.size()), back.data()), 512);
    for (size_t i = 0; i < bits.size(); i += 4) {
        EXPECT_EQ(back[i], bits[i]);  // blue, green, red; the fourth byte is unused
        EXPECT_EQ(back[i + 2], bits[i + 2]);
    }
    // Copy the bitmap into the window and the window back into another bitmap.
    HDC memory = CreateCompatibleDC(dc);
    // The former bitmap is kept so that it can be selected again before the context is deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_NE(old, 0);
    EXPECT_FALSE(DeleteObject(bitmap));  // selected: not deleted
    EXPECT_TRUE(BitBlt(dc, 5, 5, 16, 8, memory, 0, 0, SRCCOPY));
    // Window pixel (8, 7) came from bitmap pixel (3, 2), at byte 2 * 64 + 3 * 4 = 140. Its blue is
    // 140 * 7 modulo 256, or 212.
    COLORREF copied = GetPixel(dc, 5 + 3, 5 + 2);
    COLORREF source = GetPixel(memory, 3, 2);
    EXPECT_EQ(copied, source);
    HBITMAP second = CreateBitmap(16, 8, 1, 32, nullptr);
    // This also takes the first bitmap out of the context, without which its deletion below would
    // be refused.
    SelectObject(memory, second);
    BitBlt(memory, 0, 0, 16, 8, dc, 5, 5, SRCCOPY);
    std::vector<uint8_t> again(bits.size());
    GetBitmapBits(second, static_cast<int32_t>(again.size()), again.data());
    for (size_t i = 0; i < bits.size(); i += 4) EXPECT_EQ(again[i + 1], bits[i + 1]);
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteObject(second);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0);  // only the display's format
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, ContextsSaveAndRestoreTheirObjectsAndStockObjectsStay) {
    HDC dc = GetDC(window);
    HFONT big = CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    int saved = SaveDC(dc);
    ASSERT_GT(saved, 0);
    HGDIOBJ before = SelectObject(dc, big);
    EXPECT_EQ(before, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, RGB(1, 2, 3));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 30);
    EXPECT_FALSE(DeleteObject(big));  // still selected
    // -1 names the most recent save. Restoring it brings back the system font and the black text
    // colour, and as the big font is then no longer selected, it can be deleted.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    GetTextMetrics(dc, &tm);
    EXPECT_NE(tm.tmHeight, 30);
    EXPECT_TRUE(DeleteObject(big));
    EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    LOGFONT lf{};
    HFONT helv = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    EXPECT_EQ(GetObject(helv, sizeof lf, &lf), static_cast<int>(sizeof lf));
    // A negative height asks for a character height instead of a cell height, and the sign is kept
    // in the stored description.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    DeleteObject(helv);
    // A line in the pen, its end point left out; PatBlt inverts.
    HGDIOBJ blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    MoveTo(dc, 5, 50);
    LineTo(dc, 15, 50);
    EXPECT_EQ(GetPixel(dc, 5, 50), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 14, 50), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 15, 50), RGB(255, 255, 255));
    // Inverts two pixels of the line without using the brush: blue (0, 0, 255) becomes (255, 255,
    // 0).
    PatBlt(dc, 5, 50, 2, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(dc, 5, 50), RGB(255, 255, 0));
    // A rectangle: the brush inside, the pen around.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 60, 60, 80, 80);
    EXPECT_EQ(GetPixel(dc, 60, 60), RGB(0, 0, 0));
    // Right and bottom are exclusive here too, so the border's right column is 79 and column 80
    // stays white.
    EXPECT_EQ(GetPixel(dc, 79, 70), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 70, 70), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 80, 70), RGB(255, 255, 255));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    EXPECT_TRUE(DeleteObject(blue));
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, StretchingScalesToTheNearestPixel) {
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP two = CreateBitmap(2, 1, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, two);
    SetPixel(memory, 0, 0, RGB(255, 0, 0));
    SetPixel(memory, 1, 0, RGB(0, 0, 255));
    EXPECT_TRUE(StretchBlt(dc, 10, 10, 20, 10, memory, 0, 0, 2, 1, SRCCOPY));
    // Each source pixel becomes ten columns: red fills x 10 to 19 and blue 20 to 29. For x = 12
    // the source column is (12 - 10) * 2 / 20 = 0, for x = 27 it is 1.
    EXPECT_EQ(GetPixel(dc, 12, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 27, 19), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 31, 15), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteObject(two);
    DeleteDC(memory);
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, WindowAndViewportOriginsMapDeviceToLogical) {
    HDC dc = GetDC(window);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    SetWindowOrg(dc, 10, 20);
    POINT p[2] = {{0, 0}, {30, 40}};
    // Device to logical adds the window origin: (0, 0) becomes (10, 20) and (30, 40) becomes (40,
    // 60). LPtoDP subtracts it again.
    DPtoLP(dc, p, 2);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[1].y, 60);
    LPtoDP(dc, p, 2);
    EXPECT_EQ(p[1].x, 30);
    SetPixel(dc, 15, 25, RGB(1, 2, 3));  // device 5,5
    // With the origin back at zero, logical and device coordinates agree, so the next read names
    // the device pixel directly.
    SetWindowOrg(dc, 0, 0);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(1, 2, 3));
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, DeviceCapabilitiesOfTheDisplay) {
    HDC dc = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, PaintingIsClippedToTheUpdateRegion) {
    // Static because the window procedure is a lambda without captures, which is what lets it
    // convert to a plain function pointer.
    static int painted = 0;
    WNDCLASS cls;
    cls.className = "RedPainter";
    cls.windowProc = [](HWND w, uint16_t m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m != WM_PAINT) return DefWindowProc(w, m, wp, lp);
        ++painted;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        // Far larger than the window, so that only the clipping of the paint context limits what
        // turns red.
        RECT all{0, 0, 1000, 1000};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        EndPaint(w, &ps);
        return 0;
    };
    RegisterClass(&cls);
    HWND p = CreateWindow("RedPainter", "", WS_POPUP | WS_VISIBLE, 400, 400, 100, 100, 0, 0, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(painted, 1);
    HDC dc = GetDC(p);
    RECT all{0, 0, 100, 100};
    // Whitens the whole client area outside a paint cycle, so any red seen later comes from the
    // second WM_PAINT.
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    ReleaseDC(p, dc);
    RECT part{10, 10, 20, 20};
    InvalidateRect(p, &part, false);
    RECT bounds;
    ASSERT_TRUE(GetUpdateRect(p, &bounds, false));
    EXPECT_EQ(bounds.left, 10);
    // Delivers WM_PAINT at once, without pumping. Only x and y 10 to 19 are invalid, so (15, 15)
    // turns red and (25, 25) stays white.
    UpdateWindow(p);
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(ScreenPixel(400 + 15, 400 + 15), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(400 + 25, 400 + 25), RGB(255, 255, 255));
    EXPECT_FALSE(GetUpdateRect(p, &bounds, false));
}

// Uses the base fixture because GdiTest would already have opened a window, and the size cannot
// change while one exists.
TEST_F(UiTest, TheScreenSizeIsSetBeforeTheFirstWindow) {
    EXPECT_TRUE(SetScreenSize(800, 600));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    HWND w = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, 0);
    EXPECT_FALSE(SetScreenSize(1024, 768));
    DestroyWindow(w);
    EXPECT_FALSE(SetScreenSize(100, 100));  // too small
    // Returns to the size that the capability and screen shot tests expect.
    EXPECT_TRUE(SetScreenSize(1024, 768));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST_F(GdiTest, ShotsOfTheScreenAndOfOneWindowArePngFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("gdi_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string whole = (dir / "screen.png").string(), one = (dir / "window.png").string();
    ASSERT_TRUE(SaveScreenPng(whole.c_str()));
    ASSERT_TRUE(SaveWindowPng(window, one.c_str()));
    // Reads the start of a PNG: the letters at bytes 1 to 3, then width at 16 and height at 20,
    // both big-endian. The zeroed buffer makes a missing or short file fail the comparison.
    auto header = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        char b[24] = {};
        in.read(b, 24);
        auto be = [&](int at) {
            // The casts prevent sign extension where char is signed: the window's width of 200 is
            // byte 0xC8, which would otherwise read as -56.
            return (static_cast<uint8_t>(b[at]) << 24) | (static_cast<uint8_t>(b[at + 1]) << 16) |
                   (static_cast<uint8_t>(b[at + 2]) << 8) | static_cast<uint8_t>(b[at + 3]);
        };
        return std::make_tuple(std::string(b + 1, 3), be(16), be(20));
    };
    EXPECT_EQ(header(whole), std::make_tuple(std::string("PNG"), 1024, 768));
    EXPECT_EQ(header(one), std::make_tuple(std::string("PNG"), 200, 100));
    EXPECT_FALSE(SaveWindowPng(0x7777, one.c_str()));
    std::filesystem::remove_all(dir);
}

}  // namespace
