// The help window run inside the test: the commands no control sends (10 .. 18, sent by another
// program), and what the views draw where (link lines, the title's colour, the inverted
// selection), read back from the virtual screen.
#include <deque>
#include <functional>

#include "help/velhelp.h"
#include "support/fault_loop.h"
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
        // Boxes are answered at once (Yes to questions), so that the steps go to the window.
        SetMessageBoxHandler([](const ShownMessageBox &box) -> int16_t {
            return (box.style & kMbButtonMask) == kMbYesNo ? kIdYes : kIdOk;
        });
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
        SetMessageBoxHandler(nullptr);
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

TEST_F(WindowInProcess, ExportsAreFoundByNameAndByOrdinal) {
    const struct {
        uint16_t ordinal;
        const char *name;
    } exports[] = {{1, "VelHelp"},
                   {2, "VELHELPDLGPROC"},
                   {3, "VELHELPINFODLGPROC"},
                   {4, "VELHELPOPENDLGPROC"},
                   {5, "VELHELPDLGSUBCLASS"}};
    for (const auto &e : exports) {
        void *byName = GetModuleProc(module_, e.name);
        EXPECT_NE(byName, nullptr) << e.name;
        EXPECT_EQ(GetModuleProcByOrdinal(module_, e.ordinal), byName) << e.name;
    }
}

// A seek that fails while a file loads: the cross-reference section, or (in a file without
// one) the INFO record, cannot be found. The window does not open.
TEST_F(WindowInProcess, SectionsThatCannotBeSoughtAreNamed) {
    const struct {
        intptr_t file;
        const char *message;
    } cases[] = {{0, "Could not locate Cross Reference Section in File"},
                 {1, "Could not locate INFO section in File."}};
    for (const auto &c : cases) {
        ClearMessageBoxLog();
        fault::FailNth(fault::Op::Seek, 1, 25);
        EXPECT_EQ(Help(0, 0, c.file), 0);
        fault::Reset();
        ASSERT_EQ(MessageBoxLog().size(), 1u);
        EXPECT_EQ(MessageBoxLog()[0].text, c.message);
        EXPECT_EQ(MessageBoxLog()[0].caption, "Help Error");
    }
}

// A user's round through the window: a description, a cross-reference into the second file,
// the Index, INFO and Open. Every failing or short open, read, seek and allocation on the way
// ends in a box (a code or a message) and a window that closes or goes on; nothing stays open,
// allocated or drawn behind.
TEST_F(WindowInProcess, EveryFileAndMemoryFaultIsToldAndLeavesNothingBehind) {
    auto clickLine = [](int v) {
        RECT a = TextArea();
        InjectClick(POINT{int16_t(a.left + 20), int16_t(a.top + v * kLine + kLine / 2)}, false);
    };
    const int files = OpenFileCount(), blocks = GlobalBlockCount(), gdi = GdiObjectCount(),
              windows = WindowCount();
    std::vector<uint8_t> before = veltest::ReadBytes(dir().file("VelDraw.hlx"));
    int visited = veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        steps_.clear();
        Then([] { Command(101); });         // the Description of topic 0
        Then([&] { clickLine(4); });        // its link into the second file
        Then([] { Command(101); });
        Then([] { Command(102); });         // the Index, remaining in the second file
        Then([] { Command(19); });          // INFO
        Then([] { Command(IDOK); });
        Then([] { Command(20); });          // Open: the first file of the list
        Then([] { Command(IDOK); });
        Then([] { Command(2); });
        ClearMessageBoxLog();
        point.Arm();
        int16_t result = Help(0, 0, 0);
        bool fired = point.Fired();
        EXPECT_TRUE(result == 0 || result == 1) << result;
        if (!fired) {
            EXPECT_EQ(result, 1);
        } else if (result == 0) {
            bool told = false;
            for (const ShownMessageBox &box : MessageBoxLog()) told = told || box.caption == "Help Error";
            EXPECT_TRUE(told);
        }
        EXPECT_EQ(OpenFileCount(), files);
        EXPECT_EQ(GlobalBlockCount(), blocks);
        EXPECT_EQ(GdiObjectCount(), gdi);
        EXPECT_EQ(WindowCount(), windows);
    });
    EXPECT_GT(visited, 20);
    EXPECT_EQ(veltest::ReadBytes(dir().file("VelDraw.hlx")), before);
}

}  // namespace
}  // namespace helptest
