// Fonts and text: faces and metrics, text out, draw text centred, word-wrapped, measured, with
// and without "&" prefixes, colours and the transparent mode.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 0, 0, 400, 200, 0, 0, 0, 0);
        PumpPendingMessages();
        dc = GetDC(window);
    }
    void TearDown() override {
        ReleaseDC(window, dc);
        UiTest::TearDown();
    }
    // The bounds of every pixel that is not white, in client pixels.
    RECT Ink(RECT within) {
        RECT ink{32767, 32767, -1, -1};
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                    ink.left = std::min<int16_t>(ink.left, static_cast<int16_t>(x));
                    ink.top = std::min<int16_t>(ink.top, static_cast<int16_t>(y));
                    ink.right = std::max<int16_t>(ink.right, static_cast<int16_t>(x + 1));
                    ink.bottom = std::max<int16_t>(ink.bottom, static_cast<int16_t>(y + 1));
                }
        return ink;
    }
    void Clear() {
        RECT all{0, 0, 400, 200};
        FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    }
    HWND window = 0;
    HDC dc = 0;
};

TEST_F(TextTest, FontsFollowHeightWeightItalicsAndPitch) {
    HFONT helv = CreateFont(-24, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, "Helv");
    HFONT small = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, nullptr);
    HFONT fixed = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, nullptr);
    HFONT wide = CreateFont(12, 20, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, nullptr);
    TEXTMETRIC big{}, little{}, mono{}, stretched{};
    SelectObject(dc, helv);
    GetTextMetrics(dc, &big);
    SelectObject(dc, small);
    GetTextMetrics(dc, &little);
    SelectObject(dc, fixed);
    GetTextMetrics(dc, &mono);
    uint32_t narrow = GetTextExtent(dc, "iiii", 4), broad = GetTextExtent(dc, "WWWW", 4);
    SelectObject(dc, wide);
    GetTextMetrics(dc, &stretched);
    EXPECT_GT(big.tmHeight, 24);  // a character height of 24 plus the leading
    EXPECT_EQ(little.tmHeight, 12);  // a cell height
    EXPECT_EQ(big.tmWeight, FW_BOLD);
    EXPECT_EQ(big.tmItalic, 1);
    EXPECT_EQ(mono.tmPitchAndFamily & 1, 0);  // fixed pitch
    EXPECT_EQ(little.tmPitchAndFamily & 1, 1);
    EXPECT_EQ(LOWORD(narrow), LOWORD(broad));
    EXPECT_NEAR(stretched.tmAveCharWidth, 20, 1);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT f : {helv, small, fixed, wide}) EXPECT_TRUE(DeleteObject(f));
}

TEST_F(TextTest, ASingleLineIsCentredBothWays) {
    RECT box{100, 50, 300, 150};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, "At X = 1.0000, Y = 1.0000", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT ink = Ink({0, 0, 400, 200});
    ASSERT_GE(ink.right, 0);
    EXPECT_NEAR((ink.left + ink.right) / 2, 200, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 4);
}

TEST_F(TextTest, WordBreakWrapsAndCalcRectMeasuresWithoutDrawing) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    uint32_t oneWord = GetTextExtent(dc, "wrapping", -1);
    RECT measure{0, 0, static_cast<int16_t>(LOWORD(oneWord) * 1.5), 0};
    int height = DrawText(dc, "wrapping wrapping wrapping", -1, &measure, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 3 * tm.tmHeight);
    EXPECT_EQ(measure.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(Ink({0, 0, 400, 200}).right, -1);  // nothing drawn
    RECT one{0, 0, 0, 0};
    DrawText(dc, "Line one\nLine two", -1, &one, DT_CALCRECT);
    EXPECT_EQ(one.bottom, 2 * tm.tmHeight);
    RECT single{0, 0, 0, 0};
    DrawText(dc, "A&&B", -1, &single, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(single.right, static_cast<int16_t>(LOWORD(GetTextExtent(dc, "A&B", -1))));
    RECT literal{0, 0, 0, 0};
    DrawText(dc, "A&&B", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(literal.right, static_cast<int16_t>(LOWORD(GetTextExtent(dc, "A&&B", -1))));
}

TEST_F(TextTest, TextOutUsesTheColoursAndTheBackgroundMode) {
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 10, 10, "Hi", 2);
    uint32_t extent = GetTextExtent(dc, "Hi", 2);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 255));  // the background behind the text
    bool red = false;
    for (int y = 10; y < 10 + HIWORD(extent); ++y)
        for (int x = 10; x < 10 + LOWORD(extent); ++x) {
            COLORREF p = GetPixel(dc, x, y);  // mostly red where a stroke covers the pixel
            red |= (p & 0xFF) > 160 && ((p >> 16) & 0xFF) < 96;
        }
    EXPECT_TRUE(red);
    Clear();
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, "Hi", 2);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
}

}  // namespace
