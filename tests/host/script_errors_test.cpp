// A failed expectation or a wrong script ends the run with status 1 and says what differed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::TempDir;

namespace {

// Runs velhost through RunHost in temporary folders and compares its exit status and output with
// what each kind of failure should give: 1 for a failed script, 2 for a usage error, 4 for a
// library that cannot be loaded and 0 for success. The ErrorCase rows feed the parameterised
// ScriptErrors test, which writes the row's script to a file, runs it and looks for the row's
// message in both output streams. The later tests stand alone and cover unreadable scripts, help,
// window sizes and missing libraries. The last of them starts its own copy of velhost through the
// shell, because it needs an environment without VEL_PATH.
struct ErrorCase {
    const char *name;
    const char *script;
    const char *message;  // the failure line, without the file name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing row would be shown as the raw bytes of three pointers.
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

// Empty on purpose: it only carries the ErrorCase parameter to the test body.
class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, EndTheRunWithStatusOneAndAClearMessage) {
    const ErrorCase &c = GetParam();
    // A folder for each row keeps the rows apart: several scripts make A.TXT or DIR.TXT, and a
    // leftover from one row would change the result of another.
    TempDir dir;
    std::string path = dir.Write("s.vel", c.script);
    auto run = RunHost(dir, "--script s.vel");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // The message is searched for as a substring, so a row may leave out the start of the line or
    // stop early. DrawnNowhere ends at an opening parenthesis, which leaves the rest of the line
    // unchecked.
    std::string want = std::string(c.message);
    // Both streams must carry the message; a failure written to only one of them fails the row.
    EXPECT_NE(run.err.find(want), std::string::npos) << "stderr: " << run.err;
    EXPECT_NE(run.out.find(want), std::string::npos) << "stdout: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ErrorCase{"Caption", "demo\nexpect caption \"Other\"\n",
                  "line 2: the caption of the active window is \"Platform Demo\", expected \"Other\""},
        ErrorCase{"Text", "demo\nexpect text 108 \"x\"\n", "line 2: the text of control 108 is \"Type a name\", expected \"x\""},
        ErrorCase{"Checked", "demo\nexpect checked 103 0\n", "control 103 has check state 1, expected 0"},
        ErrorCase{"Enabled", "demo\nexpect enabled 1 no\n", "control 1 is enabled"},
        ErrorCase{"Items", "demo\nexpect items 112 \"Red\"\n",
                  "the items of list 112 is \"Red\" \"Green\" \"Blue\" \"Yellow\", expected \"Red\""},
        ErrorCase{"Selection", "demo\nexpect selection 111 \"apple\"\n", "the selection of list 111 is none, expected \"apple\""},
        ErrorCase{"Box", "demo\nexpect box \"a\" \"b\"\n", "no message box is shown; the active window is \"Platform Demo\""},
        ErrorCase{"Beep", "demo\nexpect beep\n", "line 2: no beep sounded"},
        ErrorCase{"Result", "call HOSTTEST.SYS ADDWORDS w:1 l:1\nexpect result 3\n", "the result is 2, expected 3"},
        ErrorCase{"NoControl", "demo\npress 999\n", "the active window \"Platform Demo\" has no control 999"},
        ErrorCase{"GreyedMenu", "demo\nmenu 203\n", "menu item 203 is missing, disabled or greyed"},
        ErrorCase{"NotABox", "demo\nanswer OK\n", "the active window \"Platform Demo\" is not a message box"},
        ErrorCase{"UnknownVerb", "jump 3\n", "line 1: unknown verb: jump"},
        // A number must be digits and fit: no second sign, nothing saturated into another value.
        ErrorCase{"TwoSigns", "demo\nexpect checked 103 --1\n", "line 2: not a number: --1"},
        ErrorCase{"TooLarge", "demo\nexpect checked 103 9223372036854775808\n",
                  "line 2: not a number: 9223372036854775808"},
        ErrorCase{"TooSmall", "demo\nexpect checked 103 -9223372036854775809\n",
                  "line 2: not a number: -9223372036854775809"},
        ErrorCase{"OpenQuote", "echo \"unclosed\n", "a quote is not closed"},
        ErrorCase{"NoLibrary", "call NOSUCH.SYS X\n", "cannot load NOSUCH.SYS (error 2)"},
        ErrorCase{"NoExport", "call HOSTTEST.SYS NOSUCH\n", "HOSTTEST.SYS has no export NOSUCH"},
        // Checks of what was drawn and of bytes say what they found.
        ErrorCase{"PixelDiffers", "call HOSTTEST.SYS DRAWING host -> i\nexpect pixel 150 2 2 FF0000\n",
                  "line 2: pixel 2,2 of control 150 is 0000FF, expected FF0000"},
        ErrorCase{"DrawnNowhere", "call HOSTTEST.SYS DRAWING host -> i\nexpect drawn 10 60 60 16 00FF00\n",
                  "line 2: no pixel of 10,60 60x16 in window \"Drawing\" is 00FF00; it holds C0C0C0 ("},
        ErrorCase{"PixelOutside", "call HOSTTEST.SYS DRAWING host -> i\nexpect pixel 150 2 200 0000FF\n",
                  "line 2: 2,200 is not inside the client area of control 150 ("},
        ErrorCase{"PixelOfAHiddenControl", "call HOSTTEST.SYS DRAWING host -> i\nexpect pixel 151 1 1 000000\n",
                  "line 2: control 151 is not visible"},
        ErrorCase{"NotAColour", "demo\nexpect pixel 1 1 red\n", "line 2: not a colour RRGGBB: red"},
        ErrorCase{"BytesDiffer", "call HOSTTEST.SYS FILLBLOCK b:block:16 w:16 -> void\nexpect bytes block 0 CDAB01\n",
                  "line 2: buffer block at offset 0 holds CD AB 00, expected CD AB 01 (first difference at offset 2)"},
        ErrorCase{"BytesBeyondTheBuffer",
                  "call HOSTTEST.SYS FILLBLOCK b:block:16 w:16 -> void\nexpect bytes block 14 EF CD 00\n",
                  "line 2: buffer block holds 16 bytes; 3 at offset 14 do not fit"},
        ErrorCase{"NotHex", "call HOSTTEST.SYS FILLBLOCK b:block:16 w:16 -> void\nexpect bytes block 0 ABC\n",
                  "line 2: not pairs of hex digits: ABC"},
        ErrorCase{"NoBuffer", "expect bytes nothing 0 00\n", "line 1: no buffer nothing"},
        ErrorCase{"FileBytesDiffer", "file A.TXT \"abc\"\nexpect filebytes A.TXT 1 6264\n",
                  "line 2: file A.TXT at offset 1 holds 62 63, expected 62 64 (first difference at offset 2)"},
        ErrorCase{"NoFileForBytes", "expect filebytes NONE.BIN 0 00\n", "line 1: there is no file NONE.BIN"},
        ErrorCase{"FolderForBytes", "mkdir DIR.BIN\nexpect filebytes DIR.BIN 0 00\n", "line 2: there is no file DIR.BIN"},
        ErrorCase{"FolderForText", "mkdir DIR.TXT\nexpect file DIR.TXT \"\"\n", "line 2: there is no file DIR.TXT"},
        ErrorCase{"FolderIsNotMissing", "mkdir DIR.TXT\nexpect missing DIR.TXT\n", "line 2: file DIR.TXT exists"},
        ErrorCase{"SizeDiffers", "file A.TXT \"abc\"\nexpect size A.TXT 4\n", "line 2: file A.TXT holds 3 bytes, expected 4"},
        ErrorCase{"NoKeptPicture", "demo\nexpect like none.png\n", "line 2: cannot read the PNG none.png"},
        ErrorCase{"EndedWhileWaiting", "demo\nexpect caption \"Platform Demo\"\n",
                  "the script ended while \"Platform Demo\" waits for input"}),
    [](const auto &p) { return std::string(p.param.name); });

// A script that cannot be read ends with 2, not 1, because no line of it ever ran.
TEST(ScriptFile, AMissingScriptIsAUsageError) {
    TempDir dir;
    auto run = RunHost(dir, "--script none.vel");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read none.vel"), std::string::npos);
    // A folder opens as a stream but cannot be read: it is no empty script that passes.
    std::filesystem::create_directory(dir.file("folder.vel"));
    // The same folder is given to the plain script form and to a subcommand with a script option,
    // so neither way of starting a script may take it for an empty one.
    for (const char *arguments : {"--script folder.vel", "demo --headless --script folder.vel"}) {
        run = RunHost(dir, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("cannot read folder.vel"), std::string::npos) << arguments << "\n" << run.err;
    }
}

}  // namespace

namespace {

// Help that was asked for goes to stdout with status 0, while a mistake in the arguments goes to
// stderr with status 2.
TEST(VelhostUsage, HelpListsEverySubcommandAndAnUnknownOneIsAUsageError) {
    TempDir dir;
    auto help = RunHost(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char *usage : {"velhost --script FILE", "velhost demo [--script FILE] [--headless]",
                              "velhost kelp [--script FILE] [--headless]",
                              "velhost forminfo FILE.VOR [--script FILE] [--headless]"})
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage << "\n" << help.out;
    auto unknown = RunHost(dir, "nosuch");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("velhost: no subcommand nosuch"), std::string::npos) << unknown.err;
    // A new subcommand belongs in this list too. The space after the name in the expected usage
    // text makes the whole word match, so a longer name that merely starts the same does not pass.
    for (const char *subcommand : {"demo", "kelp", "forminfo", "msgshow", "help", "objlib", "print"}) {
        auto own = RunHost(dir, std::string(subcommand) + " --help");
        EXPECT_EQ(own.status, 0) << subcommand << "\n" << own.err;
        EXPECT_NE(own.out.find(std::string("usage: velhost ") + subcommand + " "), std::string::npos) << own.out;
    }
    // The subcommand itself is known here, so the refusal comes from its options and not from the
    // lookup of its name.
    auto option = RunHost(dir, "demo --nosuch");
    EXPECT_EQ(option.status, 2);
    EXPECT_NE(option.err.find("velhost: unknown option --nosuch"), std::string::npos) << option.err;
}

TEST(VelhostUsage, ASizeIsTwoPositiveNumbersAndNothingElse) {
    TempDir dir;
    // The script is a good one, so a status of 2 below can only come from the size.
    dir.Write("s.vel", "echo sized\n");
    // In turn: zero, text after the number, a negative width, no height, and no number at all.
    for (const char *size : {"0x0", "800x600px", "-5x100", "640", "big"}) {
        auto run = RunHost(dir, std::string("--script s.vel --size ") + size);
        EXPECT_EQ(run.status, 2) << size;
        EXPECT_NE(run.err.find(std::string("not a size WxH: ") + size), std::string::npos) << size << "\n" << run.err;
    }
    // The counterpart to the refusals: the same script with a valid size runs and its echo
    // arrives.
    auto sized = RunHost(dir, "--script s.vel --size 640x480");
    EXPECT_EQ(sized.status, 0) << sized.err;
    EXPECT_TRUE(sized.Has("sized")) << sized.out;
}

// velhost copied alone into a folder, with VEL_PATH cleared, finds none of the libraries: every
// subcommand that loads one ends with the status of a missing library and names it.
TEST(VelhostUsage, ASubcommandWhoseLibraryIsMissingEndsWithStatusFour) {
    TempDir dir;
    std::filesystem::copy_file(VEL_BIN_DIR "/velhost", dir.file("velhost"));
    // The device entry names the driver VELPRN and the output OUT.PRN. It takes print as far as
    // loading VELPRN.DRV, the library its case expects to be named.
    dir.Write("WIN.INI", "[windows]\ndevice=Pass-through,VELPRN,OUT.PRN\n");
    dir.Write("DATA.PRN", "printer bytes");
    struct Case {
        const char *arguments, *library;
    } cases[] = {
        {"kelp --headless", "VELZEB.SYS"},      {"forminfo NEW.VOR --headless", "VELZEB.SYS"},
        {"msgshow 101 --headless", "VELMSG.SYS"}, {"help --headless", "VELHELP.SYS"},
        {"print DATA.PRN", "VELPRN.DRV"},
    };
    for (const Case &c : cases) {
        // The command changes into the folder first, because WIN.INI, DATA.PRN and .err are
        // relative names. Dropping VEL_PATH matters as much as the copy: an inherited value could
        // lead velhost back to the libraries of the build.
        std::string command = "cd '" + dir.path() + "' && env -u VEL_PATH VEL_WININI=WIN.INI ./velhost " +
                              c.arguments + " >/dev/null 2>.err";
        // std::system returns a wait status, not an exit code. WEXITSTATUS means something only
        // after a normal exit, so WIFEXITED is asserted first.
        int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.arguments;
        std::string err = veltest::ReadText(dir.file(".err"));
        EXPECT_EQ(WEXITSTATUS(raw), 4) << c.arguments << "\n" << err;
        EXPECT_NE(err.find(c.library), std::string::npos) << c.arguments << "\n" << err;
    }
    // The failed forminfo and print commands must not have begun their output before they missed
    // the library.
    EXPECT_FALSE(veltest::HostExists(dir.file("NEW.VOR")));
    EXPECT_FALSE(veltest::HostExists(dir.file("OUT.PRN")));
}

}  // namespace
