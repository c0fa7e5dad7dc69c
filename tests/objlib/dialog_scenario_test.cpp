// The object library dialog played by scenario scripts (tests/objlib/scripts) over libraries
// built here, and the library each leaves.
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
    Play("pack_library.vel");
    const Bytes after = Library();
    EXPECT_EQ(Objects(after), (std::vector<Object>{before[0], before[2]}));
    EXPECT_EQ(HeaderField(after, 10), 2);  // slots
    EXPECT_EQ(EntryOf(after, 1).dataOffset.get(), 32u + 2 * 66);
    EXPECT_FALSE(Exists(objlib::kTempFileName));
}

TEST_F(DialogScenarioTest, AMissingLibraryIsCreatedOnlyWhenTheUserSaysYes) {
    HostRun run = Play("create_library.vel");
    EXPECT_EQ(Objects(Library()), (std::vector<Object>{{" First", "first data"}}));
    EXPECT_EQ(HeaderField(Library(), 10), 8);  // the first Add grew the directory
}

}  // namespace
}  // namespace objlibtest
