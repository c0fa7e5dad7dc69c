// Scenario scripts: the demo played through every control, calls with every kind of argument,
// a module's own dialog, menu and strings, message boxes and the peeking loop of a print run.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <fstream>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::ScriptPath;
using hosttest::TempDir;

namespace {

TEST(Scenario, TheDemoIsPlayedThroughEveryKindOfControl) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("demo_controls.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Each entry must equal a whole printed line. The line break inside the box's text is
    // therefore expected as a backslash and an n, which keeps one message on one line. The closing
    // 1 is the code of OK.
    EXPECT_TRUE(run.HasInOrder({"window \"Platform Demo\" shown",
                                "message box \"Fruit\" \"Fig\" [OK]",
                                "message box answered OK",
                                "message box \"Fruit\" \"apple\" [OK]",
                                "beep",
                                "message box \"Demo Message\" \"This is the platform's message box.\\nIt has two lines.\" [OK Cancel] information",
                                "message box answered Cancel",
                                "demo -> 1"}))
        << run.out;
    std::ifstream shot(dir.path() + "/demo.png", std::ios::binary);
    // Zeroed first, so that a screenshot that is absent or too short fails the comparison below
    // instead of comparing stray bytes. A PNG file starts with the byte 0x89 and then the letters
    // PNG, hence the offset of one.
    char magic[4] = {};
    shot.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(Scenario, TheKeyboardWalksTheDemo) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("demo_keys.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // 2 is the code of Cancel, so this script leaves the demo another way than the one above,
    // which ends with 1.
    EXPECT_TRUE(run.Has("demo -> 2")) << run.out;
}

TEST(Scenario, TheDumpListsEveryControlInAStableForm) {
    TempDir dir;
    // The selection comes before the dump so that the list box is printed with the focus and a
    // selected item; Esc then closes the dialog and lets the run end.
    std::string script = dir.Write("dump.vel", "demo\nselect 111 \"banana\"\ndump\nkey Esc\n");
    auto run = RunHost(dir, "--script " + script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The indentation is part of what is compared: two spaces before a control, four before an
    // item of a list.
    EXPECT_TRUE(run.HasInOrder({"window \"Platform Demo\" class #32770",
                                "  101 EDIT \"\" enabled visible",
                                "  103 BUTTON option \"&Small\" enabled visible checked 1",
                                "  111 LISTBOX \"\" enabled visible focus items 7 top 0",
                                "    1 \"banana\" selected",
                                "  113 SCROLLBAR \"\" enabled visible range 0..10 position 0",
                                "  1 BUTTON default \"OK\" enabled visible"}))
        << run.out;
}

TEST(Scenario, CallsPassEveryArgumentKindAndPrintTheirResults) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("calls.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // 65537 does not fit in 16 bits: a result cut to a word would print as 1. COPYTEXT returns the
    // characters copied without the closing NUL, and 49152 is 0xC000, where the numbers of string
    // atoms begin.
    EXPECT_TRUE(run.HasInOrder({"call ADDWORDS -> 65537", "call COPYTEXT -> 5", "call MakeAtom -> 49152 \"FORM1\"",
                                "call POINTERVALUE -> 1234"}))
        << run.out;
}

TEST(Scenario, AModulesOwnDialogMenuAndStringsAndItsMessageBoxes) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("module_dialog.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The template's caption is "Module Box"; the longer one appears only if BoxProc has loaded
    // string 7 from the module while the dialog was being set up. The next box comes from menu
    // command 300. RUNDIALOG gives the 1 of OK that BoxProc passes to EndDialog, and ASKUSER gives
    // 7, the code of No.
    EXPECT_TRUE(run.HasInOrder({"window \"Module Box From Strings\" shown",
                                "message box \"Module Box\" \"Asked from the menu\" [OK] warning",
                                "call RUNDIALOG -> 1",
                                "message box \"Host test\" \"Proceed?\\nThe answer is returned.\" [Yes No] question",
                                "call ASKUSER -> 7"}))
        << run.out;
}

TEST(Scenario, ALoopThatOnlyPeeksIsAnsweredBetweenItsPages) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("peek_loop.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Cancel during the first page stops the peeking, but the page is still counted, so the result
    // is 1 and not 0. The second call runs to its limit of 50, which also shows that the flag is
    // cleared on entry: left set by the first call, it would give 0.
    EXPECT_TRUE(run.HasInOrder({"window \"Printing\" shown", "call PEEKLOOP -> 1", "call PEEKLOOP -> 50"})) << run.out;
}

TEST(Scenario, SetUpVerbsMakeFilesDirectoriesAndWinIniKeys) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("setup.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ifstream ini(dir.path() + "/WIN.INI");
    std::string content((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // Looked for as a part of the file, so other keys and sections may stand around it.
    EXPECT_NE(content.find("Path1=C:\\KELP"), std::string::npos) << content;
    std::ifstream made(dir.path() + "/work/NOTE.TXT", std::ios::binary);
    std::string note((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    // The whole file is compared, so both lines, the last one too, must end in CR LF.
    EXPECT_EQ(note, "line one\r\nline two\r\n");
}

}  // namespace

namespace {

TEST(Scenario, ChecksOfDrawnThingsAndOfBytesHoldOnWhatALibraryDrewAndWrote) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("drawn.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The checks of pixels and bytes are made by the script itself, and one that fails would end
    // the run with a status other than 0. These lines add the results: DRAWING ended by OK, and
    // WRITEBLOCK wrote its full size.
    EXPECT_TRUE(run.HasInOrder({"call DRAWING -> 1", "call FILLBLOCK -> void", "call WRITEBLOCK -> 1"})) << run.out;
}

// The kept picture with a black block of 100 x 50 pixels painted over its face: that share of
// its pixels differs from the window, which a tolerance above it accepts and one below refuses.
TEST(Scenario, AWindowIsLikeAKeptPictureWithinAShareOfDifferingPixels) {
    TempDir dir;
    cairo_surface_t *kept = cairo_image_surface_create_from_png(ScriptPath("drawing.png").c_str());
    // For a file it cannot read cairo returns a surface in an error state, not null, so the status
    // is checked before the size is used.
    ASSERT_EQ(cairo_surface_status(kept), CAIRO_STATUS_SUCCESS);
    int width = cairo_image_surface_get_width(kept), height = cairo_image_surface_get_height(kept);
    cairo_t *cr = cairo_create(kept);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Whole-number edges leave no half-covered pixels, so exactly 5000 turn black. The picture
    // must reach at least 250 x 110, and have no black there already, for the count to hold.
    cairo_rectangle(cr, 150, 60, 100, 50);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(kept, (dir.path() + "/changed.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(kept);
    char share[32];
    // Written with three decimals, as the host's message gives it: a picture of 250 x 160 would
    // yield 12.500%. The two tolerances below work only while the picture has between 25000 and
    // 100000 pixels, where 5000 is between 20 and 5 percent.
    std::snprintf(share, sizeof share, "%.3f%%", 100.0 * 5000 / (width * height));

    // The picture is named without a path because RunHost starts the host in the test's directory.
    // Once the comparison is accepted the dialog is still open, so OK is pressed to end the call.
    std::string wide = dir.Write("wide.vel", "call HOSTTEST.SYS DRAWING host -> i\nexpect like changed.png 20\npress 1\n");
    auto accepted = RunHost(dir, "--script " + wide);
    EXPECT_EQ(accepted.status, 0) << accepted.out << accepted.err;

    // No press is needed here: the refused comparison ends the run with status 1 while the dialog
    // is open.
    std::string narrow = dir.Write("narrow.vel", "call HOSTTEST.SYS DRAWING host -> i\nexpect like changed.png 5\n");
    auto refused = RunHost(dir, "--script " + narrow);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(std::string(share) + " of the pixels of the window \"Drawing\" differ from "),
              std::string::npos)
        << refused.err << " (wanted " << share << ")";
    EXPECT_NE(refused.err.find("the window was written to changed.actual.png"), std::string::npos) << refused.err;
    // The picture written on refusal must be readable and as wide as the kept one, so that the two
    // can be laid side by side.
    cairo_surface_t *actual = cairo_image_surface_create_from_png((dir.path() + "/changed.actual.png").c_str());
    EXPECT_EQ(cairo_surface_status(actual), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(actual), width);
    cairo_surface_destroy(actual);
}

}  // namespace
