// Libraries whose header or directory lie: each operation fails with its code, never reads or
// writes outside the file's records, and leaves the library as it was.
#include "library_test_support.h"

namespace objlibtest {
namespace {

// Fixture for libraries built byte by byte: a 32-byte header, 66 bytes for each directory slot,
// then the data. With n slots the data starts at 32 + 66 * n, so two slots put it at 164.
class DamagedLibraryTest : public LibraryTest {
protected:
    // Runs every operation that reads the header on the current library.
    void ExpectHeaderRefused(const char *why) {
        SCOPED_TRACE(why);
        const Bytes before = Library();
        const std::set<std::string> names = Names();
        // A listed item, a selection and a name give each operation its input, so that the header
        // is what stops it.
        dialog_.items = {" A"};
        dialog_.selected = 0;
        dialog_.name = "New";
        plat::FileGuard file;
        EXPECT_EQ(objlib::ListObjects(dialog_, paths_).code, 0x3011);
        EXPECT_EQ(objlib::AddObject(dialog_, paths_, &file).code, 0x3032);
        EXPECT_EQ(objlib::OpenObject(dialog_, paths_, &file).code, 0x3072);
        EXPECT_EQ(objlib::MarkObject(dialog_, paths_, objlib::MarkAction::Delete).code, 0x3082);
        EXPECT_EQ(objlib::SaveSelection(dialog_, paths_).code, 0x3061);
        EXPECT_EQ(objlib::PackLibrary(dialog_, paths_).code, 0x30b1);
        EXPECT_EQ(Library(), before);
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(Names(), names);
    }
};

TEST_F(DamagedLibraryTest, MoreEntriesThanSlots) {
    // Three entries are claimed in two slots. Trusting the count would read entry 3 from offset
    // 164, where the object data starts.
    WriteBytes(objlib::kLibraryFileName, RawLibrary(11, 3, 2, {{' ', "A", 164}, {' ', "B", 165}}, "ab"));
    ExpectHeaderRefused("entryCount above slotCount");
}

TEST_F(DamagedLibraryTest, HeaderCutShort) {
    // 20 bytes cannot fill the 32-byte header. The codes expected are the same as for a header
    // whose counts disagree.
    WriteBytes(objlib::kLibraryFileName, Bytes(20, 0));
    ExpectHeaderRefused("20-byte file");
}

TEST_F(DamagedLibraryTest, DirectoryEndsEarly) {
    Bytes lib = RawLibrary(11, 3, 3, {{' ', "A", 230}, {' ', "B", 231}, {' ', "C", 232}}, "abc");
    // Keeps the header, entry 1 and 10 bytes of entry 2. The header itself is sound, so listing
    // gets past it and fails with 0x3012 rather than 0x3011. All three slots are taken, so Add has
    // to grow the directory.
    lib.resize(32 + 66 + 10);
    WriteBytes(objlib::kLibraryFileName, lib);
    const std::set<std::string> names = Names();
    EXPECT_EQ(objlib::ListObjects(dialog_, paths_).code, 0x3012);
    dialog_.name = "D";
    plat::FileGuard file;
    EXPECT_EQ(objlib::AddObject(dialog_, paths_, &file).code, 0x3035);  // growing reads entry 2
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(Library(), lib);
}

TEST_F(DamagedLibraryTest, FileEndsInsideItsDirectory) {
    Bytes lib = RawLibrary(11, 1, 8, {{' ', "A", 560}}, "");
    // Only entry 1 is left of eight slots: the file ends at 98, while its data should start at 32
    // + 8 * 66 = 560. Seven slots count as free, so Add needs no growth and fails on another path
    // than in the test above.
    lib.resize(32 + 66);
    WriteBytes(objlib::kLibraryFileName, lib);
    dialog_.name = "B";
    plat::FileGuard file;
    EXPECT_EQ(objlib::AddObject(dialog_, paths_, &file).code, 0x3042);
    EXPECT_EQ(Library(), lib);
}

TEST_F(DamagedLibraryTest, NameWithoutNulIsCutAtForty) {
    Bytes lib = RawLibrary(11, 1, 1, {{' ', "", 98}}, "x");
    // Fills bytes 1 to 41 of the entry, which leaves no NUL to end the name.
    std::fill(lib.begin() + 33, lib.begin() + 33 + 41, uint8_t('X'));
    // The sum covers just the 40 characters that are kept: 40 * 88 = 3520, which is 192 in one
    // byte.
    lib[32 + 47] = uint8_t(40 * 'X');
    WriteBytes(objlib::kLibraryFileName, lib);
    ASSERT_TRUE(objlib::ListObjects(dialog_, paths_).ok());
    EXPECT_EQ(dialog_.items, std::vector<std::string>{" " + std::string(40, 'X')});
    dialog_.selected = 0;
    plat::FileGuard file;
    EXPECT_TRUE(objlib::OpenObject(dialog_, paths_, &file).ok());
}

// Offsets that run backwards, beyond the file or into the directory.
TEST_F(DamagedLibraryTest, DataOffsetsThatLie) {
    struct Case {
        const char *name;
        // Data starts at 164 and the file ends at 176, so 166 can be opened although it lies
        // before the first entry's 170, while 9000 and 40 are outside.
        uint32_t first, second;
        uint16_t openCode;  // opening the second entry
    } cases[] = {
        {"backwards", 170, 166, 0},
        {"beyond the end", 164, 9000, 0x3076},
        {"into the directory", 170, 40, 0x3076},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        Bytes lib = RawLibrary(11, 2, 2, {{' ', "A", c.first}, {'*', "B", c.second}}, "aaaabbbbbbbb");
        WriteBytes(objlib::kLibraryFileName, lib);
        FakeDialog d;
        ASSERT_TRUE(objlib::ListObjects(d, paths_).ok());
        ASSERT_TRUE(d.SelectText("*B"));
        plat::FileGuard file;
        EXPECT_EQ(objlib::OpenObject(d, paths_, &file).code, c.openCode);
        // Closes the file that a successful open handed over, or the open file count below would
        // be one too high.
        file.reset();
        lib = Library();  // Open records the selection in the header
        const std::set<std::string> names = Names();
        // Pack is refused in all three cases, even where the second entry could be opened.
        EXPECT_EQ(objlib::PackLibrary(d, paths_).code, 0x30b6);
        EXPECT_EQ(Library(), lib);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
    }
}

// A remembered selection the list does not have is forgotten: the library still lists.
TEST_F(DamagedLibraryTest, LastSelectionBeyondTheList) {
    // Positions count from 0, so 2 is the first one past a list of two. -1 is left out because it
    // means no selection.
    for (int16_t last : {2, 300, -2, -32768}) {
        SCOPED_TRACE(last);
        Bytes lib = RawLibrary(11, 2, 2, {{' ', "A", 164}, {' ', "B", 165}}, "ab");
        plat::StoreU16(&lib[6], uint16_t(last));
        WriteBytes(objlib::kLibraryFileName, lib);
        FakeDialog d;
        ClearBoxes();
        EXPECT_TRUE(objlib::ListObjects(d, paths_).ok());
        EXPECT_EQ(d.selected, -1);
        EXPECT_EQ(d.items, (std::vector<std::string>{" A", " B"}));
        EXPECT_TRUE(BoxTexts().empty());
        // Listing drops the bad position in the dialog only; the header keeps it.
        EXPECT_EQ(Library(), lib);
    }
}

}  // namespace
}  // namespace objlibtest
