// The object library dialog played by scenario scripts (tests/objlib/scripts) over libraries
// built here, and the library each leaves.
#include <sys/stat.h>

#include <cstdio>

#include "dialog_support.h"
#include "objlib/lbx_io.h"

namespace objlibtest {
namespace {

class DialogScenarioTest : public DialogTest {
protected:
    HostRun Play(const std::string &script) {
        HostRun run = PlayScript(script);
        EXPECT_EQ(run.status, 0) << run.out;
        return run;
    }
};

TEST_F(DialogScenarioTest, CommandStatesFollowTheListAndTheNameBox) {
    BuildFurniture();
    const Bytes before = Library();
    Play("command_states.vel");
    // Cancel records "no selection"; nothing else changes.
    EXPECT_EQ(Objects(Library()), Objects(before));
    EXPECT_EQ(int16_t(HeaderField(Library(), 6)), -1);
}

TEST_F(DialogScenarioTest, TypingSelectsByPrefix) {
    BuildFurniture();
    Play("prefix_typing.vel");
}

TEST_F(DialogScenarioTest, OpenHandsBackTheFileAtTheObjectsData) {
    BuildFurniture();
    const Bytes before = Library();
    Play("open_object.vel");
    EXPECT_EQ(Objects(Library()), Objects(before));
    // The last Open was of Chair, at list position 0.
    EXPECT_EQ(int16_t(HeaderField(Library(), 6)), 0);
}

TEST_F(DialogScenarioTest, AddAppendsAnEntryAndTheHostWritesItsData) {
    BuildFurniture();
    std::vector<Object> expected = Objects(Library());
    const size_t oldLength = Library().size();
    Play("add_object.vel");
    const Bytes after = Library();
    expected.push_back({" Vase", "vase data"});
    EXPECT_EQ(Objects(after), expected);
    EXPECT_EQ(EntryOf(after, 5).dataOffset.get(), oldLength);
}

TEST_F(DialogScenarioTest, ReplaceKeepsTheOldCopyAndIsRefusedASecondTime) {
    BuildFurniture();
    Play("replace_object.vel");
    const std::vector<Object> expected = {{"*~Chair", "chair data"}, {" Table", "table data"},
                                          {" ~Lamp", "lamp data"},  {"*Desk", "desk data"},
                                          {" Chair", "new chair"}};
    EXPECT_EQ(Objects(Library()), expected);
    EXPECT_EQ(HeaderField(Library(), 16), 2);  // marked count
    objlib::LbxEntry old = EntryOf(Library(), 1);
    EXPECT_EQ(old.flags & 1, 1);
    EXPECT_EQ(old.nameSum, objlib::NameSum("~Chair"));
}

TEST_F(DialogScenarioTest, ARefusedReplaceLeavesAFullDirectoryByteForByte) {
    Create();
    Add("Lamp", "new lamp");
    Add("~Lamp", "old lamp");
    Add("X", "x");
    Relist();
    ASSERT_TRUE(Mark(" X", objlib::MarkAction::Delete).ok());
    ASSERT_TRUE(objlib::PackLibrary(dialog_, paths_).ok());
    const Bytes before = Library();
    ASSERT_EQ(HeaderField(before, 8), HeaderField(before, 10));  // no free slot
    Play("refused_replace.vel");
    EXPECT_EQ(Library(), before);
}

TEST_F(DialogScenarioTest, RenameRefusesEmptyAndTakenNamesThenRenamesInPlace) {
    BuildFurniture();
    const Bytes before = Library();
    HostRun run = Play("rename_object.vel");
    std::vector<Object> expected = Objects(before);
    expected[1].text = " Stool";
    EXPECT_EQ(Objects(Library()), expected);
    EXPECT_EQ(EntryOf(Library(), 2).nameSum, objlib::NameSum("Stool"));
    EXPECT_EQ(Library().size(), before.size());
}

TEST_F(DialogScenarioTest, DeleteAndUndeleteMarkInPlaceAndCount) {
    BuildFurniture();
    Play("delete_undelete.vel");
    // Chair deleted and restored, Desk restored, Table deleted last.
    const std::vector<Object> expected = {{" Chair", "chair data"}, {"*Table", "table data"},
                                          {" ~Lamp", "lamp data"},  {" Desk", "desk data"}};
    EXPECT_EQ(Objects(Library()), expected);
    EXPECT_EQ(EntryOf(Library(), 1).flags & 1, 0);
    EXPECT_EQ(EntryOf(Library(), 2).flags & 1, 1);
    EXPECT_EQ(EntryOf(Library(), 4).flags & 1, 0);
    EXPECT_EQ(HeaderField(Library(), 16), 1);  // Cancel wrote the marked count
}

TEST_F(DialogScenarioTest, PackRemovesTheMarkedObjectsAndKeepsTheRestByteForByte) {
    Create();
    Add("A", std::string(3000, 'a'));
    Add("B", "bbbb");
    Add("C", "c\0c\x01\xff" + std::string(700, 'c'));
    Relist();
    ASSERT_TRUE(Mark(" B", objlib::MarkAction::Delete).ok());
    ASSERT_TRUE(objlib::SaveSelection(dialog_, paths_).ok());
    const std::vector<Object> before = Objects(Library());
    const std::set<std::string> names = Names();
    Play("pack_library.vel");
    const Bytes after = Library();
    EXPECT_EQ(Objects(after), (std::vector<Object>{before[0], before[2]}));
    EXPECT_EQ(HeaderField(after, 10), 2);  // slots
    EXPECT_EQ(EntryOf(after, 1).dataOffset.get(), 32u + 2 * 66);
    EXPECT_EQ(Names(), names);
}

TEST_F(DialogScenarioTest, AMissingLibraryIsCreatedOnlyWhenTheUserSaysYes) {
    HostRun run = Play("create_library.vel");
    EXPECT_EQ(Objects(Library()), (std::vector<Object>{{" First", "first data"}}));
    EXPECT_EQ(HeaderField(Library(), 10), 8);  // the first Add grew the directory
}

TEST_F(DialogScenarioTest, HelpOpensTheObjectLibrarysHelpFile) {
    BuildFurniture();
    // The shipped help file, in the help directory (the current one).
    const Bytes help = veltest::ReadBytes(VEL_BIN_DIR "/VelLib.hlx");
    ASSERT_FALSE(help.empty());
    WriteBytes("VelLib.hlx", help);
    Play("help.vel");
}

TEST_F(DialogScenarioTest, AConfigurationFileKeepsTheListEmpty) {
    BuildFurniture();
    Play("config_present.vel");
}

TEST_F(DialogScenarioTest, ALibraryThatCannotBeCreatedShowsBothCodes) {
    HostRun run = Play("create_fails.vel");
    EXPECT_FALSE(Exists("nowhere"));
}

TEST_F(DialogScenarioTest, AboutEnterWithNothingToOpenAndExit) {
    BuildFurniture();
    // The last Open remembered Table; Exit forgets it.
    Bytes lib = Library();
    plat::StoreU16(&lib[6], 1);
    WriteBytes(objlib::kLibraryFileName, lib);
    Play("exit_about.vel");
    EXPECT_EQ(int16_t(HeaderField(Library(), 6)), -1);
}

TEST_F(DialogScenarioTest, PackShowsTheWaitCursor) {
    BuildFurniture();
    HostRun run = Play("pack_furniture.vel");
    EXPECT_TRUE(run.Has("cursor wait")) << run.out;
    EXPECT_EQ(Objects(Library()).size(), 3u);
}

// The handle verbs take the last result for a file: one that is none fails the script.
TEST_F(DialogScenarioTest, HandleVerbsOnAResultThatIsNoFileFailTheScript) {
    HostRun run = PlayScript("handle_misuse.vel");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("handle_misuse.vel line 3: handle 11 cannot be read"), std::string::npos) << run.out;
}

// ---- bad input ----------------------------------------------------------------------------------

TEST_F(DialogScenarioTest, ADamagedHeaderOrAnOldVersionIsRefusedAndLeftAlone) {
    struct Case {
        const char *why, *script;
        Bytes library;
    } cases[] = {
        {"more entries than slots", "damaged_header.vel",
         RawLibrary(11, 3, 2, {{' ', "A", 164}, {' ', "B", 165}}, "ab")},
        {"version 10", "bad_version.vel", RawLibrary(10, 1, 1, {{' ', "A", 98}}, "a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        WriteBytes(objlib::kLibraryFileName, c.library);
        Play(c.script);
        EXPECT_EQ(Library(), c.library);
    }
}

TEST_F(DialogScenarioTest, DataOutsideTheDataAreaIsNeitherOpenedNorPacked) {
    struct Case {
        const char *why;
        uint32_t first, second;
    } cases[] = {{"beyond the end of the file", 164, 9000}, {"inside the directory", 170, 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const Bytes lib = RawLibrary(11, 2, 2, {{' ', "A", c.first}, {'*', "B", c.second}}, "aaaabbbb");
        WriteBytes(objlib::kLibraryFileName, lib);
        const std::set<std::string> names = Names();
        Play("damaged_offsets.vel");
        EXPECT_EQ(Objects(Library()), Objects(lib));
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(DialogScenarioTest, NamesStopAtFortyCharacters) {
    BuildFurniture();
    Play("names.vel");
    const std::vector<Object> objects = Objects(Library());
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0].text, " 0123456789012345678901234567890123456789");  // Chair renamed
    EXPECT_EQ(objects[4].text, " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    EXPECT_EQ(EntryOf(Library(), 5).nameSum, objlib::NameSum(objects[4].text.substr(1)));
}

// A read-only library is not replaced: Pack writes its packed copy, which then cannot take the
// library's place; the code is shown, the library stays as it was, read-only, and the copy is
// gone.
TEST_F(DialogScenarioTest, AReadOnlyLibraryIsNotPacked) {
    BuildFullLibrary();
    const Bytes before = Library();
    ASSERT_EQ(chmod(Path(objlib::kLibraryFileName).c_str(), 0444), 0);
    const std::set<std::string> names = Names();
    Play("read_only_pack.vel");
    EXPECT_EQ(Library(), before);
    EXPECT_EQ(Names(), names);
    struct stat st;
    ASSERT_EQ(stat(Path(objlib::kLibraryFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// ---- velhost objlib ------------------------------------------------------------------------------

TEST_F(DialogScenarioTest, VelhostStoresTheAddedDataAndPrintsTheOpenedObject) {
    BuildFurniture();
    ASSERT_EQ(mkdir(Path("lib").c_str(), 0755), 0);
    ASSERT_EQ(std::rename(Path(objlib::kLibraryFileName).c_str(), Path("lib/VelUser.lbx").c_str()), 0);
    veltest::WriteText(Path("vase.txt"), "a blue vase\r\n");
    veltest::WriteBytes(Path("chip.bin"), {0x00, 0x01, 'c', 'h', 'i', 'p', 0xff});

    HostRun run = RunVelhost("objlib lib --data vase.txt --headless --script '" + ScriptPath("host_add.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.Has("added \"Vase\", 13 bytes from vase.txt")) << run.out;
    run = RunVelhost("objlib lib/VelUser.lbx --data chip.bin --headless --script '" +
                     ScriptPath("host_add_binary.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<Object> objects = Objects(ReadBytes("lib/VelUser.lbx"));
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[4], (Object{" Vase", "a blue vase\r\n"}));
    EXPECT_EQ(objects[5], (Object{" Chip", std::string("\0\x01" "chip\xff", 7)}));

    run = RunVelhost("objlib lib --headless --script '" + ScriptPath("host_open.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.Has("object \"Vase\", 13 bytes")) << run.out;
    EXPECT_TRUE(run.Has("a blue vase\r")) << run.out;
    run = RunVelhost("objlib lib --headless --script '" + ScriptPath("host_open_binary.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.Has("object \"Chip\", 7 bytes")) << run.out;
    EXPECT_TRUE(run.Has("00000000  00 01 63 68 69 70 ff                             ..chip.")) << run.out;
    // Without --data the new object is empty, and opens as such.
    run = RunVelhost("objlib lib --headless --script '" + ScriptPath("host_add_empty.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.Has("added \"Empty\", 0 bytes (no --data FILE)")) << run.out;
    run = RunVelhost("objlib lib --headless --script '" + ScriptPath("host_open_empty.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(run.Has("object \"Empty\", 0 bytes")) << run.out;
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path3"), "lib");
}

// A --data file that cannot be read is told before the dialog runs: no Add leaves an empty
// object behind the failure.
TEST_F(DialogScenarioTest, VelhostRefusesADataFileItCannotReadBeforeTheDialog) {
    BuildFurniture();
    const Bytes before = Library();
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    for (const char *data : {"missing.bin", "folder"}) {
        HostRun run = RunVelhost(std::string("objlib . --data ") + data + " --headless --script '" +
                                 ScriptPath("host_add.vel") + "'");
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(std::string("cannot read ") + data), std::string::npos) << run.out;
        EXPECT_FALSE(run.Has("window \"Object Library - VelUser.lbx\" shown")) << run.out;
        EXPECT_EQ(Library(), before);
    }
}

// A line break in the library's directory would end key Path3 there and write the rest into
// WIN.INI as keys of their own.
TEST_F(DialogScenarioTest, VelhostRefusesALibraryDirectoryWithALineBreak) {
    for (const char *directory : {"lib\nPath2=elsewhere", "lib\r\n[windows]\ndevice=x"}) {
        HostRun run = RunVelhost(std::string("objlib '") + directory + "' --headless");
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("a library directory cannot hold a line break"), std::string::npos) << run.out;
        EXPECT_EQ(plat::ProfileString("ArdVel", "Path2"), "");
        EXPECT_EQ(plat::ProfileString("windows", "device"), "");
        EXPECT_EQ(plat::ProfileString("ArdVel", "Path3"), "");
    }
}

// A damaged directory whose next entry's data lies beyond the end of the file, or before the
// opened one's: the opened object holds what the file has of it, never more and never less than
// nothing.
TEST_F(DialogScenarioTest, VelhostShowsTheOpenedObjectOfADamagedDirectoryAsTheFileHoldsIt) {
    const uint32_t start = uint32_t(objlib::DataStart(2));
    struct Case {
        uint32_t lampOffset;
        const char *shown;
    } cases[] = {
        {0xF0000000u, "object \"Vase\", 13 bytes"},
        {start + 20, "object \"Vase\", 13 bytes"},
        {start + 4, "object \"Vase\", 4 bytes"},
        {start - 1, "object \"Vase\", 0 bytes"},
    };
    for (const Case &c : cases) {
        WriteBytes(objlib::kLibraryFileName,
                   RawLibrary(11, 2, 2, {{' ', "Vase", start}, {' ', "Lamp", c.lampOffset}}, "a blue vase\r\n"));
        HostRun run = RunVelhost("objlib . --headless --script '" + ScriptPath("host_open.vel") + "'");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(run.Has(c.shown)) << c.lampOffset << "\n" << run.out;
    }
}

// Help under velhost objlib: with no help directory in WIN.INI the help files shipped beside the
// library are found, and WIN.INI is left without one afterwards; a help directory WIN.INI names,
// an empty one (the current directory) included, is where the library looks, and stays.
TEST_F(DialogScenarioTest, VelhostHelpFindsTheShippedHelpUnlessWinIniNamesADirectory) {
    constexpr char kAbsent[] = "(absent)";
    struct Case {
        const char *path2;  // nullptr: no key
        const char *script;
        const char *missing;  // the box of the help viewer, or nullptr when the help is shown
    } cases[] = {
        {nullptr, "host_help.vel", nullptr},
        {"nohelp", "host_help_missing.vel", "\"Cannot find file: nohelp\\\\VelLib.hlx\""},
        {"", "host_help_missing.vel", "\"Cannot find file: VelLib.hlx\""},
    };
    Create();
    ASSERT_EQ(mkdir(Path("nohelp").c_str(), 0755), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path2 ? c.path2 : kAbsent);
        plat::WriteProfileString("ArdVel", "Path2", nullptr);
        if (c.path2) plat::WriteProfileString("ArdVel", "Path2", c.path2);
        HostRun run = RunVelhost("objlib . --headless --script '" + ScriptPath(c.script) + "'");
        EXPECT_EQ(run.status, 0) << run.out;
        if (c.missing) {
            EXPECT_TRUE(run.Has(std::string("message box \"Help Error\" ") + c.missing + " [OK] stop")) << run.out;
        } else {
            EXPECT_TRUE(run.Has("window \"Object Library - Contents\" shown")) << run.out;
        }
        EXPECT_EQ(plat::ProfileString("ArdVel", "Path2", kAbsent), c.path2 ? c.path2 : kAbsent);
    }
}

// A library named otherwise, whether it exists or not, and a directory that is not there are
// refused before the dialog starts (a missing directory used to end in the create's 0x3050).
TEST_F(DialogScenarioTest, VelhostRefusesALibraryNotNamedVelUserAndAMissingDirectory) {
    veltest::WriteText(Path("Other.lbx"), "x");
    const struct {
        const char *argument;
        const char *said;
    } cases[] = {
        {"Other.lbx", "the library is always named VelUser.lbx"},
        {"NEW.LBX", "the library is always named VelUser.lbx"},
        {"nowhere", "no such library directory: nowhere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        HostRun run = RunVelhost(std::string("objlib ") + c.argument + " --headless");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
    EXPECT_FALSE(veltest::HostExists(Path("NEW.LBX")));
}

}  // namespace
}  // namespace objlibtest
