// The object library's file operations on sound libraries.
#include <algorithm>
#include <cstring>

#include "library_test_support.h"

namespace objlibtest {
namespace {

using objlib::LibResult;
using objlib::MarkAction;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class LibraryFilesTest : public LibraryTest {};

// The dialog starts with an old item, a typed name and a marked count, so the checks below show
// that Create clears them and not merely that they were empty to begin with.
TEST_F(LibraryFilesTest, CreateWritesTheEmptyHeaderAndResetsTheDialog) {
    dialog_.items = {" old"};
    dialog_.name = "typed";
    dialog_.marked = 3;
    Create();
    Bytes expected(32, 0);
    expected[0] = 1;
    expected[2] = 11;
    // Bytes 6 and 7 together read as a 16-bit -1, the saved list position when nothing is
    // selected.
    expected[6] = expected[7] = 0xFF;
    expected[12] = 32;
    EXPECT_EQ(Library(), expected);
    EXPECT_TRUE(dialog_.items.empty());
    EXPECT_EQ(dialog_.name, "");
    EXPECT_EQ(dialog_.caption, "Object Library - VelUser.lbx");
    EXPECT_EQ(dialog_.total, 0);
    EXPECT_EQ(dialog_.marked, 0);
    EXPECT_FALSE(dialog_.packEnabled);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LibraryFilesTest, CreateOverAnExistingLibraryAsksFirst) {
    Create();
    Add("Chair", "chair data");
    const Bytes before = Library();
    // With No the result is Declined rather than Failed, the library stays byte for byte the same,
    // and the question is the only box shown.
    answer_ = plat::kIdNo;
    EXPECT_EQ(objlib::CreateLibrary(dialog_, paths_).result, LibResult::Declined);
    EXPECT_EQ(Library(), before);
    ASSERT_EQ(plat::MessageBoxLog().size(), 1u);
    EXPECT_EQ(plat::MessageBoxLog()[0].text,
              "Error, the LBX file already exists.  Select YES if you wish to overwrite the file.");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Object Library Error");
    answer_ = plat::kIdYes;
    Create();
    // Only the 32 byte header is left, so Chair's directory and data are gone with the old file.
    EXPECT_EQ(Library().size(), 32u);
}

TEST_F(LibraryFilesTest, TheDirectoryGrowsTo992SlotsAndNoFurther) {
    // The header counts the directory's bytes in 16 bits: 992 slots of 66 bytes fit, 1,000 not.
    auto full = [](uint16_t slots) {
        // Each object has one byte of data, so entry i points i bytes past the end of the
        // directory. The entry count equals the slot count, which leaves no free slot and forces
        // the next Add to grow the directory.
        std::vector<RawEntry> entries;
        for (uint16_t i = 0; i < slots; ++i)
            entries.push_back({' ', "Object" + std::to_string(i), uint32_t(objlib::DataStart(slots) + i)});
        return RawLibrary(11, slots, slots, entries, std::string(slots, 'd'));
    };
    // The directory grows by eight slots at a time, so 984 is the last full size that can still
    // grow: 984 + 8 = 992.
    WriteBytes(objlib::kLibraryFileName, full(984));
    dialog_.name = "Last";
    dialog_.marked = 0;
    {
        // The inner block closes the file that AddObject hands back before the library is read
        // again and overwritten.
        plat::FileGuard file;
        ASSERT_TRUE(objlib::AddObject(dialog_, paths_, &file).ok());
    }
    Bytes lib = Library();
    EXPECT_EQ(HeaderField(lib, 10), 992);         // slotCount
    EXPECT_EQ(HeaderField(lib, 14), 992u * 66u);  // directoryBytes: 65,472
    // EntryOf counts from 1, so the object added after 984 others is entry 985.
    EXPECT_STREQ(EntryOf(lib, 985).name, "Last");

    // Growing from 992 would need 1,000 slots, or 66,000 bytes, which is above the 65,535 that 16
    // bits can hold. The Add must fail before it changes the library or leaves another file beside
    // it.
    const Bytes before = full(992);
    WriteBytes(objlib::kLibraryFileName, before);
    const std::set<std::string> names = Names();
    ClearBoxes();
    plat::FileGuard file;
    objlib::LibStatus status = objlib::AddObject(dialog_, paths_, &file);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.code, 0x3034);
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(Library(), before);
    EXPECT_EQ(Names(), names);
}

TEST_F(LibraryFilesTest, FirstAddGrowsTheDirectoryToEightSlots) {
    Create();
    const std::set<std::string> names = Names();
    dialog_.name = "Chair";
    dialog_.marked = 0;
    plat::FileGuard file;
    ASSERT_TRUE(objlib::AddObject(dialog_, paths_, &file).ok());
    // AddObject writes the directory entry and leaves the file open where the object's data goes;
    // the caller writes the data itself. The data starts after the header and eight slots: 32 + 8
    // * 66 = 560.
    EXPECT_EQ(plat::SeekFile(file.get(), 0, plat::SeekFrom::Current), 560);
    ASSERT_EQ(plat::WriteFile(file.get(), "CHAIRDATA", 9), 9);
    // The file is closed first, so that the bytes just written are in the library when it is read
    // back.
    file.reset();
    EXPECT_EQ(Names(), names);

    Bytes lib = Library();
    ASSERT_EQ(lib.size(), 32u + 528u + 9u);
    EXPECT_EQ(HeaderField(lib, 8), 1);     // entryCount
    EXPECT_EQ(HeaderField(lib, 10), 8);    // slotCount
    EXPECT_EQ(HeaderField(lib, 14), 528);  // directoryBytes
    EXPECT_EQ(int16_t(HeaderField(lib, 6)), -1);
    objlib::LbxEntry e = EntryOf(lib, 1);
    EXPECT_EQ(e.mark, ' ');
    EXPECT_STREQ(e.name, "Chair");
    EXPECT_EQ(e.dataOffset.get(), 560u);
    EXPECT_EQ(e.flags, 0);
    // The sum of the name's characters is kept in one byte. For Chair it is 67 + 104 + 97 + 105 +
    // 114 = 487, which is stored as 231.
    EXPECT_EQ(e.nameSum, uint8_t('C' + 'h' + 'a' + 'i' + 'r'));
    EXPECT_EQ(e.year, 94);
    EXPECT_EQ(e.month, 5);
    EXPECT_EQ(e.day, 17);
    EXPECT_EQ(e.hour, 13);
    EXPECT_EQ(e.minute, 45);
    EXPECT_EQ(e.second, 30);
    // The seven slots that growth added but the Add did not use must be zero in all of their 66
    // bytes.
    for (uint32_t slot = 2; slot <= 8; ++slot) {
        objlib::LbxEntry free = EntryOf(lib, slot);
        const uint8_t *raw = reinterpret_cast<const uint8_t *>(&free);
        EXPECT_TRUE(std::all_of(raw, raw + 66, [](uint8_t b) { return b == 0; })) << slot;
    }
    EXPECT_EQ(std::string(lib.begin() + 560, lib.end()), "CHAIRDATA");
}

TEST_F(LibraryFilesTest, NinthAddMovesEveryObjectUpBy528) {
    Create();
    // Object i is i bytes of a letter of its own, so data that is lost, repeated or moved to the
    // wrong place shows in the comparison below. The eight objects fill the directory and hold 36
    // bytes in all.
    for (int i = 1; i <= 8; ++i) Add("Obj" + std::to_string(i), std::string(size_t(i), char('a' + i)));
    const Bytes before = Library();
    // No slot is free, so this Add goes from 8 to 16 slots. The directory becomes 8 * 66 = 528
    // bytes longer, and each stored offset has to rise by as much as the data moved.
    Add("Obj9", "nine");
    const Bytes after = Library();
    EXPECT_EQ(HeaderField(after, 10), 16);
    EXPECT_EQ(HeaderField(after, 8), 9);
    for (uint32_t i = 1; i <= 8; ++i)
        EXPECT_EQ(EntryOf(after, i).dataOffset.get(), EntryOf(before, i).dataOffset.get() + 528) << i;
    // The data bytes are those of before, moved up, and the new object's follow.
    EXPECT_EQ(Bytes(after.begin() + 32 + 16 * 66, after.end() - 4),
              Bytes(before.begin() + 32 + 8 * 66, before.end()));
    // The old library ended at 32 + 528 + 36 = 596, so the ninth object starts at 1124.
    EXPECT_EQ(EntryOf(after, 9).dataOffset.get(), before.size() + 528);
}

TEST_F(LibraryFilesTest, ListFillsTheSortedListAndRestoresTheSelection) {
    Create();
    Add("Table", "t");
    Add("chair", "c");
    Add("Bench", "b");
    Relist();
    ASSERT_TRUE(Mark(" Table", MarkAction::Delete).ok());
    // Opening chair writes its list position, 1, to the header. The listing further down reads it
    // back from there.
    ASSERT_TRUE(dialog_.SelectText(" chair"));
    plat::FileGuard opened;
    ASSERT_TRUE(objlib::OpenObject(dialog_, paths_, &opened).ok());
    opened.reset();

    Relist();
    // The order ignores case, which puts Bench before chair. The mark is compared first, so *Table
    // would come after the unmarked items whatever its name.
    EXPECT_EQ(dialog_.items, (std::vector<std::string>{" Bench", " chair", "*Table"}));
    EXPECT_EQ(dialog_.selected, 1);
    EXPECT_EQ(dialog_.name, "chair");  // the selection notice fills the name box
    EXPECT_EQ(dialog_.selectionNotices, 1);
    EXPECT_EQ(dialog_.total, 3);
    EXPECT_EQ(dialog_.marked, 1);
    EXPECT_TRUE(dialog_.packEnabled);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

// The two libraries differ only in the version number, so the refusal can have no other cause. The
// refusing path has to close the library as well.
TEST_F(LibraryFilesTest, VersionTenIsRefusedElevenAccepted) {
    WriteBytes(objlib::kLibraryFileName, RawLibrary(10, 0, 0, {}, ""));
    EXPECT_EQ(objlib::ListObjects(dialog_, paths_).result, LibResult::Failed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
        "Error, the LBX file version is invalid and cannot be run with the Object Library."});
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
    ClearBoxes();
    WriteBytes(objlib::kLibraryFileName, RawLibrary(11, 0, 0, {}, ""));
    EXPECT_TRUE(objlib::ListObjects(dialog_, paths_).ok());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(dialog_.packEnabled);
}

TEST_F(LibraryFilesTest, OpenPositionsAtTheDataAndRecordsTheSelection) {
    Create();
    Add("Chair", "CHAIR");
    Add("Desk", "DESK");
    Relist();
    ASSERT_TRUE(Mark(" Desk", MarkAction::Delete).ok());
    Relist();
    ASSERT_TRUE(dialog_.SelectText("*Desk"));  // marked objects open too
    plat::FileGuard file;
    ASSERT_TRUE(objlib::OpenObject(dialog_, paths_, &file).ok());
    // The fifth byte stays zero and ends the string after the four bytes are read.
    char data[5] = {};
    EXPECT_EQ(plat::ReadFile(file.get(), data, 4), 4);
    EXPECT_STREQ(data, "DESK");
    file.reset();
    Bytes lib = Library();
    EXPECT_EQ(int16_t(HeaderField(lib, 6)), 1);  // list position of *Desk
    EXPECT_EQ(HeaderField(lib, 16), 1);          // the dialog's marked count

    // Without a selection Open fails with a code of its own and gives no file back. The saved
    // answer to the box is not Yes here, so the box is all that the user sees.
    dialog_.selected = -1;
    EXPECT_EQ(objlib::OpenObject(dialog_, paths_, &file).code, 0x3070);
    EXPECT_FALSE(file.valid());
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "ERROR CODE = 3070  Need Help?");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Object Library Error");
    EXPECT_EQ(plat::MessageBoxLog()[0].style, plat::kMbYesNo | plat::kMbIconStop);
}

// The stand-in VELHELP.SYS beside the test program counts its calls and keeps the last one's
// arguments (window, type, topic, file); the test holds it loaded so that the count survives the
// help loader's freeing it.
int32_t HelpCalls(plat::HINSTANCE help, int32_t *last) {
    // The function is looked up by name at run time. If it is missing, the expectation fails and
    // -1 is returned, so the test goes on to fail its comparisons instead of calling through null.
    auto calls = reinterpret_cast<int32_t (*)(int32_t *)>(plat::GetModuleProc(help, "FAKEHELPCALLS"));
    EXPECT_NE(calls, nullptr);
    return calls ? calls(last) : -1;
}

TEST_F(LibraryFilesTest, ErrorBoxYesOpensTheLibraryHelp) {
    plat::HINSTANCE help = plat::LoadModule("VELHELP.SYS");
    // Module handles below 32 are error codes by the 16-bit Windows convention, so only 32 and
    // above count as loaded.
    ASSERT_GE(help, 32);
    int32_t last[4] = {};
    const int32_t before = HelpCalls(help, last);
    answer_ = plat::kIdYes;
    // The answer Yes to the error box must lead to exactly one help call, made on behalf of the
    // dialog's window.
    EXPECT_EQ(objlib::ListObjects(dialog_, paths_).code, 0x3010);  // no library yet
    ASSERT_EQ(HelpCalls(help, last), before + 1);
    EXPECT_EQ(last[0], dialog_.window());
    EXPECT_EQ(last[1], 0);  // an ordinary request
    EXPECT_EQ(last[2], 0);  // the Contents
    EXPECT_EQ(last[3], 4);  // of the object library's help file
    // The same kind of box answered No must leave the help count where it was. Saving also fails
    // here, because there is still no library.
    answer_ = plat::kIdNo;
    EXPECT_EQ(objlib::SaveSelection(dialog_, paths_).code, 0x3060);
    EXPECT_EQ(HelpCalls(help, last), before + 1);
    plat::FreeModule(help);
    // One beep belongs to each of the two error boxes, whichever answer was given.
    EXPECT_EQ(plat::BeepCount(), 2);
    ASSERT_EQ(plat::MessageBoxLog().size(), 2u);
    EXPECT_EQ(plat::MessageBoxLog()[1].text, "ERROR CODE = 3060  Need Help?");
    EXPECT_EQ(plat::MessageBoxLog()[1].caption, "Object Library Error");
}

TEST_F(LibraryFilesTest, OpenOfAnItemTheFileDoesNotHave) {
    Create();
    Add("Chair", "c");
    Relist();
    // The item goes into the list only, not into the library. It lands at position 1, after Chair,
    // and keeps the list in order.
    dialog_.items.push_back(" Ghost");
    dialog_.selected = 1;
    plat::FileGuard file;
    EXPECT_EQ(objlib::OpenObject(dialog_, paths_, &file).code, 0x3077);
    // The guard is still in scope at this point, so the failing Open itself must have closed the
    // library.
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

TEST_F(LibraryFilesTest, AddWithoutANameFails) {
    Create();
    dialog_.name = "";
    plat::FileGuard file;
    EXPECT_EQ(objlib::AddObject(dialog_, paths_, &file).code, 0x3030);
    // The size is still that of the bare header, so the missing name was noticed before the
    // directory grew.
    EXPECT_EQ(Library().size(), 32u);
}

TEST_F(LibraryFilesTest, LongNamesAreCutToForty) {
    Create();
    Add(std::string(60, 'N'), "x");
    Relist();
    // The name is cut when it is stored, so the 41 characters in the list, one mark and 40 of the
    // name, are enough to find the entry again.
    EXPECT_EQ(dialog_.items, std::vector<std::string>{" " + std::string(40, 'N')});
    plat::FileGuard file;
    dialog_.selected = 0;
    EXPECT_TRUE(objlib::OpenObject(dialog_, paths_, &file).ok());
}

TEST_F(LibraryFilesTest, DeleteAndUndeleteMarkInPlace) {
    Create();
    Add("Chair", "c");
    Relist();
    ASSERT_TRUE(Mark(" Chair", MarkAction::Delete).ok());
    EXPECT_EQ(dialog_.items, std::vector<std::string>{"*Chair"});
    EXPECT_EQ(dialog_.selected, 0);
    EXPECT_EQ(dialog_.marked, 1);
    EXPECT_TRUE(dialog_.packEnabled);
    // Deletion is recorded twice in the entry, as the mark character and as the flag, and Undelete
    // has to put both back. The entry stays in its slot.
    objlib::LbxEntry e = EntryOf(Library(), 1);
    EXPECT_EQ(e.mark, '*');
    EXPECT_EQ(e.flags, 1);
    EXPECT_EQ(HeaderField(Library(), 16), 0);  // the header follows at the next Open/Add/Exit

    ASSERT_TRUE(Mark("*Chair", MarkAction::Undelete).ok());
    EXPECT_EQ(dialog_.items, std::vector<std::string>{" Chair"});
    EXPECT_EQ(dialog_.marked, 0);
    EXPECT_FALSE(dialog_.packEnabled);
    e = EntryOf(Library(), 1);
    EXPECT_EQ(e.mark, ' ');
    EXPECT_EQ(e.flags, 0);

    // SaveSelection leaves -1 in the header here, where OpenObject would record a list position.
    ASSERT_TRUE(objlib::SaveSelection(dialog_, paths_).ok());
    EXPECT_EQ(int16_t(HeaderField(Library(), 6)), -1);
}

TEST_F(LibraryFilesTest, ReplaceKeepsTheOldCopyOnceAndRenameRenames) {
    Create();
    Add("Chair", "old chair");
    Relist();
    int notices = dialog_.selectionNotices;
    // Replace only renames the old entry with a leading ~ and marks it for deletion. Its data
    // stays, and the new object comes from the separate Add below.
    ASSERT_TRUE(Mark(" Chair", MarkAction::Replace).ok());
    EXPECT_EQ(dialog_.items, std::vector<std::string>{"*~Chair"});
    EXPECT_EQ(dialog_.selectionNotices, notices);  // Replace goes on as Add, without a notice
    EXPECT_EQ(dialog_.marked, 1);
    objlib::LbxEntry e = EntryOf(Library(), 1);
    EXPECT_STREQ(e.name, "~Chair");
    // The sum has to follow the new name: ~ adds 126 to the 487 of Chair, and 613 is stored as
    // 101.
    EXPECT_EQ(e.nameSum, uint8_t('~' + 'C' + 'h' + 'a' + 'i' + 'r'));
    EXPECT_EQ(e.flags, 1);
    Add("Chair", "new chair");  // the dialog continues as Add with the name box text
    Relist();
    EXPECT_EQ(dialog_.items, (std::vector<std::string>{" Chair", "*~Chair"}));

    // An entry named ~Chair exists already, so a second Replace would make another of the same
    // name. It is refused with a message rather than an error code, and nothing is written.
    ClearBoxes();
    const Bytes before = Library();
    EXPECT_EQ(Mark(" Chair", MarkAction::Replace).result, LibResult::Refused);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
        "Error, the object you selected has already been replaced.  Run Pack to remove old objects."});
    EXPECT_EQ(Library(), before);

    // Restored, the old copy still blocks a second Replace.
    ASSERT_TRUE(Mark("*~Chair", MarkAction::Undelete).ok());
    EXPECT_EQ(dialog_.items, (std::vector<std::string>{" Chair", " ~Chair"}));
    EXPECT_EQ(Mark(" Chair", MarkAction::Replace).result, LibResult::Refused);

    // Renaming frees the ~Chair name and must leave the data offset alone: opening Stool still
    // reads the nine bytes of the first chair.
    ASSERT_TRUE(Mark(" ~Chair", MarkAction::Rename, "Stool").ok());
    EXPECT_EQ(dialog_.items, (std::vector<std::string>{" Chair", " Stool"}));
    EXPECT_EQ(dialog_.selected, 1);
    EXPECT_EQ(dialog_.name, "Stool");
    Relist();
    ASSERT_TRUE(dialog_.SelectText(" Stool"));
    plat::FileGuard file;
    ASSERT_TRUE(objlib::OpenObject(dialog_, paths_, &file).ok());
    char data[10] = {};
    EXPECT_EQ(plat::ReadFile(file.get(), data, 9), 9);
    EXPECT_STREQ(data, "old chair");
}

TEST_F(LibraryFilesTest, MarkWithAnUnknownActionFails) {
    Create();
    Add("Chair", "c");
    Relist();
    const Bytes before = Library();
    // The value 9 is no known action. The failure has to come before the entry is touched, which
    // the byte comparison checks.
    EXPECT_EQ(Mark(" Chair", MarkAction(9)).code, 0x3084);
    EXPECT_EQ(Library(), before);
    dialog_.selected = -1;
    // A missing selection has a different code from an unknown action, so the two failures can be
    // told apart.
    EXPECT_EQ(objlib::MarkObject(dialog_, paths_, MarkAction::Delete).code, 0x3080);
}

TEST_F(LibraryFilesTest, PackKeepsLiveObjectsWithTheirDataBackToBack) {
    Create();
    Add("A", "aaaa");
    Add("B", "bbbbbbbb");
    Add("C", "cc");
    Relist();
    ASSERT_TRUE(Mark(" B", MarkAction::Delete).ok());
    const std::set<std::string> names = Names();
    ASSERT_TRUE(objlib::PackLibrary(dialog_, paths_).ok());
    EXPECT_EQ(Names(), names);

    Bytes lib = Library();
    // Two live entries give a directory of two slots, so the data starts at 32 + 132 = 164. A
    // takes four bytes, C follows at 168 where B's eight bytes are skipped, and the file ends at
    // 170.
    ASSERT_EQ(lib.size(), 32u + 2 * 66 + 6);
    EXPECT_EQ(HeaderField(lib, 8), 2);
    EXPECT_EQ(HeaderField(lib, 10), 2);
    EXPECT_EQ(HeaderField(lib, 14), 132);
    EXPECT_EQ(HeaderField(lib, 16), 0);
    EXPECT_EQ(int16_t(HeaderField(lib, 6)), -1);
    EXPECT_EQ(HeaderField(lib, 2), 11);
    EXPECT_STREQ(EntryOf(lib, 1).name, "A");
    EXPECT_STREQ(EntryOf(lib, 2).name, "C");
    EXPECT_EQ(EntryOf(lib, 1).dataOffset.get(), 164u);
    EXPECT_EQ(EntryOf(lib, 2).dataOffset.get(), 168u);
    EXPECT_EQ(std::string(lib.begin() + 164, lib.end()), "aaaacc");

    Relist();
    EXPECT_EQ(dialog_.marked, 0);
    EXPECT_FALSE(dialog_.packEnabled);
    Add("D", "d");  // no free slot after a pack: the Add grows the directory again
    // Growth adds eight to the slots there are and does not round up to a multiple of eight: 2 + 8
    // = 10.
    EXPECT_EQ(HeaderField(Library(), 10), 10);
}

// A library another program wrote may hold more than the 992 entries whose directory the header
// can count in bytes. Pack keeps up to 992 of them, and refuses to keep more before it writes
// anything, rather than write a directoryBytes that has wrapped.
TEST_F(LibraryFilesTest, PackKeepsAtMost992Entries) {
    // The first case has 1,000 entries but keeps 992, so it packs. The second keeps one too many
    // even after dropping its marked entry, and the third has nothing to drop.
    struct Case {
        uint16_t live, marked;
        uint16_t code;  // 0: packed
    } cases[] = {{992, 8, 0}, {993, 1, 0x30c3}, {1000, 0, 0x30c3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.live) + " live, " + std::to_string(c.marked) + " marked");
        const uint16_t slots = uint16_t(c.live + c.marked);
        std::vector<RawEntry> entries;
        std::string data;
        for (uint16_t i = 0; i < slots; ++i) {
            // The marked entries lie between the live ones.
            const char mark = i % 100 == 50 && i / 100 < c.marked ? '*' : ' ';
            entries.push_back({mark, "Object" + std::to_string(i), uint32_t(objlib::DataStart(slots) + 2u * i)});
            // Two bytes identify each object: the letter repeats every 26 entries and the low byte
            // every 256, so the pair first repeats after 3,328, well past the 1,000 used here.
            data += char('a' + i % 26);
            data += char(i & 0xFF);
        }
        const Bytes before = RawLibrary(11, slots, slots, entries, data);
        WriteBytes(objlib::kLibraryFileName, before);
        const std::set<std::string> names = Names();
        ClearBoxes();
        dialog_.marked = c.marked;
        objlib::LibStatus status = objlib::PackLibrary(dialog_, paths_);
        // These three checks hold for a pack that succeeds and for one that is refused: no extra
        // file, no open handle and no block left behind.
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        if (c.code != 0) {
            EXPECT_EQ(status.code, c.code);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ERROR CODE = 30c3  Need Help?"});
            EXPECT_EQ(Library(), before);
            continue;
        }
        ASSERT_TRUE(status.ok());
        const Bytes lib = Library();
        EXPECT_EQ(HeaderField(lib, 8), c.live);
        EXPECT_EQ(HeaderField(lib, 10), c.live);
        EXPECT_EQ(HeaderField(lib, 14), c.live * 66u);  // 65,472 for 992
        // The expected result is the old library's unmarked objects in their old order, so the
        // comparison catches a reordered object as well as a lost one.
        std::vector<Object> kept;
        for (const Object &o : Objects(before))
            if (o.text[0] == ' ') kept.push_back(o);
        EXPECT_EQ(Objects(lib), kept);
        // For 992 objects this is 32 + 65,472 + 1,984 = 67,488 bytes, with no gap left by the
        // marked ones.
        EXPECT_EQ(lib.size(), objlib::DataStart(c.live) + 2u * c.live);
    }
}

// A marked count the dialog got wrong does not move the packed data onto the directory.
TEST_F(LibraryFilesTest, PackCountsTheMarkedEntriesItself) {
    Create();
    Add("A", "aaaa");
    Add("B", "bbbb");
    Relist();
    ASSERT_TRUE(Mark(" B", MarkAction::Delete).ok());
    // Only one of the two entries is marked. Taking the dialog's 2 at its word would leave no live
    // entry and start the data at 32, where the directory belongs; counting the entries gives 32 +
    // 66 = 98.
    dialog_.marked = 2;
    ASSERT_TRUE(objlib::PackLibrary(dialog_, paths_).ok());
    Bytes lib = Library();
    EXPECT_EQ(EntryOf(lib, 1).dataOffset.get(), 98u);
    EXPECT_EQ(std::string(lib.begin() + 98, lib.end()), "aaaa");
}

TEST_F(LibraryFilesTest, ConfigFileInTheCurrentDirectory) {
    EXPECT_FALSE(objlib::LibraryConfigPresent());
    // An empty file is enough, as only its presence is asked for.
    WriteBytes("VELLIB.CNF", {});
    EXPECT_TRUE(objlib::LibraryConfigPresent());
}

TEST_F(LibraryFilesTest, PathsComeFromTheLibraryDirectory) {
    plat::WriteProfileString("ArdVel", "Path3", "C:\\LIB");
    objlib::LibraryPaths p = objlib::BuildLibraryPaths();
    EXPECT_EQ(p.libraryPath, "C:\\LIB\\VelUser.lbx");
    // Writing a null value removes the key, as in the Windows profile functions. The path is then
    // the bare file name, which means the current directory.
    plat::WriteProfileString("ArdVel", "Path3", nullptr);
    EXPECT_EQ(objlib::BuildLibraryPaths().libraryPath, "VelUser.lbx");
}

TEST_F(LibraryFilesTest, MessageTable) {
    EXPECT_STREQ(objlib::LibraryMessageText(3),
                 "Error, there is already an object with that name!  You must enter a different object name.");
    EXPECT_STREQ(objlib::LibraryMessageText(4), "Error, You did not enter new name for object!");
    // Yes is set for both boxes, yet only the question returns true. The second message has just
    // an OK button, so it must return false whatever the answer is set to.
    answer_ = plat::kIdYes;
    EXPECT_TRUE(objlib::ShowLibraryMessage(7, objlib::kMsgCreateLibrary));
    EXPECT_FALSE(objlib::ShowLibraryMessage(7, objlib::kMsgNameTaken));
    ASSERT_EQ(plat::MessageBoxLog().size(), 2u);
    EXPECT_EQ(plat::MessageBoxLog()[0].text, "The LBX file does not exist.  Select YES to create it.");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Object Library Message");
    EXPECT_EQ(plat::MessageBoxLog()[1].caption, "Object Library Error");
    EXPECT_EQ(plat::MessageBoxLog()[1].style & plat::kMbButtonMask, plat::kMbOk);
}

}  // namespace
}  // namespace objlibtest
