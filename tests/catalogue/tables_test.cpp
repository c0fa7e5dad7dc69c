// The catalogue's own table access: the KELP directory, empty tables, opening with every code,
// appending and dating, and the failure of each write leaving the table as it was.
#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "catalogue_test_support.h"
#include "support/fault_loop.h"

using namespace catalogue;

namespace cattest {
namespace {

using veltest::ReadBytes;
using veltest::WriteBytes;

TEST(KelpDir, Path1GivesTheDirectoryWithOneBackslashAppended) {
    struct Case {
        std::string path1, kelpDir;
        bool ok;
    } cases[] = {
        {"", "KELP\\", true},
        {"C:\\FORMS", "C:\\FORMS\\", true},
        {"C:\\FORMS\\", "C:\\FORMS\\\\", true},
        {std::string(64, 'a'), std::string(64, 'a') + "\\", true},
        // One more would not fit the 65 characters: the directory stays KELP\ .
        {std::string(65, 'a'), "KELP\\", false},
        {std::string(199, 'b'), "KELP\\", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path1.substr(0, 20));
        // The starting value shows that the directory is written on refusal too: both refused
        // paths must turn "unset" into KELP\.
        std::string dir = "unset";
        EXPECT_EQ(KelpDirFromPath1(c.path1, &dir), c.ok);
        EXPECT_EQ(dir, c.kelpDir);
    }
}

TEST(KelpDir, OnlyPlainNamesMakeFormFilePaths) {
    // A plain name has one to eight characters, and hyphen, underscore and dollar are accepted.
    // Dots, colons, slashes, blanks, asterisks and control characters are refused, so a name
    // cannot bring along a drive, a directory or an extension.
    const struct {
        const char *name;
        bool plain;
    } cases[] = {
        {"FORM0001", true}, {"A", true},      {"A-B_C$", true},   {"", false},
        {"NINECHARS", false}, {"..\\OUT", false}, {"../OUT", false}, {"C:OUT", false},
        {"A.B", false},     {"A*", false},    {"A B", false},     {"A\x01", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFormName(c.name), c.plain);
        // FormFilePath applies the same rule and answers a refused name with an empty path, so a
        // caller has to test for empty before using the result.
        EXPECT_EQ(FormFilePath(c.name).empty(), !c.plain);
    }
}

TEST(KelpDir, TheTablePathsFollowWinIni) {
    veltest::ScratchDir dir;
    plat::WriteProfileString("ArdVel", "Path1", "K:\\KELP");
    // BuildKelpDir reads Path1 and stores the finished paths in State(), so a changed profile
    // shows there after the next call, not before.
    EXPECT_TRUE(BuildKelpDir());
    EXPECT_EQ(State().cataloguePath, "K:\\KELP\\KELP2.DBF");
    EXPECT_EQ(State().iconPath, "K:\\KELP\\KELP2ICN.DBF");
    plat::WriteProfileString("ArdVel", "Path1", nullptr);
    EXPECT_TRUE(BuildKelpDir());
    EXPECT_EQ(State().cataloguePath, "KELP\\KELP2.DBF");
}

TEST(IconPicture, ANameShorterThanThirteenIsTakenFromKelpDir) {
    struct Case {
        const char *value, *path;
    } cases[] = {
        {"ICON01.TIF", "C:\\KELP\\ICON01.TIF"},
        {"KELPDEF.TIF ", "C:\\KELP\\KELPDEF.TIF"},
        {"D:PICS\\A.BMP", "D:PICS\\A.BMP"},
        {"C:\\PICTURES\\ICON.PCX", "C:\\PICTURES\\ICON.PCX"},
        {"PICTURES\\ICON1.PCX", "PICTURES\\ICON1.PCX"},  // 13 or longer: as it stands
        {"A.TIF B.TIF", "C:\\KELP\\A.TIF"},              // up to the first blank
        {"", ""},
    };
    // Length alone does not decide: D:PICS\A.BMP has 12 characters, under the limit of 13, yet it
    // stays as it is, since it already names a drive. A full 8.3 name also has 12 characters, so
    // the longest bare file name still gets the directory.
    for (const Case &c : cases) {
        char field[128];
        // The field looks as it does in a table: 128 characters, filled with blanks, with no
        // closing NUL. The empty value therefore leaves nothing but blanks, and must give an empty
        // path, not the bare directory.
        std::memset(field, ' ', sizeof field);
        std::memcpy(field, c.value, std::strlen(c.value));
        EXPECT_EQ(IconPicturePath("C:\\KELP\\", field), c.path) << c.value;
    }
}

TEST(CompareNames, UpperCaseAnsiComparison) {
    EXPECT_EQ(CompareNoCase("Finance", "FINANCE"), 0);
    // The result is exactly -1, 0 or 1, not just a sign, and a name that is the beginning of
    // another sorts before it.
    EXPECT_EQ(CompareNoCase("b", "A"), 1);
    EXPECT_EQ(CompareNoCase("ab", "a"), 1);
    EXPECT_EQ(CompareNoCase("a", "ab"), -1);
    EXPECT_EQ(CompareNoCase("\xe9t\xe9", "\xc9T\xc9"), 0);  // é and É
    // EqualNoCase compares a fixed count of characters, as table fields need: the filling blanks
    // take part, so an x in the eighth place makes the fields differ.
    EXPECT_TRUE(EqualNoCase("legal   ", "LEGAL   ", 8));
    EXPECT_FALSE(EqualNoCase("legal  x", "LEGAL   ", 8));
}

class TableTest : public CatalogueTest {};

TEST_F(TableTest, EmptyTablesHaveTheirHeaderAndFieldsAndNothingElse) {
    // The sizes are 32 bytes of header, 32 for each field and one closing byte: 32 + 9 * 32 + 1 =
    // 321 and 32 + 2 * 32 + 1 = 97. A field added to a layout moves its table's first record by 32
    // bytes.
    struct Case {
        const TableLayout *layout;
        const char *name;
        size_t size;
        std::vector<std::pair<std::string, int>> fields;  // name, width
    } cases[] = {
        {&kCatalogueLayout, "KELP2.DBF", 321,
         {{"TITLE", 50}, {"FORMNUM", 30}, {"CATEGORY", 30}, {"FILENAME", 8}, {"REVDATE", 8}, {"DEPARTMENT", 30},
          {"DESIGNER", 30}, {"DESCRIPT", 120}, {"DISPLAY", 1}}},
        {&kIconLayout, "KELP2ICN.DBF", 97, {{"CATEGORY", 30}, {"ICON_FILE", 128}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(WriteEmptyTable(0, State().kelpDir + c.name, *c.layout), 1);
        Bytes b = ReadBytes(KelpFile(c.name));
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(b[0], 3);
        // The date is three bytes: the year less 1900, the month and the day.
        EXPECT_EQ(Bytes(b.begin() + 1, b.begin() + 4), (Bytes{96, 5, 14}));
        EXPECT_EQ(plat::LoadU32(&b[4]), 0u);
        // The header length equals the file size because an empty table has neither records nor an
        // end mark after the closing 0x0D.
        EXPECT_EQ(plat::LoadU16(&b[8]), c.size);
        // The record length is the sum of the widths plus one byte for the deletion mark in front:
        // 307 + 1 = 308 for the catalogue, 158 + 1 = 159 for the icons.
        EXPECT_EQ(plat::LoadU16(&b[10]), c.layout->recordLength);
        EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 32), Bytes(20, 0));
        for (size_t i = 0; i < c.fields.size(); ++i) {
            const uint8_t *d = &b[32 + 32 * i];
            // A field name takes 11 bytes in the descriptor and may fill them all; the twelfth
            // byte here keeps the copy terminated.
            char name[12] = {};
            std::memcpy(name, d, 11);
            EXPECT_EQ(name, c.fields[i].first);
            EXPECT_EQ(Bytes(d + std::strlen(name), d + 11), Bytes(11 - std::strlen(name), 0));
            // Index 4 of the catalogue is REVDATE, the one date field; the others are of character
            // type.
            EXPECT_EQ(d[11], i == 4 && c.layout == &kCatalogueLayout ? 'D' : 'C');
            EXPECT_EQ(d[16], c.fields[i].second);
            EXPECT_EQ(Bytes(d + 17, d + 32), Bytes(15, 0));
        }
        EXPECT_EQ(b.back(), 0x0D);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(TableTest, AnEmptyTableThatCannotBeWrittenWholeIsReportedAndNotLeftBehind) {
    std::string path = State().kelpDir + "KELP2ICN.DBF";
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        // The table of an earlier pass has to go first, or the check that a failed write leaves no
        // file would find the old one.
        std::remove(KelpFile("KELP2ICN.DBF").c_str());
        ClearBoxes();
        point.Arm();
        int16_t result = WriteEmptyTable(0, path, kIconLayout);
        bool fired = point.Fired();
        plat::fault::Reset();
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        // An armed fault need not be reached or do harm, so success is allowed on any pass, but
        // then the table must be whole and no box shown. A failure must come from the fault.
        if (result == 1) {
            EXPECT_EQ(ReadBytes(KelpFile("KELP2ICN.DBF")).size(), 97u);
            EXPECT_TRUE(Boxes().empty());
        } else {
            EXPECT_TRUE(fired);
            EXPECT_FALSE(veltest::HostExists(KelpFile("KELP2ICN.DBF")));
            // This has to be an ASSERT, since the next lines read entry 0. Inside the lambda it
            // ends the current pass, not the whole test.
            ASSERT_EQ(plat::MessageBoxLog().size(), 1u);
            EXPECT_EQ(plat::MessageBoxLog()[0].caption, path);
            EXPECT_EQ(plat::MessageBoxLog()[0].text.rfind("MS-DOS Error: ", 0), 0u) << plat::MessageBoxLog()[0].text;
        }
    });
}

TEST_F(TableTest, OpeningReportsEachFailureWithItsCodeAndClosesTheFile) {
    const Bytes records = RecordBytes({Record("Legal", "Lease", "LEASE")});
    tablebytes::TableOptions cut = TableOptions(), otherLength = TableOptions();
    // 20 bytes end inside the 32-byte fixed part of the header, while a length of 300 differs from
    // the layout's 308. Both must be refused with the same code.
    cut.cutTo = 20;
    otherLength.recordLength = 300;
    WriteBytes(KelpFile("GOOD.DBF"), Table(kCatalogueLayout, records));
    WriteBytes(KelpFile("SHORT.DBF"), Table(kCatalogueLayout, records, cut));
    WriteBytes(KelpFile("OTHER.DBF"), Table(kCatalogueLayout, records, otherLength));
    std::string kelp = State().kelpDir;
    // Each box is written as caption|text. A missing file gives the MS-DOS message under its path
    // when opened for reading, but an error code when opened for writing.
    struct Case {
        const char *what;
        int16_t mode, allocate, seek;
        std::string path;
        std::string box;
    } cases[] = {
        {"mode 5", 5, 1, 0, kelp + "GOOD.DBF", "KELP Error|ERROR CODE = 30d0  Need Help?"},
        {"missing, reading", 0, 1, 0, kelp + "NONE.DBF", kelp + "NONE.DBF|MS-DOS Error: No such file or directory."},
        {"missing, writing", 1, 1, 0, kelp + "NONE.DBF", "KELP Error|ERROR CODE = 30d1  Need Help?"},
        {"short header", 0, 1, 0, kelp + "SHORT.DBF", "KELP Error|ERROR CODE = 30d2  Need Help?"},
        {"another record length", 0, 1, 0, kelp + "OTHER.DBF", "KELP Error|ERROR CODE = 30d2  Need Help?"},
        {"allocate 2", 0, 2, 0, kelp + "GOOD.DBF", "KELP Error|ERROR CODE = 30d5  Need Help?"},
        {"seek 4", 0, 1, 4, kelp + "GOOD.DBF", "KELP Error|ERROR CODE = 30d6  Need Help?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoxes();
        EXPECT_EQ(OpenTable(c.mode, c.allocate, c.seek, 0, c.path, kCatalogueLayout), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        // The error box closed the table: no file, no record buffer.
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        EXPECT_EQ(OpenTableNow().record, nullptr);
    }
}

TEST_F(TableTest, RecordsAreReadAtTheirOffsetsAndTheAppendPositionFollowsTheCount) {
    auto records = RecordBytes({Record("Legal", "Lease", "LEASE"), Record("Sales", "Order", "ORDER")});
    WriteBytes(KelpFile("KELP2.DBF"), Table(kCatalogueLayout, records));
    ASSERT_EQ(OpenTable(kOpenRead, 1, kSeekRecord, 1, State().cataloguePath, kCatalogueLayout), 1);
    EXPECT_EQ(RecordCount(), 2u);
    // Moving by 0 from the current place returns the position. Records count from 0, so record 1
    // starts after the 321-byte header and one record of 308, at 629.
    EXPECT_EQ(plat::SeekFile(OpenTableNow().file, 0, plat::SeekFrom::Current), 321 + 308);
    ASSERT_TRUE(ReadRecordAt(1));
    // The first byte of a record is its deletion mark, so the title starts at offset 1.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(OpenTableNow().record) + 1, 5), "Order");
    EXPECT_FALSE(ReadRecordAt(2));
    // kOpenKeep goes on with the file and buffer already open, hence the empty path and the 0 for
    // allocate. The append position comes from the record count, 321 + 2 * 308 = 937, wherever the
    // last read left the file.
    ASSERT_EQ(OpenTable(kOpenKeep, 0, kSeekAppend, 0, "", kCatalogueLayout), 1);
    EXPECT_EQ(plat::SeekFile(OpenTableNow().file, 0, plat::SeekFrom::Current), 321 + 2 * 308);
    CloseTable();
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
    EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
}

TEST_F(TableTest, AnAppendedRecordRaisesTheCountAndDatesTheTable) {
    auto first = RecordBytes({Record("Legal", "Lease", "LEASE")});
    WriteBytes(KelpFile("KELP2.DBF"), Table(kCatalogueLayout, first, 90));
    plat::SetFixedClock({2003, 11, 2, 0}, {});
    ASSERT_EQ(OpenTable(kOpenReadWrite, 1, kSeekAppend, 0, State().cataloguePath, kCatalogueLayout), 1);
    CatalogueRecord added = Record("Sales", "Order", "ORDER");
    // AppendRecord takes no record of its own: it writes what lies in the open table's buffer,
    // which must be filled first.
    std::memcpy(OpenTableNow().record, &added, sizeof added);
    ASSERT_TRUE(AppendRecord(true));
    CloseTable();
    // The year 2003 is stored as 103, without dropping the century. Comparing the whole file also
    // covers the raised count and shows that the first record is untouched.
    Bytes expected = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"), added}), 103);
    expected[2] = 11;
    expected[3] = 2;
    EXPECT_EQ(ReadBytes(KelpFile("KELP2.DBF")), expected);
}

TEST_F(TableTest, StampTableDateWritesOnlyTheDate) {
    Bytes table = Table(kIconLayout, Bytes(159, ' '), 90);
    WriteBytes(KelpFile("KELP2ICN.DBF"), table);
    ASSERT_EQ(OpenTable(kOpenReadWrite, 1, kSeekStay, 0, State().iconPath, kIconLayout), 1);
    // Here 0 means success, unlike OpenTable, which returns 1.
    EXPECT_EQ(StampTableDate(), 0);
    CloseTable();
    table[1] = 96;
    EXPECT_EQ(ReadBytes(KelpFile("KELP2ICN.DBF")), table);
}

// Every fault of the catalogue's own writes (the record, then the header with its date) is
// reported by the caller from AppendRecord's false, and leaves the table byte for byte as it was.
TEST_F(TableTest, AFailedAppendLeavesTheTableAsItWas) {
    const Bytes before = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE")}), 90);
    Bytes after;
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        WriteBytes(KelpFile("KELP2.DBF"), before);
        // The table is opened before the fault is armed, so the faults strike in AppendRecord and
        // not in the preparation.
        ASSERT_EQ(OpenTable(kOpenReadWrite, 1, kSeekAppend, 0, State().cataloguePath, kCatalogueLayout), 1);
        CatalogueRecord added = Record("Sales", "Order", "ORDER");
        std::memcpy(OpenTableNow().record, &added, sizeof added);
        point.Arm();
        bool ok = AppendRecord(true);
        bool fired = point.Fired();
        plat::fault::Reset();
        // The count is read before closing, to show that a failed append also takes back the count
        // held in memory, not just the one in the file.
        uint32_t count = RecordCount();
        CloseTable();
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
        if (ok) {
            EXPECT_EQ(count, 2u);
            EXPECT_EQ(now.size(), before.size() + 308);
            // The first successful pass sets the pattern, and later ones must give the same bytes,
            // so a fault that AppendRecord survives may not leave a different table.
            if (after.empty()) after = now;
            EXPECT_EQ(now, after);
        } else {
            EXPECT_TRUE(fired);
            EXPECT_EQ(count, 1u);
            EXPECT_EQ(now, before);
            // The error code must outlast the undoing of the write, because the caller needs it
            // for its message.
            EXPECT_NE(plat::CrtLastError(), 0);
        }
    });
    // Without this, a run in which no append succeeded would pass too.
    EXPECT_FALSE(after.empty());
}

// The sorted or rebuilt table takes the catalogue's name: at every failure the name holds the
// old catalogue or the new one, whole.
TEST_F(TableTest, ANewCatalogueTakesTheNameOrLeavesTheOldOne) {
    // Both tables have one record and the same size, so their contents alone tell which one holds
    // the name.
    const Bytes old = Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE")}));
    const Bytes fresh = Table(kCatalogueLayout, RecordBytes({Record("Sales", "Order", "ORDER")}));
    std::string work = State().kelpDir + "_KELP2.DBF";
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        WriteBytes(KelpFile("KELP2.DBF"), old);
        WriteBytes(KelpFile("_KELP2.DBF"), fresh);
        ClearBoxes();
        point.Arm();
        bool placed = ReplaceCatalogue(0, work);
        plat::fault::Reset();
        Bytes now = ReadBytes(KelpFile("KELP2.DBF"));
        if (placed) {
            EXPECT_EQ(now, fresh);
            EXPECT_FALSE(veltest::HostExists(KelpFile("_KELP2.DBF")));
        } else {
            EXPECT_EQ(now, old);
            // A failed replacement must keep the new table under its working name as well, so the
            // sorted or rebuilt data is not lost.
            EXPECT_EQ(ReadBytes(KelpFile("_KELP2.DBF")), fresh);
            EXPECT_EQ(Boxes().size(), 1u);
        }
        // A backup that could not be deleted is the only thing left over, and only after success.
        if (veltest::HostExists(KelpFile("_KELP2.OLD"))) {
            EXPECT_TRUE(placed);
            // Removed so that the next pass does not start with a backup left by this one.
            std::remove(KelpFile("_KELP2.OLD").c_str());
        }
    });
}

}  // namespace
}  // namespace cattest
