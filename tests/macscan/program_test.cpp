// The macscan program itself: its arguments, its exit status, and real printer files written by
// Ghostscript for laser printers.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace macscan::test {
namespace {

struct Command {
    std::string output;
    // Stays -1 when the pipe cannot be opened, a value no exit status can have, so every status
    // expectation fails.
    int status = -1;
};

// Runs a shell command in the current directory, with its standard error kept apart.
Command Shell(const std::string &command) {
    Command result;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), n);
    // The output is read to its end before the wait. Closing earlier could break the pipe under a
    // command that is still writing.
    const int wait = pclose(pipe);
    // A command killed by a signal has no exit status and gives -1, so a crash cannot be taken for
    // one of the program's own codes.
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return result;
}

// The quotes keep a program path with blanks in one piece. The arguments go to the shell unquoted,
// so a test can pass several words, its own quoting or a redirection.
std::string MacScan(const std::string &args) { return std::string("'") + VEL_BIN_DIR + "/macscan' " + args; }

TEST(Program, ArgumentsAreTheCommandTail) {
    TempDir dir;
    // Written in lower case and asked for as LOGO: the lookup ignores case, while the file line
    // shows the typed word with .HPX added.
    dir.Write("logo.hpx", Esc("~&f9Y~&l1O"));
    const Command found = Shell(MacScan("LOGO"));
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.output.substr(0, Banner().size()), Banner());
    EXPECT_NE(found.output.find("File:                    LOGO.HPX\nMacro ID#:               9\n"), std::string::npos)
        << found.output;

    const Command two = Shell(MacScan("LOGO LOGO"));
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.output, Banner() + "Proper use: MACSCAN macrofile{.HPX} [ENTER]\n");
    // One argument holding a blank is two words of the command tail.
    EXPECT_EQ(Shell(MacScan("'LOGO LOGO'")).status, 1);
    EXPECT_EQ(Shell(MacScan("")).status, 1);

    const Command missing = Shell(MacScan("NOSUCH"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("Error opening NOSUCH.HPX\n"), std::string::npos);
}

TEST(Program, OutputThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    dir.Write("A.HPX", Esc("~&f1Y"));
    // Every write to /dev/full fails for lack of space. With buffered output the failure may show
    // only at the flush, so the program has to notice it there to give 5.
    EXPECT_EQ(Shell(MacScan("A >/dev/full")).status, 5);
}

// A page of text lines; `landscape` asks for a landscape letter page.
std::string PostScriptPage(bool landscape) {
    std::string page = "%!PS\n";
    if (landscape) page += "<< /PageSize [792 612] >> setpagedevice\n";
    // The loop draws 31 lines at heights 560 - 16 * i, from 560 down to 80 points, which fits a
    // landscape page 612 points high as well as a portrait one.
    page += "/Courier findfont 12 scalefont setfont\n"
            "0 1 30 { /i exch def 72 560 i 16 mul sub moveto (MACSCAN reads printer macros, line ) show"
            " i 3 string cvs show } for\n"
            "showpage\n";
    return page;
}

struct GhostscriptCase {
    const char *device;
    int resolution;
    bool landscape;
};

class Ghostscript : public ::testing::TestWithParam<GhostscriptCase> {};

TEST_P(Ghostscript, ReportsTheResolutionAndOrientationAsked) {
    const GhostscriptCase &c = GetParam();
    TempDir dir;
    dir.Write("page.ps", PostScriptPage(c.landscape));
    // Standard error is joined to the output here so that a failed assertion can show what
    // Ghostscript said. PAGE.PCL is scanned below as page.pcl, again relying on the lookup
    // ignoring case.
    const Command gs = Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + std::string(c.device) + " -r" +
                           std::to_string(c.resolution) + " -sOutputFile=PAGE.PCL page.ps 2>&1");
    // Stops the test, since without the page file the scan would only report a failed open.
    ASSERT_EQ(gs.status, 0) << "Ghostscript (Debian package ghostscript) must be installed: " << gs.output;

    const Command scan = Shell(MacScan("page.pcl"));
    EXPECT_EQ(scan.status, 0);
    // Ghostscript draws the text as raster rows and selects no printer font: the table is empty.
    const std::string rule = std::string(79, '-') + "\n";
    // The whole output is compared. With no font rows, the rule that closes the table directly
    // follows the one under the heading.
    const std::string expected = Banner() +
                                 "File:                    page.pcl\n"
                                 "Macro ID#:               Unknown\n"
                                 "Orientation:             " +
                                 std::string(c.landscape ? "Landscape" : "Portrait") +
                                 "\n"
                                 "Permanent:               No\n"
                                 "Resolution:              " +
                                 std::to_string(c.resolution) + "\nRequired Fonts:\n" + rule +
                                 "Typeface        Style     Weight    Size      Symbol Set                    \n" + rule +
                                 rule;
    EXPECT_EQ(scan.output, expected);
}

// Each device is tried in both orientations. The resolutions all differ from the 75 that a scan
// starts with, so a missed resolution command cannot pass. The name parts keep the test names
// distinct, as in laserjet_150_portrait.
INSTANTIATE_TEST_SUITE_P(Devices, Ghostscript,
                         ::testing::Values(GhostscriptCase{"ljet4", 300, false}, GhostscriptCase{"ljet4", 600, true},
                                           GhostscriptCase{"laserjet", 300, true},
                                           GhostscriptCase{"laserjet", 150, false}),
                         [](const ::testing::TestParamInfo<GhostscriptCase> &param) {
                             return std::string(param.param.device) + "_" + std::to_string(param.param.resolution) +
                                    (param.param.landscape ? "_landscape" : "_portrait");
                         });

}  // namespace
}  // namespace macscan::test
