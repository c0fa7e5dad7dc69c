// The catalogue played by scenario scripts over KELP directories that kelpsample writes: the
// entry kinds, the category slots, paging the titles, KELPSERV's blocks, and what damaged tables
// and settings give.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "../host/host_test_support.h"

namespace {

using hosttest::RunHost;
using hosttest::TempDir;

std::string Script(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/scripts/" + name; }
std::string Fixture(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/fixtures/" + name; }

// The opening quote before the program path is closed by the caller: each command starts with the
// tool's name and a quote, so "kelpsample' '" gives the shell '<bin>/kelpsample' '<dir>'. A
// command without that quote would leave the shell's quoting unbalanced. The result is the status
// std::system gives, 0 when the tool succeeded.
int Tool(const std::string &command) { return std::system((std::string("'" VEL_BIN_DIR "/") + command).c_str()); }

// A KELP directory from a list of records, with the pictures drawn.
void MakeKelp(const TempDir &dir, const std::string &listPath, int pictures = 0) {
    // An ASSERT macro returns from the function it stands in, which is why this helper returns
    // void. A failure here ends MakeKelp alone: it is recorded, and the calling test goes on to
    // its next line.
    ASSERT_EQ(Tool("kelpsample' '" + dir.path() + "' --from '" + listPath + "' >/dev/null"), 0);
    // With the default of 0 the drawing tool is not run at all. It works on the KELP subdirectory,
    // so it has to follow kelpsample, which makes that directory.
    if (pictures > 0) {
        ASSERT_EQ(Tool("kelppics' '" + dir.path() + "/KELP' " + std::to_string(pictures) + " >/dev/null"), 0);
    }
}

// For transcript lines whose tail the test does not fix, where Has is given a full line. rfind
// with position 0 can match at the start of the line alone, so a prefix found further in does not
// count.
bool HasPrefix(const hosttest::Run &run, const std::string &prefix) {
    for (const std::string &line : run.lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(CatalogueScenario, TheKindsGiveTheirResultsAndTheTitlesShowTheirMarks) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"), 12);
    // The file's time can be set once MakeKelp has made the directory. It falls on the same day as
    // the VEL_CLOCK given to the run below, so neither the file's date nor the host's depends on
    // the day the test is run.
    ASSERT_TRUE(veltest::SetHostWriteTime(dir.path() + "/KELP/ALPHA1.VOR", 1996, 5, 14, 13, 7));
    auto run = RunHost(dir, "--script '" + Script("kinds.vel") + "'", "VEL_CLOCK=1996-05-14");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"call VELKELPSYS -> 0", "call VELKELPSYS -> 0",
                                "message box \"Open File Message\" \"File has been deleted\" [OK] warning",
                                "call VELKELPSYS -> 49152 \"ALPHA1\"", "call VELKELPSYS -> 49152 \"ALPHA1\"",
                                "call VELKELPSYS -> 0", "call VELKELPSYS -> 0", "call VELKELPSYS -> 2",
                                "call VELKELPSYS -> 0"}))
        << run.out;
    // The window registers with the host's image service at its start and releases it at its end.
    EXPECT_TRUE(HasPrefix(run, "host images 1 0x0100 ")) << run.out;
    EXPECT_TRUE(run.Has("host images 0 0x0106 0x010F 0")) << run.out;
    EXPECT_TRUE(HasPrefix(run, "host images 1 0x0101 ")) << run.out;
    // Nothing was written to the tables.
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.DBF"));
}

TEST(CatalogueScenario, TheSlotsScrollByBarKeysAndMouseWithTheirPicturesAndMark) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"), 12);
    // The exit status is all that is checked on this side, so whatever is expected of the slots
    // has to stand in slots.vel.
    auto run = RunHost(dir, "--script '" + Script("slots.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

TEST(CatalogueScenario, ALongCategoryIsPagedByItsMoreItemsBothWays) {
    TempDir dir;
    MakeKelp(dir, Fixture("long.list"));
    auto run = RunHost(dir, "--script '" + Script("paging.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Two calls in one script: the first must end with the title LONG chosen, the second with
    // nothing chosen.
    EXPECT_TRUE(run.HasInOrder({"call VELKELPSYS -> 49152 \"LONG\"", "call VELKELPSYS -> 0"})) << run.out;
}

TEST(CatalogueScenario, KelpservChecksTheDateAndWritesTheBlock) {
    TempDir dir;
    // MakeKelp is not called first, so this script starts without the tables the other tests have.
    auto run = RunHost(dir, "--script '" + Script("kelpserv.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

TEST(CatalogueScenario, SearchCountsTheMatchesAndStepsThroughThemBothWays) {
    TempDir dir;
    MakeKelp(dir, Fixture("search.list"));
    auto run = RunHost(dir, "--script '" + Script("search.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.Has("call VELKELPSYS -> 49152 \"MATCH\"")) << run.out;
    // The engine is loaded for each operation and gives nothing behind.
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.DBF"));
}

// Quotes, blanks, numbers and table names in a search text stay inside its own condition; the
// engine's group words are refused; patterns and two terms narrow the matches.
TEST(CatalogueScenario, SearchTextsStayInsideTheirOwnConditions) {
    TempDir dir;
    MakeKelp(dir, Fixture("search.list"));
    // Read before the run, so that the comparison at the end shows that none of the search texts
    // changed a byte of the catalogue.
    const auto before = veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF");
    auto run = RunHost(dir, "--script '" + Script("search_texts.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF"), before);
}

TEST(CatalogueScenario, SortReordersTheCatalogueAndAboutShowsItsDate) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"));
    const auto before = veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF");
    auto run = RunHost(dir, "--script '" + Script("sort_about.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto after = veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF");
    // A sort moves records without adding or dropping one, so the size stays while the bytes
    // differ. The second check needs a twelve.list that is not already in the order the script
    // sorts by; otherwise a correct sort would leave the table equal and fail here.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.DBF"));
    // _KELP2.OLD is the name the old table bears while the new one takes its place, so a finished
    // sort must leave neither it nor the work table behind.
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.OLD"));
}

TEST(CatalogueScenario, AnEngineErrorIsTheHostsToShowWhenItWantsTo) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"));
    const auto before = veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF");
    // HostMessages is set before the call that opens the window. Menu 441 and button 1 then bring
    // the engine's code 16 in the host's own box, not in a "KELP Error" box, and the caption check
    // after OK shows that the window outlived the error. Button 2 closes it, so that the script
    // can end.
    std::string script = dir.Write("refused.vel",
                                   "ini VelHost HostMessages 1\n" + std::string("call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\n") +
                                       "menu 441\npress 1\nexpect box \"VELHOST Message\" \"Message 23016: the table engine "
                                       "reported code 16.\"\nanswer OK\nexpect caption \"KELP [Kelpdesk] - File Manager\"\n"
                                       "press 2\n");
    auto run = RunHost(dir, "--script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(veltest::ReadBytes(dir.path() + "/KELP/KELP2.DBF"), before);
}

// Tests the mode bits and does not try to open the file, so the answer is the same for a user who
// may write anywhere. The mask 0222 is the write bit of owner, group and others, and all three
// must be clear: 0444 gives true, 0644 false. A path that stat cannot reach gives false too, so
// false means writable or absent.
bool ReadOnly(const std::string &path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

TEST(CatalogueScenario, DeleteUndeleteLockAndUnlockMarkRecordsAndFiles) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"));
    // The clock is fixed so that a date taken during the run does not change from one day to the
    // next.
    auto run = RunHost(dir, "--script '" + Script("marks.vel") + "'", "VEL_CLOCK=2003-11-02");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string kelp = dir.path() + "/KELP/";
    EXPECT_TRUE(ReadOnly(kelp + "BRAVO1.VOR"));
    EXPECT_TRUE(ReadOnly(kelp + "DELTA1.VOR"));
    EXPECT_TRUE(ReadOnly(kelp + "ALPHA2.VOR"));   // undeleted, then locked with every form
    // Locked through its Alpha record, though its Lima record is still marked (the warning).
    EXPECT_TRUE(ReadOnly(kelp + "ALPHA1.VOR"));
    EXPECT_FALSE(ReadOnly(kelp + "ALPHA3.VOR"));  // removed from its category, marked
    EXPECT_FALSE(ReadOnly(kelp + "CHARLIE1.VOR"));
}

TEST(CatalogueScenario, UpdateRebuildsTheCatalogueFromTheFormFiles) {
    TempDir dir;
    MakeKelp(dir, Fixture("update.list"));
    auto run = RunHost(dir, "--script '" + Script("update.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // A second run over the same directory sees just what the update left on disk, so the titles
    // are checked as read back from the tables and not as the first window held them in memory.
    auto titles = RunHost(dir, "--script '" + Script("updated_titles.vel") + "'");
    ASSERT_EQ(titles.status, 0) << titles.out << titles.err;
}

// The FILENAME and CATEGORY of each record of a catalogue table, without trailing blanks.
std::vector<std::string> CatalogueEntries(const std::string &path) {
    // Reads the table's bytes directly, without the engine, so a test can judge a table that the
    // engine wrote or refuses. The entries come in file order as "FILENAME|CATEGORY". The mark
    // byte at the start of each record is not looked at, so a record marked as deleted would be
    // listed as well.
    const auto bytes = veltest::ReadBytes(path);
    auto field = [&](size_t at, size_t width) {
        std::string text(bytes.begin() + long(at), bytes.begin() + long(at + width));
        // For "PLAIN   " the last non-blank is at 4, so five characters are kept. A field of
        // blanks gives npos, which wraps to 0 when 1 is added, and the result is an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    std::vector<std::string> entries;
    // The records begin after a header of 321 bytes, which is 32, nine field descriptors of 32 and
    // an end byte, and each takes 308 bytes. In a record CATEGORY fills 30 bytes from 81 and
    // FILENAME follows at 111. The bound takes whole records only, so an end mark or a cut record
    // at the tail is passed over: three records end at 321 + 3 * 308 = 1245.
    for (size_t at = 321; at + 308 <= bytes.size(); at += 308)
        entries.push_back(field(at + 111, 8) + "|" + field(at + 81, 30));
    return entries;
}

// An update the engine stops leaves the catalogue byte for byte as it was and no work table,
// whatever it had copied before: here the records of A'B, found without the engine, before the
// engine refuses the table itself (a version byte it does not read) at the next form.
TEST(CatalogueScenario, AnUpdateThatStopsLeavesTheCatalogueAsItWas) {
    TempDir dir;
    // A'B stands in two categories, so there are two records to copy before the update comes to
    // the twelve plain names, FORM0 to FORM11, for which it needs the engine.
    std::string list = "record|Legal|Quoted|A'B\nrecord|Sales|Quoted|A'B\n";
    for (int i = 0; i < 12; ++i)
        list += "record|Legal|Form " + std::to_string(i) + "|FORM" + std::to_string(i) + "\n";
    MakeKelp(dir, dir.Write("stop.list", list));
    const std::string catalogue = dir.path() + "/KELP/KELP2.DBF";
    {
        // Opening for both reading and writing keeps the contents, where writing alone would empty
        // the file. The put then replaces byte 0 and nothing else. The braces close the stream, so
        // the changed byte is on disk before the table is read below.
        std::fstream table(catalogue, std::ios::in | std::ios::out | std::ios::binary);
        table.put(char(4));
    }
    // Taken after the version byte was changed: the update must leave the damaged table just as it
    // found it, not repair it.
    const auto before = veltest::ReadBytes(catalogue);
    // The update is menu 440, started with button 1 and confirmed with OK. After the error box is
    // answered No the File Manager caption must still be there, so a stopped update does not take
    // the window down with it.
    std::string script = dir.Write("stop.vel", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\nmenu 440\npress 1\n"
                                               "answer OK\nexpect box \"KELP Error\" \"ERROR CODE = 4005  Need Help?\"\n"
                                               "answer No\nexpect caption \"KELP [Kelpdesk] - File Manager\"\npress 2\n");
    auto run = RunHost(dir, "--script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(veltest::ReadBytes(catalogue), before);
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.DBF"));
    // UPDATE.TXT lists the form files an update did not find. This one stopped on an error, so no
    // list may be left to be taken for its result.
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/UPDATE.TXT"));
}

// Form files whose names no command line can carry (a quote, a word the engine reads as a set
// or a file) keep their records through an update like any other (a name in small letters finds
// its records in capitals, as the engine's match does), and one never catalogued gets its record
// from its information; only the form whose file is gone is reported missing.
TEST(CatalogueScenario, TheUpdateKeepsFormsWhoseNamesNoCommandCanCarry) {
    // A trailing "n" lists a record without writing its form file. O'GONE thus has no file at all,
    // while O'LEAR gets one from the bytes line under a name in small letters. D'ARC is the
    // reverse: it has a file but no record line, so its entry can come from the file alone.
    TempDir dir;
    MakeKelp(dir, dir.Write("names.list", "record|Legal|Quoted lease|O'NEIL\nrecord|Legal|Plain lease|PLAIN\n"
                                          "record|Sales|Quoted lease|O'NEIL\nrecord|Legal|Set up|@SETUP\n"
                                          "record|Sales|Filed|X@FILE\nrecord|Legal|Gone|O'GONE|n\n"
                                          "record|Legal|Lower|O'LEAR|n\nbytes|o'lear.vor|00 00 02 00 10 04\n"
                                          "bytes|D'ARC.VOR|00 00 02 00 10 04 1A 50 0C 00 00 01 02 00 1A 51 1A 53 00 00 "
                                          "00 00 1A 51 09 00 4E 65 77 20 66 6F 72 6D 00 1A 53 06 00 45 78 74 72 61 00\n"));
    std::string script = dir.Write("names.vel", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\nmenu 440\n"
                                                "press 1\nanswer OK\nexpect box \"KELP - Update Warning Message\" \"KELP was unable to find "
                                                "some form files listed in the KELP data file.  A listing of these files "
                                                "is provided in the file UPDATE.TXT\"\nanswer OK\n"
                                                "expect caption \"KELP [Kelpdesk] - File Manager\"\npress 2\n");
    auto run = RunHost(dir, "--script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string kelp = dir.path() + "/KELP/";
    // The expected order is that of the file names byte by byte: '@' comes before the capitals and
    // small letters after them, so o'lear.vor is last although its record keeps its capitals.
    // O'NEIL is one file with two records, and both must survive. O'GONE has no entry.
    EXPECT_EQ(CatalogueEntries(kelp + "KELP2.DBF"),
              (std::vector<std::string>{"@SETUP|Legal", "D'ARC|Extra", "O'NEIL|Legal", "O'NEIL|Sales", "PLAIN|Legal",
                                        "X@FILE|Sales", "O'LEAR|Legal"}));
    // Only the form whose file is gone is listed.
    EXPECT_EQ(veltest::ReadText(kelp + "UPDATE.TXT"),
              "The following forms were listed in the KELP data file but were not found in \r\nthe KELP directory.  "
              "Therefore they are not included in the updated KELP \r\ndata file. \r\n\r\nK:\\KELP\\O'GONE.VOR\r\n");
}

// A KELP directory whose path holds a blank works as any other; one whose path holds a quote is
// refused before anything is changed, and its tables and files stay as they were.
TEST(CatalogueScenario, AKelpDirectoryWithABlankWorksAndOneWithAQuoteIsRefused) {
    for (const char *name : {"MY KELP", "BOB'S KELP"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        MakeKelp(dir, Fixture("twelve.list"));
        const std::string kelp = dir.path() + "/" + name + "/";
        // kelpsample writes to a directory named KELP, so the fixture is made there and then
        // moved. Both names therefore start from the same tables, and the check further down that
        // KELP does not exist shows that the run did not make it anew.
        std::filesystem::rename(dir.path() + "/KELP", kelp);
        const auto catalogue = veltest::ReadBytes(kelp + "KELP2.DBF");
        const auto icons = veltest::ReadBytes(kelp + "KELP2ICN.DBF");
        const bool quoted = std::string(name).find('\'') != std::string::npos;
        auto run = RunHost(dir, "--script '" + Script(quoted ? "quoted_dir.vel" : "spaced_dir.vel") + "'");
        // EXPECT rather than ASSERT, so that a failure with the first name does not keep the
        // second from being tried.
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/KELP"));
        EXPECT_FALSE(veltest::HostExists(kelp + "_KELP2.DBF"));
        EXPECT_FALSE(veltest::HostExists(kelp + "_KELP2IC.DBF"));
        if (quoted) {
            EXPECT_EQ(veltest::ReadBytes(kelp + "KELP2.DBF"), catalogue);
            EXPECT_EQ(veltest::ReadBytes(kelp + "KELP2ICN.DBF"), icons);
        } else {
            // Rebuilt by the update in file order: ALPHA1 in both its categories, ALPHA3 (removed
            // from its only one) anew from its file, ALPHA2 deleted, then one record a form.
            const auto entries = CatalogueEntries(kelp + "KELP2.DBF");
            // An ASSERT, because the lines below index up to entries[12] and must not run on a
            // shorter list. The count is two records for ALPHA1, one for ALPHA3 and ten from
            // BRAVO1 to KILO1, which makes 13.
            ASSERT_EQ(entries.size(), 13u);
            EXPECT_EQ(entries[0], "ALPHA1|Alpha");
            EXPECT_EQ(entries[1], "ALPHA1|Lima");
            // Seven characters cover "ALPHA3|" and no more: this record is made from the form
            // file, and the category it gets there is left open.
            EXPECT_EQ(entries[2].substr(0, 7), "ALPHA3|");
            EXPECT_EQ(entries[3], "BRAVO1|Bravo");
            EXPECT_EQ(entries[12], "KILO1|Kilo");
        }
    }
}

// A damaged catalogue whose FILENAME climbs out of the KELP directory gets no file deleted
// there: the update deletes only plain names and lists the other as not deleted.
TEST(CatalogueScenario, TheUpdateDeletesNoFileOutsideTheKelpDirectory) {
    TempDir dir;
    MakeKelp(dir, dir.Write("climb.list", "record|Alpha|Alpha lease|ALPHA1\n"
                                          "record|Alpha|Climbing out|..\\OUT|*n\n"));
    // Written to the parent of the KELP directory, which is where ..\OUT.VOR leads from inside it.
    // Without a file there the check that it still exists after the update would prove nothing.
    dir.Write("OUT.VOR", "not the catalogue's");
    std::string script = dir.Write("climb.vel", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\nmenu 440\n"
                                                "press 1\nanswer OK\nexpect box \"KELP - Update Warning Message\" \"KELP was unable to find some "
                                                "form files listed in the KELP data file.  A listing of these files is "
                                                "provided in the file UPDATE.TXT\"\nanswer OK\npress 2\n");
    auto run = RunHost(dir, "--script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(veltest::HostExists(dir.path() + "/OUT.VOR"));
    // The name is listed as it stands in the record, put after the KELP directory and not
    // resolved. The line end is part of the text looked for, so a longer name would not match.
    EXPECT_NE(veltest::ReadText(dir.path() + "/KELP/UPDATE.TXT").find("K:\\KELP\\..\\OUT.VOR\r\n"), std::string::npos);
}

// A replacement stopped between its two renames left the tables only under their set-aside
// names: the next start gives them back their own, and the window opens on them.
TEST(CatalogueScenario, TablesLeftSetAsideAreGivenBackAtStart) {
    TempDir dir;
    MakeKelp(dir, Fixture("update.list"));
    const std::string kelp = dir.path() + "/KELP/";
    // Both tables are read under their own names before they are moved, to have something to
    // compare the restored ones with.
    const auto catalogue = veltest::ReadBytes(kelp + "KELP2.DBF");
    const auto icons = veltest::ReadBytes(kelp + "KELP2ICN.DBF");
    // Both tables are moved, since they are replaced as a pair. ASSERT is used because the start
    // would have nothing to give back if a rename had failed.
    ASSERT_EQ(std::rename((kelp + "KELP2.DBF").c_str(), (kelp + "_KELP2.OLD").c_str()), 0);
    ASSERT_EQ(std::rename((kelp + "KELP2ICN.DBF").c_str(), (kelp + "_KELP2IC.OLD").c_str()), 0);
    std::string script = dir.Write("back.vel", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\n"
                                               "expect caption \"KELP [Kelpdesk] - File Manager\"\npress 2\n");
    auto run = RunHost(dir, "--script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(veltest::ReadBytes(kelp + "KELP2.DBF"), catalogue);
    EXPECT_EQ(veltest::ReadBytes(kelp + "KELP2ICN.DBF"), icons);
    // The tables must come back by a move and not by a copy, so nothing may remain under the
    // set-aside names.
    EXPECT_FALSE(veltest::HostExists(kelp + "_KELP2.OLD"));
    EXPECT_FALSE(veltest::HostExists(kelp + "_KELP2IC.OLD"));
}

TEST(CatalogueScenario, TheFirstRunCreatesTheCatalogueFromTheFormFiles) {
    TempDir dir;
    // The added line keeps kelpsample from leaving a catalogue, while the form files of the update
    // test remain. update.list has to end with a line break, or the addition would run into its
    // last line.
    std::string list = veltest::ReadText(Fixture("update.list")) + "without|catalogue\n";
    MakeKelp(dir, dir.Write("create.list", list));
    auto run = RunHost(dir, "--script '" + Script("create.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

TEST(CatalogueScenario, CategoriesAreAddedAndRemovedAndFormsListedUnderMoreOrFewer) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"), 12);
    auto run = RunHost(dir, "--script '" + Script("categories.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2IC.DBF"));
}

// A KELP directory from list lines, a script of the call and what follows it, and the
// transcript lines that must appear in order.
struct Case {
    const char *what;
    std::string list;
    std::string script;
    std::vector<std::string> transcript;
};

// Starts the script of every case. Lines put in front of it, such as ini or cd, take effect before
// the window opens, and lines after it act on the open window. The result is asked for as an atom,
// which the transcript shows as 0 when nothing was chosen.
std::string Open() { return "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\n"; }
// Three forms in two categories. Legal comes first and Sales second, and the damage cases rely on
// that when they scroll one line down and expect Sales.
const char *const kForm = "record|Legal|Lease|LEASE\nrecord|Legal|Deed|DEED\nrecord|Sales|Order|ORDER\n";

// Gives each category a picture and one form of its own, with the picture numbered one higher: for
// i = 25 the lines name Cat 25, ICON26.TIF, Form 25 and F25. With two-digit numbers such a pair
// takes 53 characters, well within the buffer of 96; snprintf would cut a longer one without a
// word.
std::string Categories(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "category|Cat %02d|ICON%02d.TIF\nrecord|Cat %02d|Form %02d|F%02d\n", i, i + 1,
                      i, i, i);
        lines += line;
    }
    return lines;
}

// Each case gets a directory of its own, so no damage or setting carries over to the next. The
// checks are EXPECTs, and SCOPED_TRACE adds the case's name to a failure, so one run reports on
// every case in the list.
void PlayCases(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string list = dir.Write("fixture.list", c.list);
        MakeKelp(dir, list);
        std::error_code ignored;
        // Goes into the directory MakeKelp has just made. The form of copy_file with an error code
        // does not throw, so where the help file cannot be copied the cases that never open help
        // still play.
        std::filesystem::copy_file(VEL_BIN_DIR "/VelKelp.hlx", dir.path() + "/KELP/VelKelp.hlx", ignored);
        std::string script = dir.Write("case.vel", c.script);
        auto run = RunHost(dir, "--script '" + script + "'");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(run.HasInOrder(c.transcript)) << run.out;
    }
}

TEST(CatalogueScenario, MissingAndEmptyTablesGiveTheirBoxesAndTheWindowWorksWithoutCategories) {
    // Without a category the commands that need one must be grayed, while those that can bring one
    // about, such as adding a category (442) or updating (440), stay enabled. Two cases share
    // these lines: an icon table that is empty and one that had to be made.
    const std::string grayed = "expect menu 430 grayed\nexpect menu 431 grayed\nexpect menu 435 grayed\n"
                               "expect menu 441 grayed\nexpect menu 443 grayed\nexpect menu 446 grayed\n"
                               "expect menu 436 enabled\nexpect menu 437 enabled\nexpect menu 440 enabled\n"
                               "expect menu 442 enabled\nexpect enabled 1 no\nexpect enabled 304 no\n";
    // ONLY.VOR gives the first case a form file, for without any the start stops at the box of the
    // last case. The new icon table is 97 bytes, a header without records: 32, two field
    // descriptors of 32 and an end byte. Cancel in the third case ends the call with 0 before a
    // window is used.
    PlayCases({
        {"an empty icon table", "bytes|ONLY.VOR|00 00 02 00 10 04\n",
         Open() + grayed + "expect text 200 \"\"\nscroll 300 linedown\nexpect beep\nkey Enter\nexpect count 302 0\n"
                           "menu 436\n",
         {"call VELKELPSYS -> 0"}},
        {"no icon table: it is made empty", std::string(kForm) + "without|icon\n",
         Open() + "answer OK\nexpect size KELP/KELP2ICN.DBF 97\nexpect filebytes KELP/KELP2ICN.DBF 0 03\n"
                  "expect filebytes KELP/KELP2ICN.DBF 4 00 00 00 00 61 00 9F 00\n" + grayed + "press 2\n",
         {"message box \"KELP Warning Message\" \"No categories are displayed in KELP.  Please use 'Update-Add "
          "Category' command to add categories.\" [OK]",
          "call VELKELPSYS -> 0"}},
        {"no catalogue: Cancel leaves", std::string(kForm) + "without|catalogue\n", Open() + "answer Cancel\n",
         {"message box \"KELP Stop Message\" \"The KELP data file does not exist in the KELP directory.  Press OK "
          "to create the data file or Cancel to exit KELP.\" [OK Cancel] stop",
          "message box answered Cancel", "call VELKELPSYS -> 0"}},
        {"no form files", "record|Legal|Lease|LEASE|n\n", Open() + "answer OK\n",
         {"message box \"KELP Warning Message\" \"No forms exist in the KELP directory.  Please run ZIRURUZA to "
          "specify a KELP directory where forms are stored.\" [OK] stop",
          "call VELKELPSYS -> 0"}},
    });
}

TEST(CatalogueScenario, DamagedTablesAndSettingsGiveTheirCodesAndTheWindowStillWorks) {
    // Played after an error box to show that the window still answers: one line down brings up the
    // second category, its text filled with blanks to the 30 characters of the CATEGORY field, and
    // button 2 closes the window.
    const std::string works = "scroll 300 linedown\nexpect text 201 \"Sales                         \"\npress 2\n";
    // "cut" gives the length kept. Of a catalogue whose three records end at byte 1245, 20 leaves
    // part of the header (30d2) and 700 one record and part of the next (3022); a count of 40
    // would need 12641 bytes and gives 3022 as well. With a damaged icon table the call ends after
    // the box, so those scripts have no button 2. Of 30 categories Cat 00 to Cat 25 are shown, so
    // position 29 stops at Cat 25 and a further line down beeps.
    PlayCases({
        {"a catalogue cut in its header", std::string(kForm) + "damage|catalogue|cut=20\n",
         Open() + "key Enter\nexpect box \"KELP Error\" \"ERROR CODE = 30d2  Need Help?\"\nanswer No\n"
                  "expect count 302 0\n" + works,
         {"call VELKELPSYS -> 0"}},
        {"another record length", std::string(kForm) + "damage|catalogue|reclen=300\n",
         Open() + "key Enter\nexpect box \"KELP Error\" \"ERROR CODE = 30d2  Need Help?\"\nanswer No\n" + works,
         {"call VELKELPSYS -> 0"}},
        {"a record count beyond the file", std::string(kForm) + "damage|catalogue|count=40\n",
         Open() + "key Enter\nexpect box \"KELP Error\" \"ERROR CODE = 3022  Need Help?\"\nanswer No\n"
                  "expect count 302 0\n" + works,
         {"call VELKELPSYS -> 0"}},
        {"a catalogue cut in its records", std::string(kForm) + "damage|catalogue|cut=700\n",
         Open() + "key Enter\nexpect box \"KELP Error\" \"ERROR CODE = 3022  Need Help?\"\nanswer No\n"
                  "expect count 302 0\n" + works,
         {"call VELKELPSYS -> 0"}},
        {"an icon table cut in its header", std::string(kForm) + "damage|icon|cut=20\n",
         Open() + "expect box \"KELP Error\" \"ERROR CODE = 30d2  Need Help?\"\nanswer No\n",
         {"call VELKELPSYS -> 0"}},
        {"an icon table cut in its records", std::string(kForm) + "damage|icon|cut=150\n",
         Open() + "expect box \"KELP Error\" \"ERROR CODE = 3110  Need Help?\"\nanswer No\n",
         {"call VELKELPSYS -> 0"}},
        {"an icon table of 30 records shows the first 26", Categories(30),
         Open() + "scroll 300 thumbposition 29\nexpect text 204 \"Cat 25                        \"\n"
                  "key Enter\nexpect items 302 \" Form 25                                           \"\n"
                  "scroll 300 linedown\nexpect beep\nmenu 442\npress 512\ntype 514 \"New\"\npress 1\n"
                  "expect box \"Stop Message\" \"Too many category icons.\"\nanswer OK\npress 2\n",
         {"call VELKELPSYS -> 0"}},
        {"a picture that is not one", "category|Legal|BAD.TIF\nrecord|Legal|Lease|LEASE\nbytes|BAD.TIF|49 49 2A 00 01\n",
         Open() + "expect pixel 150 6 15 FFFFFF\nexpect focus 300\nkey Enter\nexpect count 302 1\npress 2\n",
         {"call VELKELPSYS -> 0"}},
        {"a Path1 too long for the directory", kForm,
         "ini ArdVel Path1 C:\\" + std::string(70, 'P') + "\nmkdir elsewhere\ncd elsewhere\n" + Open() + "answer OK\n",
         {"message box \"KELP Warning Message\" \"No forms exist in the KELP directory.  Please run ZIRURUZA to "
          "specify a KELP directory where forms are stored.\" [OK] stop",
          "call VELKELPSYS -> 0"}},
        {"a form file that is gone: no last-saved time", "record|Legal|Lease|LEASE\nrecord|Legal|Gone|GONE|n\n",
         Open() + "key Enter\nselect 302 \" Gone\"\npress 304\n"
                  "expect box \"KELP Error\" \"ERROR CODE = 3140  Need Help?\"\nanswer No\n"
                  "expect text 414 \" GONE.VOR\"\nexpect text 415 \"         \"\npress 2\npress 2\n",
         {"call VELKELPSYS -> 0"}},
    });
}

TEST(CatalogueScenario, TheErrorBoxOpensHelpOnYesAndTheWindowGoesOn) {
    // Uses a damage that leaves the window open, so the script can go on after help. The first
    // close is for the help window, since the File Manager caption must be there right after it.
    // This case needs the help file that PlayCases copies.
    PlayCases({
        {"Yes opens help file 3 at topic 3", std::string(kForm) + "damage|catalogue|count=40\n",
         Open() + "key Enter\nexpect box \"KELP Error\" \"ERROR CODE = 3022  Need Help?\"\nanswer Yes\n"
                  "close\nexpect caption \"KELP [Kelpdesk] - File Manager\"\npress 303\nclose\npress 2\n",
         {"message box answered Yes", "window \"KELP Help - Contents\" shown", "call VELKELPSYS -> 0"}},
    });
}

}  // namespace
