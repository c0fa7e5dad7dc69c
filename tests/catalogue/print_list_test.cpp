// The catalogue's print list on the PDF driver: the dialog and the "Printing" box played by
// scenario scripts; whole runs inside the test (where the abort procedure's looks find no input
// unless a step is waiting for them), read back from the PDF with poppler's pdftotext; the codes
// of printers that cannot print the list; and file faults that leave nothing printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../host/host_test_support.h"
#include "catalogue/catalogue_exports.h"
#include "platform/platform.h"
#include "platform/spool.h"
#include "support/fault_loop.h"

using namespace plat;

namespace {

using hosttest::RunHost;
using hosttest::TempDir;

std::string Script(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/scripts/" + name; }

int Tool(const std::string &command) { return std::system((std::string("'" VEL_BIN_DIR "/") + command).c_str()); }

// The pages of a PDF as text lines. The first font prints 12 characters an inch and pdftotext
// reads on a grid of 6 points, so text drawn at x = k W stands in column k.
std::vector<std::vector<std::string>> PdfPages(const std::string &path) {
    std::string text = veltest::CommandOutput("pdftotext -layout -fixed 6 '" + path + "' - 2>/dev/null");
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : text) {
        if (c == '\f') {
            if (!line.empty()) pages.back().push_back(line);
            line.clear();
            pages.emplace_back();
        } else if (c == '\n') {
            pages.back().push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The top of each "Page" word of a PDF, page by page, in points from the top of the page.
std::vector<double> PageNumberTops(const std::string &path) {
    std::string html = veltest::CommandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
    std::vector<double> tops;
    for (size_t at = 0; (at = html.find(">Page</word>", at)) != std::string::npos; ++at) {
        size_t word = html.rfind("<word", at);
        size_t y = html.find("yMin=\"", word);
        tops.push_back(std::stod(html.substr(y + 6)));
    }
    return tops;
}

std::string RightTrimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The KELP directory of a list (kelpsample), with WIN.INI's default printer the PDF driver
// writing into LIST.PDF and a spool directory of the test's own.
void MakeKelp(const TempDir &dir, const std::string &list, const std::string &device = "PDF,VELPDF,LIST.PDF",
              const std::string &spool = "") {
    std::string path = dir.Write("fixture.list", list);
    ASSERT_EQ(Tool("kelpsample' '" + dir.path() + "' --from '" + path + "' >/dev/null"), 0);
    std::filesystem::create_directories(dir.path() + "/spool");
    std::error_code ignored;
    std::filesystem::copy_file(VEL_BIN_DIR "/VelKelp.hlx", dir.path() + "/KELP/VelKelp.hlx", ignored);
    std::FILE *ini = std::fopen((dir.path() + "/WIN.INI").c_str(), "a");
    ASSERT_NE(ini, nullptr);
    std::fprintf(ini, "[windows]\r\ndevice=%s\r\n[VelPrint]\r\nSpoolDir=%s\r\n", device.c_str(),
                 spool.empty() ? (dir.path() + "/spool").c_str() : spool.c_str());
    std::fclose(ini);
}

std::vector<std::string> SpoolFiles(const TempDir &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path() + "/spool"))
        names.push_back(entry.path().filename().string());
    return names;
}

// Seventy forms of one category, one removed from it and one marked deleted; others elsewhere.
const char *const kMany =
    "record|Other|Other form|OTHER\n"
    "many|Many|Many form|MANY|70\n"
    "record|Many|Removed form|REMOVED|X\n"
    "record|Many|Deleted form|DELFORM|*|F-9|19960514|Dept|Designer|Desc\n"
    "record|Archive|Old form|OLD\n";

TEST(PrintListScenario, TheDialogsOptionsCancelAndTheCancelledRunLeaveNothingPrinted) {
    TempDir dir;
    MakeKelp(dir, kMany);
    auto run = RunHost(dir, "--script '" + Script("print_list.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"window \"KELP - Print List\" shown", "window \"PDF Printer Setup\" shown",
                                "window \"Printing\" shown", "window \"Printing\" shown", "call VELKELPSYS -> 0"}))
        << run.out;
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/LIST.PDF"));
    EXPECT_TRUE(SpoolFiles(dir).empty());
}

// A printer the list cannot print on: its code, nothing printed, and the window goes on.
struct RefusedPrinter {
    const char *what;
    std::string device;    // [windows] device
    std::string answer;    // what the user does in the driver's set-up
    std::string expected;  // the box
    std::string spool = "";
    bool boxShown = false;  // the "Printing" box came before the failure
};

TEST(PrintListScenario, PrintersThatCannotPrintTheListAreRefusedWithTheirCodes) {
    const std::string box = "expect box \"KELP Error\" \"ERROR CODE = ";
    const std::vector<RefusedPrinter> cases = {
        {"no default printer", "", "", "3050"},
        {"a value longer than the 64 characters the setting holds",
         "PDF,VELPDF," + std::string(60, 'L') + ".PDF", "", "3050"},
        {"one field", "PDF", "", "3051"},
        {"a driver that is not there", "PDF,NOSUCH,LIST.PDF", "", "3051"},
        {"a driver named by a path", "PDF,../VELPDF,LIST.PDF", "", "3051"},
        {"a driver without a set-up", "Test,TESTPRN,LIST.PDF", "", "3052"},
        {"a driver whose context cannot be made", "Broken,NODC,LIST.PDF", "", "3053"},
        // One pixel an inch: no line height, no character width.
        {"the pass-through driver", "Pass-through,VELPRN,LIST.PDF",
         "expect caption \" VelPrn output driver v1.00em \"\npress 1\n", "3054"},
        {"a spool directory that is not there", "PDF,VELPDF,LIST.PDF", "expect caption \"PDF Printer Setup\"\npress 1\n",
         "3056", "/nonexistent/spool", true},
    };
    for (const RefusedPrinter &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MakeKelp(dir, kMany, c.device, c.spool);
        std::string script = dir.Write(
            "case.vel", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\nmenu 435\npress 452\npress 1\n" +
                            c.answer + box + c.expected +
                            "  Need Help?\"\nanswer No\nexpect caption \"KELP [Kelpdesk] - File Manager\"\n"
                            "menu 435\npress 2\npress 2\n");
        auto run = RunHost(dir, "--script '" + script + "'");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(run.Has("call VELKELPSYS -> 0")) << run.out;
        EXPECT_EQ(run.Has("window \"Printing\" shown"), c.boxShown) << run.out;
        EXPECT_FALSE(veltest::HostExists(dir.path() + "/LIST.PDF"));
        EXPECT_TRUE(SpoolFiles(dir).empty());
    }
}

// ---- whole runs inside the test -------------------------------------------------------------

std::string Caption(HWND window) {
    char text[128] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// What the print dialog is asked to do.
struct PrintRequest {
    uint16_t records = 452;            // 450 categories, 451 search matches, 452 all
    uint16_t format = 454;             // 454 brief, 455 comprehensive
    std::vector<int> categories;       // list items selected for 450
    uint16_t searchField = 0;          // for 451: the search select's field and text
    std::string searchText;
    bool setupDialog = true;           // the driver's set-up is a dialog (the PDF driver's)
};

// The catalogue entered as the host does (VELKELPSYS kind 1), played by steps: each step is the
// user's next input when a window waits for it; the abort procedure's looks find nothing unless
// a step waits for them in `looks_`.
class PrintListRun : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowing();
        // "Need Help?" is answered No, so that no help window opens.
        SetMessageBoxHandler([](const ShownMessageBox &box) -> int16_t {
            return (box.style & kMbButtonMask) == kMbYesNo ? int16_t(kIdNo) : int16_t(kIdOk);
        });
        ClearMessageBoxLog();
        SetInputProvider([this] { return Provide(); });
    }
    void TearDown() override {
        SetInputProvider(nullptr);
        SetMessageBoxHandler(nullptr);
        fault::Reset();
        if (!skipsExpected_) {
            EXPECT_EQ(skipped_, 0) << "a window the steps waited for did not come";
        }
    }

    // Every loop looks for input before it waits; a look finds a step only while the "Printing"
    // box is in front (the abort procedure's).
    // A waiting window takes the first step meant for it; the steps before it, meant for windows
    // that did not come (after a failure), are dropped.
    bool Provide() {
        HWND active = GetActiveWindow();
        std::string caption = Caption(active);
        if (!InputIsAwaited()) {
            if (looks_.empty() || caption != "Printing") return false;
            auto look = looks_.front();
            looks_.pop_front();
            look(active);
            return true;
        }
        while (!steps_.empty() && steps_.front().caption != caption) {
            steps_.pop_front();
            ++skipped_;
        }
        if (steps_.empty()) return false;
        auto step = steps_.front();
        steps_.pop_front();
        step.act(active);
        return true;
    }
    struct Step {
        std::string caption;
        std::function<void(HWND)> act;
    };
    void Then(const std::string &caption, std::function<void(HWND)> act) { steps_.push_back({caption, std::move(act)}); }
    void WhilePrinting(std::function<void(HWND)> step) { looks_.push_back(std::move(step)); }
    static void Command(HWND window, uint16_t id) { PostMessage(window, WM_COMMAND, id, 0); }

    // The steps of one print request from the main window, and the main window's Cancel after it.
    // `beforePrint` runs just before Print is pressed.
    void Request(const PrintRequest &r, std::function<void()> beforePrint = nullptr) {
        const std::string mainCaption = "KELP [Kelpdesk] - File Manager";
        Then(mainCaption, [this](HWND w) {
            main_ = w;
            Command(w, 435);
        });
        Then("KELP - Print List", [this, r, beforePrint](HWND w) {
            dialog_ = w;
            Command(w, r.records);
            Command(w, r.format);
            for (int item : r.categories) SendDlgItemMessage(w, 465, LB_SETSEL, 1, item);
            if (beforePrint) beforePrint();
            Command(w, IDOK);
        });
        if (r.records == 451)
            Then("KELP - Search Select", [r](HWND w) {
                SetDlgItemText(w, r.searchField, r.searchText.c_str());
                Command(w, IDOK);
            });
        if (r.setupDialog) Then("PDF Printer Setup", [](HWND w) { Command(w, IDOK); });
        Then(mainCaption, [](HWND w) {
            EXPECT_TRUE(IsWindowEnabled(w));
            Command(w, IDCANCEL);
        });
    }

    // VELKELPSYS on a fresh load of the library (its in-use flag is set by each entry).
    int32_t Enter() {
        HINSTANCE zeb = LoadModule("VELZEB.SYS");
        EXPECT_GE(zeb, 32);
        if (zeb < 32) return -1;
        auto entry = reinterpret_cast<decltype(&VELKELPSYS)>(GetModuleProc(zeb, "VELKELPSYS"));
        int32_t result = entry(0, 1, 0, 0);
        FreeModule(zeb);
        return result;
    }
    std::vector<std::vector<std::string>> Printed() const { return PdfPages(dir_.file("LIST.PDF")); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> shown;
        for (const ShownMessageBox &box : MessageBoxLog()) shown.push_back(box.caption + "|" + box.text);
        return shown;
    }

    TempDir dir_;
    std::deque<Step> steps_;
    std::deque<std::function<void(HWND)>> looks_;
    int skipped_ = 0;
    bool skipsExpected_ = false;
    HWND main_ = 0, dialog_ = 0;  // the main window and the print dialog, once shown
};

// Where a page's lines are: the heading's line, the first body line and "Page N".
struct PageShape {
    size_t heading, body, number;
};
PageShape Shape(const std::vector<std::string> &page) {
    PageShape s{page.size(), page.size(), page.size()};
    for (size_t i = 0; i < page.size(); ++i) {
        if (s.heading == page.size() && page[i].find("KELP - LIST") != std::string::npos) s.heading = i;
        if (page[i].find("Page ") != std::string::npos) s.number = i;
    }
    return s;
}

// A brief line as the list prints it: the mark, the file name, the title's first 39 characters,
// the form number's first 11 and the category, at their columns (one column of margin first).
std::string Brief(char mark, const std::string &file, const std::string &title, const std::string &number,
                  const std::string &category) {
    std::string line(95, ' ');
    line[1] = mark;
    line.replace(2, file.size(), file);
    line.replace(11, std::min<size_t>(title.size(), 39), title.substr(0, 39));
    line.replace(52, std::min<size_t>(number.size(), 11), number.substr(0, 11));
    line.replace(65, category.size(), category);
    return RightTrimmed(line);
}

// "Page N" on line 68 of every page (12 points a line on A4 at 300 dots an inch), also of the
// last, which ends early.
void ExpectPageNumbersOnLine68(const std::string &pdf, size_t pages) {
    std::vector<double> tops = PageNumberTops(pdf);
    ASSERT_EQ(tops.size(), pages);
    for (double top : tops) {
        EXPECT_GE(top, 68 * 12.0);
        EXPECT_LT(top, 69 * 12.0);
    }
}

// The brief list of the category "Many" of kMany: 71 forms (the removed one is not printed, the
// deleted one is, marked), 60 lines a page on A4 at 300 dots an inch.
std::vector<std::string> ManyBriefLines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 70; ++i) {
        char title[32];
        std::snprintf(title, sizeof title, "Many form %03d", i);
        lines.push_back(Brief(' ', "MANY", title, "", "Many"));
    }
    lines.push_back(Brief('*', "DELFORM", "Deleted form", "F-9", "Many"));
    return lines;
}

// Every page: "KELP - LIST" centred, the column headings two lines below, the body two lines
// below them, 60 lines a page, and "Page N" on line 68.
void ExpectBriefPages(const std::string &pdf, const std::vector<std::string> &expected) {
    auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), (expected.size() + 59) / 60);
    size_t next = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const auto &page = pages[p];
        PageShape s = Shape(page);
        ASSERT_LT(s.heading + 4, page.size());
        EXPECT_EQ(RightTrimmed(page[s.heading]), std::string(42, ' ') + "KELP - LIST");
        EXPECT_EQ(RightTrimmed(page[s.heading + 2]),
                  " FILE NAME TITLE" + std::string(36, ' ') + "FORM NUMBER  CATEGORY");
        for (size_t line = s.heading + 4; line < s.heading + 4 + 60 && next < expected.size(); ++line)
            EXPECT_EQ(RightTrimmed(page[line]), expected[next++]) << "line " << line;
        ASSERT_LT(s.number, page.size());
        if (p + 1 < pages.size()) {
            EXPECT_EQ(s.number, s.heading + 66);
        }
        EXPECT_EQ(RightTrimmed(page[s.number]), std::string(45, ' ') + "Page " + std::to_string(p + 1));
    }
    EXPECT_EQ(next, expected.size());
    ExpectPageNumbersOnLine68(pdf, pages.size());
}

TEST_F(PrintListRun, ABriefListOfACategoryFillsItsPagesWithHeadingsColumnsAndNumbers) {
    MakeKelp(dir_, kMany);
    PrintRequest r;
    r.records = 450;
    r.categories = {1};  // Many
    Request(r);
    EXPECT_EQ(Enter(), 0);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    ExpectBriefPages(dir_.file("LIST.PDF"), ManyBriefLines());
    std::string text = veltest::CommandOutput("pdftotext '" + dir_.file("LIST.PDF") + "' -");
    EXPECT_EQ(text.find("Removed form"), std::string::npos);
    EXPECT_EQ(text.find("Other form"), std::string::npos);
    EXPECT_TRUE(SpoolFiles(dir_).empty());
    EXPECT_EQ(OpenJobCount(), 0);
}

TEST_F(PrintListRun, TheMatchesOfASearchArePrintedFromTheEnginesLocates) {
    MakeKelp(dir_, kMany);
    PrintRequest r;
    r.records = 451;
    r.searchField = 591;  // Category
    r.searchText = "Many";
    Request(r);
    EXPECT_EQ(Enter(), 0);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    ExpectBriefPages(dir_.file("LIST.PDF"), ManyBriefLines());
}

TEST_F(PrintListRun, ASearchThatFindsNothingSaysSoAndPrintsNoPage) {
    MakeKelp(dir_, kMany);
    PrintRequest r;
    r.records = 451;
    r.searchField = 590;  // Title
    r.searchText = "Nothing like it";
    Request(r);
    EXPECT_EQ(Enter(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"KELP message|No match files."});
    EXPECT_FALSE(veltest::HostExists(dir_.file("LIST.PDF")));
    EXPECT_TRUE(SpoolFiles(dir_).empty());
    EXPECT_EQ(OpenJobCount(), 0);
}

TEST_F(PrintListRun, EveryFormPrintsInCatalogueOrder) {
    MakeKelp(dir_, "record|Other|Other form|OTHER|||||\nrecord|Many|Removed form|REMOVED|X\n"
                   "record|Archive|Old form|OLD||F-1234567890123|19960101\n");
    PrintRequest r;
    Request(r);
    EXPECT_EQ(Enter(), 0);
    ExpectBriefPages(dir_.file("LIST.PDF"),
                     {Brief(' ', "OTHER", "Other form", "", "Other"), Brief(' ', "OLD", "Old form", "F-123456789", "Archive")});
}

// A comprehensive block: the label at column 0 and the value from column 13 (one column of margin
// first), as pdftotext gives it back.
std::string Labelled(const std::string &label, const std::string &value) {
    std::string line = " " + label;
    line.resize(14, ' ');
    return RightTrimmed(line + value);
}

TEST_F(PrintListRun, AComprehensiveListPrintsBlocksThatNeverStartShortOfEightLines) {
    const std::string first(59, 'x'), second(59, 'y');
    std::string list = "record|Desk|Alpha form|ALPHA||F-100|19960514|Finance|A. Lindqvist|Short description\n"
                       "record|Desk|Bravo & co|BRAVO|*|F-101||Legal|B. Osei|" + first + "1" + second + "2\n"
                       "record|Desk|Gone form|GONE|X\n";
    for (int i = 3; i <= 10; ++i) list += "record|Desk|Form " + std::to_string(i) + "|F" + std::to_string(i) + "\n";
    MakeKelp(dir_, list);
    ASSERT_TRUE(veltest::SetHostWriteTime(dir_.file("KELP/ALPHA.VOR"), 1996, 5, 14, 13, 7));
    PrintRequest r;
    r.format = 455;
    Request(r);
    EXPECT_EQ(Enter(), 0);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    auto pages = PdfPages(dir_.file("LIST.PDF"));
    ASSERT_EQ(pages.size(), 2u);
    const auto &one = pages[0];
    PageShape s = Shape(one);
    ASSERT_LT(s.heading + 20, one.size());
    EXPECT_EQ(RightTrimmed(one[s.heading]), std::string(42, ' ') + "KELP - LIST");
    const std::vector<std::string> blocks = {
        Labelled("TITLE:", "Alpha form"),
        Labelled("CATEGORY:", "Desk"),
        Labelled("FORM NUMBER:", "F-100"),
        Labelled("FILE NAME:", "ALPHA    REVISION DATE: 05-14-96 LAST SAVED: 05-14-96  1:07p"),
        Labelled("DEPARTMENT:", "Finance"),
        Labelled("DESIGNER:", "A. Lindqvist"),
        Labelled("DESCRIPTION:", "Short description"),
        "",
        // Marked for deletion; a description of 120 characters goes on in a second line.
        Labelled("TITLE: *****", "Bravo & co"),
        Labelled("CATEGORY:", "Desk"),
        Labelled("FORM NUMBER:", "F-101"),
        Labelled("FILE NAME:", "BRAVO    REVISION DATE:          LAST SAVED:"),
        Labelled("DEPARTMENT:", "Legal"),
        Labelled("DESIGNER:", "B. Osei"),
        Labelled("DESCRIPTION:", first + "1"),
        Labelled("", second + "2"),
        "",
        Labelled("TITLE:", "Form 3"),
    };
    // The comprehensive body starts two lines below the heading, without column headings.
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::string line = RightTrimmed(one[s.heading + 2 + i]);
        if (i == 11) line = line.substr(0, line.find("LAST SAVED:") + 11);  // BRAVO's own time
        EXPECT_EQ(line, blocks[i]) << "line " << i;
    }
    // Blocks start on lines 1, 9, 18, 26, 34, 42 and 50; one on line 58 would have only five
    // lines left, so the eighth printed form starts the second page.
    std::string page1, page2;
    for (const auto &line : one) page1 += line + "\n";
    for (const auto &line : pages[1]) page2 += line + "\n";
    EXPECT_NE(page1.find("Form 7\n"), std::string::npos) << page1;
    EXPECT_EQ(page1.find("Form 8"), std::string::npos);
    EXPECT_EQ(page1.find("Gone form"), std::string::npos);
    EXPECT_NE(page2.find(Labelled("TITLE:", "Form 8")), std::string::npos) << page2;
    EXPECT_NE(page2.find(Labelled("TITLE:", "Form 10")), std::string::npos) << page2;
    EXPECT_EQ(RightTrimmed(one[s.number]), std::string(45, ' ') + "Page 1");
    EXPECT_NE(page2.find(std::string(45, ' ') + "Page 2"), std::string::npos);
    ExpectPageNumbersOnLine68(dir_.file("LIST.PDF"), 2);
}

TEST_F(PrintListRun, CancelInThePrintingBoxEndsTheJobWithNothingPrinted) {
    MakeKelp(dir_, kMany);
    PrintRequest r;
    r.records = 450;
    r.categories = {1};
    Request(r);
    bool looked = false;
    // The first page has ended: the box counts its 60 records; it is the only window that takes
    // input until the user cancels, and the main window takes it again at once.
    WhilePrinting([this, &looked](HWND box) {
        looked = true;
        EXPECT_EQ(Caption(box), "Printing");
        char count[16] = {};
        GetDlgItemText(box, 467, count, sizeof count);
        EXPECT_STREQ(count, "60");
        EXPECT_FALSE(IsWindowEnabled(main_));
        EXPECT_FALSE(IsWindowEnabled(dialog_));
        SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(IsWindowEnabled(main_));
        EXPECT_FALSE(IsWindow(box));
    });
    EXPECT_EQ(Enter(), 0);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_FALSE(veltest::HostExists(dir_.file("LIST.PDF")));
    EXPECT_TRUE(SpoolFiles(dir_).empty());
    EXPECT_EQ(OpenJobCount(), 0);
}

// Every file and memory fault of a run (the table, WIN.INI, the form files, the spool file and the
// PDF written to its port): a fault that matters is reported in a box and leaves no PDF, no spool
// file and no open job or file; one that does not (a failed write of the set-up's own settings)
// leaves the whole list, as it prints without faults.
TEST_F(PrintListRun, FileFaultsAreReportedAndLeaveNothingPrinted) {
    MakeKelp(dir_, "record|Desk|Alpha form|ALPHA\nrecord|Other|Other form|OTHER\nrecord|Desk|Bravo form|BRAVO\n");
    const std::string pdf = dir_.file("LIST.PDF");
    PrintRequest r;
    r.records = 450;
    r.categories = {0};  // Desk
    Request(r);
    ASSERT_EQ(Enter(), 0);
    const std::string whole = veltest::CommandOutput("pdftotext -layout -fixed 6 '" + pdf + "' -");
    ASSERT_NE(whole.find("Bravo form"), std::string::npos) << whole;
    skipsExpected_ = true;
    const int files = OpenFileCount();
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        std::remove(pdf.c_str());
        ClearMessageBoxLog();
        steps_.clear();
        Request(r, [&point] { point.Arm(); });
        EXPECT_EQ(Enter(), 0);
        if (veltest::HostExists(pdf)) {
            EXPECT_EQ(veltest::CommandOutput("pdftotext -layout -fixed 6 '" + pdf + "' -"), whole);
        } else {
            EXPECT_TRUE(point.Fired());
            EXPECT_FALSE(Boxes().empty()) << "a failure that printed nothing was not reported";
        }
        EXPECT_TRUE(SpoolFiles(dir_).empty());
        EXPECT_EQ(OpenJobCount(), 0);
        EXPECT_EQ(OpenFileCount(), files);
    });
}

// At 72 pixels an inch a line is 12 pixels: a page of 16 lines has its body lines 1 to 8, just
// room for one comprehensive block, and prints; one of 15 lines is refused before anything
// starts, as a printer too coarse for the list is.
TEST_F(PrintListRun, APageTooShortForOneBlockIsRefusedAndOneJustLongEnoughPrints) {
    struct Case {
        const char *lines;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"15", {"KELP Error|ERROR CODE = 3054  Need Help?"}},
        {"16", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lines) + " lines");
        TempDir dir;
        MakeKelp(dir, kMany, "Short,SHORTPG,FILE:");
        WriteProfileString("ShortPage", "Lines", c.lines);
        ClearMessageBoxLog();
        PrintRequest r;
        r.format = 455;
        r.setupDialog = false;
        Request(r);
        bool printing = false;
        WhilePrinting([&printing](HWND box) {
            printing = true;
            SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(Enter(), 0);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(printing, c.boxes.empty());
        looks_.clear();
    }
}

// The print list's three exports by name and by their ordinals, as a caller finds them.
TEST(PrintListExports, TheDialogTheAbortProcedureAndTheNoticeHaveOrdinals7_19And20) {
    HINSTANCE zeb = LoadModule("VELZEB.SYS");
    ASSERT_GE(zeb, 32);
    const std::pair<uint16_t, const char *> exports[] = {
        {7, "VELZEBPRINTDLGPROC"}, {19, "VELZEBPRINTABORTPROC"}, {20, "VELZEBPRINTNOTIFYDLGPROC"}};
    for (const auto &[ordinal, name] : exports) {
        SCOPED_TRACE(name);
        void *byName = GetModuleProc(zeb, name);
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(GetModuleProcByOrdinal(zeb, ordinal), byName);
    }
    // Without a job, the abort procedure finds nothing to stop.
    auto abort = reinterpret_cast<decltype(&VELZEBPRINTABORTPROC)>(GetModuleProc(zeb, "VELZEBPRINTABORTPROC"));
    EXPECT_EQ(abort(0, 0), 1);
    FreeModule(zeb);
}

}  // namespace
