// velhost kelp and velhost forminfo: the catalogue entered as a host enters it, kinds 1 and 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::ScriptPath;
using hosttest::TempDir;

namespace {

void WriteSample(const TempDir &dir) {
    ASSERT_EQ(std::system(("'" VEL_BIN_DIR "/kelpsample' '" + dir.path() + "' >/dev/null").c_str()), 0);
}

TEST(KelpCommand, PrintsTheFormOpenedAndHandsItsNameToTheScript) {
    TempDir dir;
    WriteSample(dir);
    auto run = RunHost(dir, "kelp --headless --script '" + ScriptPath("kelp_open.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"host images 1 0x0100 0x0020 pointer", "host images 0 0x0106 0x010F 0",
                                "window \"KELP [Kelpdesk] - File Manager\" shown", "kelp -> 49152 \"FORM0040\"",
                                "form FORM0040"}))
        << run.out;
}

TEST(KelpCommand, CancelChoosesNoFormAndAMissingDirectorySaysSo) {
    TempDir dir;
    WriteSample(dir);
    std::string cancel = dir.Write("cancel.vel", "press 2\n");
    auto cancelled = RunHost(dir, "kelp --headless --script " + cancel);
    EXPECT_EQ(cancelled.status, 0) << cancelled.err;
    EXPECT_TRUE(cancelled.HasInOrder({"kelp -> 0", "no form was chosen"})) << cancelled.out;

    TempDir empty;  // no KELP directory: the catalogue's box, then nothing chosen
    std::string answer = empty.Write("answer.vel", "answer OK\n");
    auto none = RunHost(empty, "kelp --headless --script " + answer);
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(none.HasInOrder({"message box \"KELP Warning Message\" \"No forms exist in the KELP directory.  Please "
                                 "run ZIRURUZA to specify a KELP directory where forms are stored.\" [OK] stop",
                                 "no form was chosen"}))
        << none.out;
}

// Help under velhost kelp: with no help directory in WIN.INI the help file built beside the
// catalogue is found, and WIN.INI is left without one afterwards; a help directory WIN.INI names,
// an empty one (the current directory) included, is where the catalogue looks, and stays.
TEST(KelpCommand, HelpFindsTheShippedHelpUnlessWinIniNamesADirectory) {
    const std::string sampleKey = "Path2=K:\\KELP\r\n";
    struct Case {
        const char *key;      // the line of Path2 in WIN.INI, or "" for none
        const char *missing;  // the help viewer's box, or nullptr when the help is shown
    } cases[] = {
        {"", nullptr},
        {"Path2=K:\\NOHELP\r\n", "\"Cannot find file: K:\\\\NOHELP\\\\VelKelp.hlx\""},
        {"Path2=\r\n", "\"Cannot find file: VelKelp.hlx\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        TempDir dir;
        WriteSample(dir);
        std::filesystem::create_directory(dir.file("NOHELP"));
        std::string ini = veltest::ReadText(dir.file("WIN.INI"));
        const size_t at = ini.find(sampleKey);
        ASSERT_NE(at, std::string::npos) << ini;
        ini.replace(at, sampleKey.size(), c.key);
        dir.Write("WIN.INI", ini);
        std::string script = dir.Write("help.vel", c.missing ? "press 303\nanswer OK\npress 2\n"
                                                             : "press 303\nexpect caption \"KELP Help - Contents\"\n"
                                                               "close\npress 2\n");
        auto run = RunHost(dir, "kelp --headless --script " + script);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        if (c.missing) {
            EXPECT_TRUE(run.Has(std::string("message box \"Help Error\" ") + c.missing + " [OK] stop")) << run.out;
        } else {
            EXPECT_TRUE(run.Has("window \"KELP Help - Contents\" shown")) << run.out;
        }
        EXPECT_TRUE(run.Has("no form was chosen")) << run.out;
        EXPECT_EQ(veltest::ReadText(dir.file("WIN.INI")), ini);
    }
}

// A script that fails while the help is shown ends the program at once; the help directory
// named for the call is taken out of WIN.INI all the same.
TEST(KelpCommand, AScriptFailingInsideHelpLeavesWinIniAsItWas) {
    TempDir dir;
    WriteSample(dir);
    const std::string sampleKey = "Path2=K:\\KELP\r\n";
    std::string ini = veltest::ReadText(dir.file("WIN.INI"));
    const size_t at = ini.find(sampleKey);
    ASSERT_NE(at, std::string::npos) << ini;
    ini.erase(at, sampleKey.size());
    dir.Write("WIN.INI", ini);
    std::string script = dir.Write("help.vel", "press 303\nexpect caption \"Not the help\"\n");
    auto run = RunHost(dir, "kelp --headless --script " + script);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(run.Has("window \"KELP Help - Contents\" shown")) << run.out;
    EXPECT_EQ(veltest::ReadText(dir.file("WIN.INI")), ini);
}

TEST(FormInfoCommand, PrintsTheBlockItemByItemAndStoresItIntoTheFormFile) {
    TempDir dir;
    auto run = RunHost(dir, "forminfo NEW.VOR --headless --script '" + ScriptPath("forminfo_ok.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"window \"File information dialog box\" shown", "forminfo -> 1",
                                "block 57 bytes: version 256, 4 text items, tags 0x511A to 0x541A",
                                "  0x511A TITLE      \"Lease\"", "  0x531A CATEGORY   \"Legal\"",
                                "  0x521A FORMNUM    \"F-1\"", "  0x541A REVDATE    \"19940315\"",
                                "stored in " + dir.path() + "/NEW.VOR"}))
        << run.out;
}

// The entry dialog's Help under velhost forminfo, in a directory whose WIN.INI names no help
// directory: the help file built beside the catalogue, at the dialog's own topic.
TEST(FormInfoCommand, HelpFindsTheShippedHelpWhenWinIniNamesNoDirectory) {
    TempDir dir;
    std::string script = dir.Write("help.vel", "press 303\nexpect caption \"KELP Help - What to search f...\"\n"
                                               "close\npress 2\n");
    auto run = RunHost(dir, "forminfo NEW.VOR --headless --script " + script);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"window \"KELP Help - What to search f...\" shown", "forminfo -> 2"})) << run.out;
    if (veltest::HostExists(dir.file("WIN.INI"))) {
        EXPECT_EQ(veltest::ReadText(dir.file("WIN.INI")).find("Path2"), std::string::npos);
    }
}

TEST(FormInfoCommand, CancelStoresNothingAndAFileThatIsNotAFormIsLeftAlone) {
    TempDir dir;
    std::string cancel = dir.Write("cancel.vel", "press 2\n");
    auto cancelled = RunHost(dir, "forminfo NEW.VOR --headless --script " + cancel);
    EXPECT_EQ(cancelled.status, 0) << cancelled.err;
    EXPECT_TRUE(cancelled.HasInOrder({"forminfo -> 2", "no information was given"})) << cancelled.out;
    EXPECT_FALSE(veltest::HostExists(dir.file("NEW.VOR")));

    dir.Write("TEXT.VOR", "not a form");
    std::string ok = dir.Write("ok.vel", "type 590 \"Lease\"\npress 1\n");
    auto refused = RunHost(dir, "forminfo TEXT.VOR --headless --script " + ok);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("TEXT.VOR is not a form file"), std::string::npos) << refused.err;
    EXPECT_EQ(veltest::ReadText(dir.file("TEXT.VOR")), "not a form");
    auto usage = RunHost(dir, "forminfo --headless");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: velhost forminfo FILE.VOR"), std::string::npos) << usage.err;
}

}  // namespace
