// The help window played by scenario scripts: views, links, cross-references, request types,
// the INFO and Open dialogs, pick mode, and the messages and codes of bad input.
#include <cstdlib>

#include "window_test_support.h"

namespace helptest {
namespace {

// A bad exit status prints the whole transcript and the error output, and the test goes on to its
// own checks, since this is an EXPECT. The status is -1 when the shell itself didn't exit
// normally.
#define EXPECT_PLAYED(run)                                                        \
    do {                                                                          \
        EXPECT_EQ((run).status, 0) << (run).out << (run).err;                     \
    } while (0)

TEST_F(WindowScenario, ViewsButtonsDoubleClicksAndKeys) {
    CompileUsualFiles();
    ScriptRun run = Play("views.vel");
    EXPECT_PLAYED(run);
    // The long description scrolls over 20 text lines, 2 links and its title.
    EXPECT_TRUE(run.HasInOrder({"  104 SCROLLBAR \"\" enabled visible range 0..8 position 0"})) << run.out;
}

TEST_F(WindowScenario, TheScrollBarMovesTheDescription) {
    CompileUsualFiles();
    ScriptRun run = Play("scroll.vel");
    EXPECT_PLAYED(run);
    // Whole lines are compared, and each wanted entry uses up one transcript line. The first
    // position, 1, must therefore be printed twice before 5 is looked for. 8 is the end of the
    // range and 0 its start.
    const std::string bar = "  104 SCROLLBAR \"\" enabled visible range 0..8 position ";
    EXPECT_TRUE(run.HasInOrder({bar + "1", bar + "1", bar + "5", bar + "8", bar + "0"})) << run.out;
}

TEST_F(WindowScenario, PageKeysAndArrowsOverALongContents) {
    CompileUsualFiles();
    ScriptRun run = Play("keys.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, RequestTypesFileValuesAndTopicIds) {
    CompileUsualFiles();
    // The same source as VelShape.hlx, under another name and in a subdirectory, so that the
    // script can reach it only by that path.
    CompileInto("shape", "sub/Shapes.hlx");
    ScriptRun run = Play("requests.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, OpenDialogShowsTheLongestEntryWhole) {
    CompileInto("longtitle", "wide/VelHelpC.hlx");
    ScriptRun run = Play("open_wide_entry.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, APathTooLongToBeOneIsNotCutToAnother) {
    // 247 letters and the 12 characters of "/VelDraw.hlx" make 259. The usual files are left out
    // here, so no VelDraw.hlx lies in the help directory itself.
    CompileInto("first", std::string(247, 'd') + "/VelDraw.hlx");
    ScriptRun run = Play("long_path.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, CrossReferencesIntoASecondFile) {
    CompileUsualFiles();
    ScriptRun run = Play("xrefs.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, PickModeGivesThePickedTopicsId) {
    CompileUsualFiles();
    CompileInto("notopics", "NoTopics.hlx");
    ScriptRun run = Play("pick.vel");
    EXPECT_PLAYED(run);
    // The results must come in this order, with other lines allowed between them. The two equal
    // entries need two separate calls that give -1.
    EXPECT_TRUE(run.HasInOrder({"call VelHelp -> 7", "call VelHelp -> -1", "call VelHelp -> -1",
                                "call VelHelp -> 1"}))
        << run.out;
}

TEST_F(WindowScenario, InfoAndOpenDialogs) {
    CompileUsualFiles();
    ScriptRun run = Play("dialogs.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, OpenDialogOpensAFileWhoseNameHoldsABrace) {
    CompileUsualFiles();
    CompileInto("first", "odd/b.hlx");
    // The part after the brace, b.hlx, is the name of the other file in this directory. The two
    // come from different sources, so opening the wrong one shows other topics.
    CompileInto("second", "odd/a{b.hlx");
    ScriptRun run = Play("open_odd_names.vel");
    EXPECT_PLAYED(run);
}

// Offsets into a compiled file.
constexpr size_t kLastTopicAt = 8, kVersionAt = 10, kCrossRefCountAt = 12;
// 34 bytes come before the first record and each record takes 80. Positions count from 0, so
// Record(4) is 34 + 320 = 354.
constexpr size_t Record(int position) { return 34 + 80 * size_t(position); }
// These three count from the start of a record and must be added to Record(position), unlike the
// offsets above, which count from the start of the file.
constexpr size_t kBlockSizeAt = 64, kTextLengthAt = 68, kBlockOffsetAt = 74;

// Reads four bytes, lowest first: 01 02 00 00 gives 513. The top byte is widened before its shift
// because 0x80 or more would not fit a signed int. The caller must see to it that at + 3 lies
// inside the bytes.
uint32_t Get32(const std::vector<uint8_t> &bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST_F(WindowScenario, DamagedFilesShowTheirMessageOrCodeAndTheWindowCloses) {
    std::vector<uint8_t> good = CompileInto("first", "Good.hlx");
    // Each change works on a fresh copy of the good bytes, so a file carries its own damage and
    // none of the others'.
    auto patched = [&](const std::string &name, auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        WriteBytes(name, bytes);
    };
    patched("Old.hlx", [](auto &b) { Put16(b, kVersionAt, 0x0100); });
    patched("Topics.hlx", [](auto &b) { Put16(b, kLastTopicAt, 200); });
    patched("Refs.hlx", [](auto &b) { Put16(b, kCrossRefCountAt, 201); });
    // 20 bytes end inside the 34 that come before the first record.
    patched("Header.hlx", [](auto &b) { b.resize(20); });
    // 100 bytes hold the start of the file whole but cut the first record, which runs from 34 to
    // 113.
    patched("Records.hlx", [](auto &b) { b.resize(100); });
    // first.src has four topics: the index record is the fifth.
    patched("Index.hlx", [](auto &b) {
        Put32(b, Record(4) + kTextLengthAt, Get32(b, Record(4) + kTextLengthAt) + 1);
    });
    std::vector<uint8_t> bad = CompileInto("bad", "Bad.hlx");
    // CompileInto has already written Bad.hlx undamaged; the write below replaces it. Here the
    // third record's block is put 1000 bytes past the end of the file.
    Put32(bad, Record(2) + kBlockOffsetAt, uint32_t(bad.size()) + 1000);
    // The fourth record claims a text one byte longer than the block that holds it.
    Put32(bad, Record(3) + kTextLengthAt, Get32(bad, Record(3) + kBlockSizeAt) + 1);
    WriteBytes("Bad.hlx", bad);
    ScriptRun run = Play("badfiles.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, TheObjectLibrarysHelpButtonsOpenItsHelpFile) {
    // The shipped help, as the help directory (the current one) holds it.
    std::vector<uint8_t> shipped = veltest::ReadBytes(VEL_BIN_DIR "/VelLib.hlx");
    ASSERT_FALSE(shipped.empty());
    WriteBytes("VelLib.hlx", shipped);
    ScriptRun run = Play("objlib_help.vel");
    EXPECT_PLAYED(run);
    // The second script plays in the same directory, so whatever the first one left there is still
    // present. The transcript files are written anew.
    run = Play("objlib_rename_help.vel");
    EXPECT_PLAYED(run);
}

TEST_F(WindowScenario, TheCataloguesHelpButtonsOpenItsHelpFile) {
    // The sample KELP directory holds the shipped help files and names itself as the help
    // directory in WIN.INI.
    std::string command = "'" VEL_BIN_DIR "/kelpsample' '" + dir().path() + "' >/dev/null";
    // Play points velhost at the WIN.INI of this same directory, so the one the sample writes is
    // the one in force. Without the sample the script would have nothing to open, so the test
    // stops here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    ScriptRun run = Play("catalogue_help.vel");
    EXPECT_PLAYED(run);
}

}  // namespace
}  // namespace helptest
