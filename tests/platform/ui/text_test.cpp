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

// Wrapped text keeps the blanks a line begins with and those between its words, as typed; the
// blanks where it breaks are dropped.
TEST_F(TextTest, WrappedTextKeepsItsBlanksExceptWhereALineBreaks) {
    auto width = [&](const char *text) {
        RECT r{0, 0, 400, 0};
        DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
        return int(r.right);
    };
    for (const char *text : {"deletion.  Use", " Finance", "File Name   Title", "a b"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(width(text), int(LOWORD(GetTextExtent(dc, text, -1))));
    }
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int word = LOWORD(GetTextExtent(dc, "wrapping", -1));
    RECT narrow{0, 0, static_cast<int16_t>(word * 1.5), 0};
    EXPECT_EQ(DrawText(dc, "wrapping    wrapping", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
    // The second line starts at the left edge, as the first does: the blanks at the break are gone.
    Clear();
    RECT box{0, 0, static_cast<int16_t>(word * 1.5), static_cast<int16_t>(2 * tm.tmHeight)};
    DrawText(dc, "wrapping    wrapping", -1, &box, DT_WORDBREAK);
    const int16_t h = static_cast<int16_t>(tm.tmHeight);
    EXPECT_EQ(Ink({0, 0, 400, h}).left, Ink({0, h, 400, static_cast<int16_t>(2 * h)}).left);
}

// A tab goes on to the next stop of eight average character widths, as a list box's default tab
// stops do, so that a heading over a list lines up with its columns; the stops count from each
// line's start.
TEST_F(TextTest, ExpandedTabsStopEveryEightAverageCharacterWidths) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int stop = 8 * tm.tmAveCharWidth, space = LOWORD(GetTextExtent(dc, " ", 1));
    auto width = [&](const char *text, uint16_t format) {
        RECT r{0, 0, 0, 0};
        DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        return int(r.right);
    };
    const int title = width("Title", DT_SINGLELINE);
    for (const char *before : {"ab", "File Name    ", "FORM0006    ", "iiiiiiiiiiiiiiiiiiiiii", "WWWWWWWW"}) {
        SCOPED_TRACE(before);
        const int lead = width(before, DT_SINGLELINE);
        const int next = (lead / stop + 1) * stop;
        const int tabbed = width((std::string(before) + "\tTitle").c_str(), DT_SINGLELINE | DT_EXPANDTABS) - title;
        EXPECT_NEAR(tabbed, next, space / 2 + 1);
    }
    EXPECT_NEAR(width("abc\nx\tTitle", DT_EXPANDTABS), stop + title, space / 2 + 1);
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
