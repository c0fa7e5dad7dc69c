// The help window run inside the test: the commands no control sends (10 .. 18, sent by another
// program), and what the views draw where (link lines, the title's colour, the inverted
// selection), read back from the virtual screen.
#include <deque>
#include <functional>

#include "help/velhelp.h"
#include "window_test_support.h"

using namespace plat;

namespace helptest {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0),
                   kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0);
constexpr int kLine = 16;  // 12 points at 96 pixels an inch

class WindowInProcess : public WindowScenario {
protected:
    void SetUp() override {
        CompileUsualFiles();
        module_ = LoadModule("VELHELP.SYS");
        ASSERT_GE(module_, 32);
        entry_ = reinterpret_cast<VelHelpProc>(GetModuleProc(module_, "VelHelp"));
        ASSERT_NE(entry_, nullptr);
        SetInputProvider([this] {
            if (steps_.empty()) return false;
            auto step = steps_.front();
            steps_.pop_front();
            step();
            return true;
        });
    }
    void TearDown() override {
        SetInputProvider(nullptr);
        if (module_ >= 32) FreeModule(module_);
    }
    // What the user (or another program) does next, each time the window waits.
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    int16_t Help(int16_t type, int16_t topic, intptr_t file) { return entry_(0, type, topic, file); }

    static HWND Window() { return GetActiveWindow(); }
    static void Command(uint16_t id) { PostMessage(Window(), WM_COMMAND, id, 0); }
    // The text area on the virtual screen.
    static RECT TextArea() {
        RECT r;
        GetWindowRect(GetDlgItem(Window(), 103), &r);
        return r;
    }
    // Whether some pixel of visible line v, from x pixels right of the area's left edge to x
    // pixels (or its right edge), has the colour.
    static bool LineHas(int v, COLORREF colour, int fromX = 1, int toX = 0) {
        RECT a = TextArea();
        int right = toX ? a.left + toX : a.right - 1;
        for (int y = a.top + v * kLine; y < a.top + (v + 1) * kLine; ++y)
            for (int x = a.left + fromX; x < right; ++x)
                if (ScreenPixel(x, y) == colour) return true;
        return false;
    }
    // The colour at the right end of line v, where no text reaches.
    static COLORREF LineEnd(int v) {
        RECT a = TextArea();
        return ScreenPixel(a.right - 4, a.top + v * kLine + kLine / 2);
    }

    HINSTANCE module_ = 0;
    VelHelpProc entry_ = nullptr;
    std::deque<std::function<void()>> steps_;
};

TEST_F(WindowInProcess, CommandsTenToEighteenReopenOnANumberedFile) {
    std::vector<std::string> captions;
    auto note = [&] { captions.push_back(WindowText(Window())); };
    // Asked for topic 7 of file 0; command 11 reopens on file 1 at its Contents, 18 on file 8.
    Then([&] { note(); Command(11); });
    Then([&] { note(); Command(18); });
    Then([&] { note(); Command(2); });
    EXPECT_EQ(Help(0, 7, 0), 1);
    EXPECT_EQ(captions, (std::vector<std::string>{"Drawing - Shapes", "Filling - Contents",
                                                  "VelShape.hlx - Contents"}));
}

TEST_F(WindowInProcess, ContentsLinesAreBlueAndTheSelectionIsInverted) {
    bool checked = false;
    Then([&] {
        // Line 0 is the selected topic: black behind yellow (inverted blue) text.
        EXPECT_EQ(LineEnd(0), kBlack);
        EXPECT_TRUE(LineHas(0, kYellow));
        EXPECT_FALSE(LineHas(0, kBlue));
        // The other topics are blue on white; below the last topic nothing is drawn.
        for (int v = 1; v <= 3; ++v) {
            EXPECT_EQ(LineEnd(v), kWhite) << v;
            EXPECT_TRUE(LineHas(v, kBlue)) << v;
        }
        EXPECT_FALSE(LineHas(4, kBlue));
        checked = true;
        Command(2);
    });
    EXPECT_EQ(Help(0, 0, 0), 1);
    EXPECT_TRUE(checked);
}

TEST_F(WindowInProcess, DescriptionTitleIsRedItsLinksBlueAndTheFirstLinkSelected) {
    bool checked = false;
    Then([&] {
        // "Drawing": title, one text line, then its seven links, the first selected.
        EXPECT_TRUE(LineHas(0, kRed));
        EXPECT_FALSE(LineHas(1, kBlue));
        EXPECT_FALSE(LineHas(1, kRed));
        EXPECT_TRUE(LineHas(1, kBlack));
        EXPECT_EQ(LineEnd(2), kBlack);
        EXPECT_TRUE(LineHas(2, kYellow));
        for (int v = 3; v <= 8; ++v) EXPECT_TRUE(LineHas(v, kBlue)) << v;
        EXPECT_FALSE(LineHas(9, kBlue));
        checked = true;
        Command(2);
    });
    EXPECT_EQ(Help(0, 5, 0), 1);
    EXPECT_TRUE(checked);
}

TEST_F(WindowInProcess, IndexHeadingsAreBlackAndItsEntriesIndented) {
    bool checked = false;
    Then([] { Command(102); });
    Then([&] {
        // Headings on lines 0, 3 and 4; entries 40 pixels further right than the margin.
        for (int v : {0, 3, 4}) {
            EXPECT_TRUE(LineHas(v, kBlack)) << v;
            EXPECT_FALSE(LineHas(v, kBlue)) << v;
        }
        EXPECT_TRUE(LineHas(1, kYellow));
        for (int v : {2, 5, 6}) {
            EXPECT_TRUE(LineHas(v, kBlue, 48)) << v;
            EXPECT_FALSE(LineHas(v, kBlue, 1, 48)) << v;
        }
        checked = true;
        Command(2);
    });
    EXPECT_EQ(Help(0, 0, 0), 1);
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace helptest
