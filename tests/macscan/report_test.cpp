// The text of a run, character for character: banner, usage, file line, report.
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace macscan::test {
namespace {

const std::string kRule = std::string(79, '-') + "\n";
// The trailing blanks are part of the expected text.
const std::string kHeading =
    "Typeface        Style     Weight    Size      Symbol Set                    \n";

// In the font command 12v gives 12.00pt, 0s Upright, 0b Medium and 3T Courier, while 8U comes from
// the command before it. The H of Hello is the byte that gets the font recorded. The closing ~&f1S
// shares the group of the id command but leaves the id at 123.
TEST(Report, MacroWithEveryItemAndOneFont) {
    TempDir dir;
    dir.Write("LOGO.HPX", Esc("~&f123Y~&f10X~&l1O~*t300R~(8U~(s0p10h12v0s0b3THello\r\n~&f1S"));
    const RunResult run = RunTail(" LOGO");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, Banner() +
                              "File:                    LOGO.HPX\n"
                              "Macro ID#:               123\n"
                              "Orientation:             Landscape\n"
                              "Permanent:               Yes\n"
                              "Resolution:              300\n"
                              "Required Fonts:\n" +
                              kRule + kHeading + kRule +
                              "Courier         Upright   Medium     12.00pt  8U (HP Roman-8)              \n" +
                              kRule);
}

// Text without commands still gets a full report, unlike an empty file. Neither banner nor file
// line appears, because the helper starts behind the open.
TEST(Report, MacroWithoutCommandsShowsTheStartValues) {
    EXPECT_EQ(ReportText("just text"), "Macro ID#:               Unknown\n"
                                       "Orientation:             Portrait\n"
                                       "Permanent:               No\n"
                                       "Resolution:              75\n"
                                       "Required Fonts:\n" +
                                           kRule + kHeading + kRule + kRule);
}

// The dot after the command is needed: a font is recorded only once another byte follows. The row
// is 47 characters of font line and 28 blanks, 75 in all, and the rules on both sides show that it
// is the only row.
TEST(Report, FontWithoutSymbolSetEndsAfterTheNumber) {
    const std::string report = ReportText(Esc("~(s5T."));
    EXPECT_NE(report.find(kRule + "TmsRmn          Upright   Medium      0.00pt  0" + std::string(28, ' ') + "\n" + kRule),
              std::string::npos)
        << report;
}

// An empty file counts as success, but no start values are reported for it.
TEST(Report, EmptyFileGivesTheFileLineOnly) {
    TempDir dir;
    dir.Write("EMPTY.HPX", "");
    const RunResult run = RunTail(" EMPTY.HPX");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, Banner() + "File:                    EMPTY.HPX\n");
}

TEST(Report, MissingFile) {
    TempDir dir;
    const RunResult run = RunTail(" NOSUCH");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, Banner() + "File:                    NOSUCH.HPX\nError opening NOSUCH.HPX\n");
}

// The file is written only to bring the directory into being. The word already has an extension,
// so no .HPX is added and the open meets the directory itself.
TEST(Report, DirectoryIsNoMacroFile) {
    TempDir dir;
    dir.Write("MACROS.D/A.HPX", "");
    const RunResult run = RunTail(" macros.d");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, Banner() + "File:                    macros.d\nError opening macros.d\n");
}

// The name must come out uncut in both lines, so no step before the open may depend on a buffer of
// fixed size.
TEST(Report, NameFarLongerThanAnyPathCannotBeOpened) {
    TempDir dir;
    const std::string name(20000, 'A');
    const RunResult run = RunTail(" " + name);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, Banner() + "File:                    " + name + ".HPX\nError opening " + name + ".HPX\n");
}

class Usage : public ::testing::TestWithParam<const char *> {};

TEST_P(Usage, NoWordOrMoreThanOneGivesTheUsageLine) {
    TempDir dir;
    // A.HPX exists, so a run that accepted the first word of " A B" would print a report and fail
    // the test.
    dir.Write("A.HPX", Esc("~&f1Y"));
    const RunResult run = RunTail(GetParam());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Banner() + "Proper use: MACSCAN macrofile{.HPX} [ENTER]\n");
}

// Blanks and tabs both separate words, and a tail made only of them holds no word. The same name
// given twice still counts as two words.
INSTANTIATE_TEST_SUITE_P(Tails, Usage, ::testing::Values("", " ", "  \t ", " A B", " A.HPX A.HPX", " A\tB"));

struct NameCase {
    // The tail as typed behind the program name, leading blanks included.
    const char *tail;
    const char *onDisk;
    const char *shown;  // the name on the file line
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, WordAndExtensionRuleFindTheFile) {
    const NameCase &c = GetParam();
    TempDir dir;
    // The id 42 directly after the file line proves that the file just written is the one that was
    // read.
    dir.Write(c.onDisk, Esc("~&f42Y"));
    const RunResult run = RunTail(c.tail);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("File:                    ") + c.shown + "\nMacro ID#:               42\n"),
              std::string::npos)
        << run.output;
}

// A word without a dot gets .HPX: " logo" is shown as logo.HPX and finds LOGO.HPX whatever the
// case. A dot at the end, as in NOEXT., already counts as an extension. A backslash separates
// directories and is shown as typed.
INSTANTIATE_TEST_SUITE_P(Tails, Names,
                         ::testing::Values(NameCase{" LOGO", "LOGO.HPX", "LOGO.HPX"},
                                           NameCase{" LOGO.MAC", "LOGO.MAC", "LOGO.MAC"},
                                           NameCase{"   LOGO   ", "LOGO.HPX", "LOGO.HPX"},
                                           NameCase{" logo", "LOGO.HPX", "logo.HPX"},
                                           NameCase{" Macros.Pcl", "MACROS.PCL", "Macros.Pcl"},
                                           NameCase{" sub\\FORM", "sub/form.hpx", "sub\\FORM.HPX"},
                                           NameCase{" NOEXT.", "NOEXT.", "NOEXT."}));

}  // namespace
}  // namespace macscan::test
