/*
 * Checks how table files are opened, read and written, and how work blocks are handed out, using
 * scratch files and simulated system failures. A failing call gives an invalid handle, false, -1
 * or a zero block and leaves a number in one shared error cell, so the cell is cleared before a
 * call whose code matters. Faults are armed just before the call under test, because operations
 * are counted from the arming. Header, descriptors and records are read from the file in that
 * order, and the descriptor calls depend on the position left by the call before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "scratch.h"
#include "tablestore/tablestore.h"

namespace {

using ts::FileRole;
using ts::OpenMode;

// Faults and the error cell outlast a single test, so both are reset before each one. Guards local
// to a test body are gone by the time TearDown runs, so an open file counted there is a leak.
class EngineFiles : public ::testing::Test {
protected:
    void SetUp() override {
        plat::fault::Reset();
        ts::ClearErrorCell();
    }
    void TearDown() override {
        plat::fault::Reset();
        EXPECT_EQ(plat::OpenFileCount(), 0);
    }
    // Opens and gives the code in the error cell (closing what opened).
    uint16_t OpenCode(const std::string &name, OpenMode mode, FileRole role) {
        ts::ClearErrorCell();
        // The guard closes the file on return, so a later exclusive open of the same name is not
        // refused because of this one.
        plat::FileGuard f(ts::OpenEngineFile(name, mode, role));
        // Handle and cell must agree: a valid handle goes with code 0, an invalid one with a
        // nonzero code.
        EXPECT_EQ(f.valid(), ts::ErrorCell() == 0) << name;
        return ts::ErrorCell();
    }
    tstest::ScratchDir dir_;
};

TEST_F(EngineFiles, OpenFailuresGiveTheCodeOfTheRole) {
    tstest::WriteBytes(dir_.file("HERE.DBF"), {1, 2, 3});
    std::filesystem::create_directory(dir_.file("SUB.DBF"));
    // One failure has up to three codes, chosen by the role: a missing file is 99 for a table, 88
    // for a second file and 142 for an index. ABCDEFGHIJ has ten characters before the dot and
    // DBFX four after it, and each excess has its own set of codes.
    struct Case {
        const char *name;
        uint16_t table, second, index;
    } cases[] = {
        {"MISSING.DBF", 99, 88, 142},
        {"NODIR\\X.DBF", 146, 147, 148},
        {"ABCDEFGHIJ.DBF", 151, 153, 155},
        {"ABC.DBFX", 152, 154, 156},
        {"SUB\\.DBF", 157, 158, 159},
        {".DBF", 157, 158, 159},
        {"SUB.DBF", 157, 158, 159},  // a directory: access denied
        {"here.dbf", 0, 0, 0},       // found without regard to case
        {"HERE", 99, 88, 142},       // no extension is added
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OpenCode(c.name, OpenMode::ReadShared, FileRole::Table), c.table) << c.name;
        EXPECT_EQ(OpenCode(c.name, OpenMode::ReadShared, FileRole::SecondFile), c.second) << c.name;
        EXPECT_EQ(OpenCode(c.name, OpenMode::ReadWriteExclusive, FileRole::Index), c.index) << c.name;
    }
}

TEST_F(EngineFiles, NamesAreMeasuredInTheLastComponent) {
    std::filesystem::create_directory(dir_.file("a.long.dir.name"));
    // The directory name would break the limits on both name and extension, so code 0 shows that
    // only T.DBF is measured.
    tstest::WriteBytes(dir_.file("a.long.dir.name/T.DBF"), {1});
    EXPECT_EQ(OpenCode(dir_.file("a.long.dir.name/T.DBF"), OpenMode::ReadShared, FileRole::Table), 0);
}

TEST_F(EngineFiles, SharingFollowsTheMode) {
    tstest::WriteBytes(dir_.file("T.DBF"), {1});
    {
        plat::FileGuard reader(ts::OpenEngineFile("T.DBF", OpenMode::ReadShared, FileRole::Table));
        ASSERT_TRUE(reader.valid());
        EXPECT_EQ(OpenCode("T.DBF", OpenMode::ReadShared, FileRole::Table), 0);
        // An exclusive open is refused while the shared reader lives. The inner block then ends,
        // which closes the reader so that the writer below can open.
        EXPECT_EQ(OpenCode("T.DBF", OpenMode::ReadWriteExclusive, FileRole::Table), 143);
    }
    plat::FileGuard writer(ts::OpenEngineFile("T.DBF", OpenMode::ReadWriteExclusive, FileRole::Table));
    ASSERT_TRUE(writer.valid());
    // The role picks the code of a sharing conflict too: 143 for a table, 144 for a second file,
    // 145 for an index. Creating is refused like opening.
    EXPECT_EQ(OpenCode("T.DBF", OpenMode::ReadShared, FileRole::SecondFile), 144);
    EXPECT_EQ(OpenCode("T.DBF", OpenMode::CreateExclusive, FileRole::Index), 145);
}

TEST_F(EngineFiles, SystemFailuresMapToTheirCodes) {
    tstest::WriteBytes(dir_.file("T.DBF"), {1});
    struct Case {
        uint16_t dosError, code;
    } cases[] = {{plat::kDosTooManyOpenFiles, 58}, {plat::kDosGeneralFailure, 149},
                 {plat::kDosAccessDenied, 157}};
    for (const auto &c : cases) {
        // Starts the count of opens afresh, so that the fault armed next hits the single open made
        // by OpenCode.
        plat::fault::Reset();
        plat::fault::FailNth(plat::fault::Op::Open, 1, c.dosError);
        EXPECT_EQ(OpenCode("T.DBF", OpenMode::ReadShared, FileRole::Table), c.code);
    }
}

TEST_F(EngineFiles, CreateTruncatesAndFileExistsSeesIt) {
    tstest::WriteBytes(dir_.file("OUT.DBF"), {1, 2, 3});
    EXPECT_TRUE(ts::FileExists("out.dbf"));
    EXPECT_FALSE(ts::FileExists("NONE.DBF"));
    plat::FileGuard f(ts::OpenEngineFile("OUT.DBF", OpenMode::CreateExclusive, FileRole::SecondFile));
    ASSERT_TRUE(f.valid());
    // The three bytes written before are gone as soon as the file is open, before anything is
    // written.
    EXPECT_EQ(plat::FileSize(f.get()), 0);
}

// Reads the header of a file holding these 32 bytes (and nothing else).
uint16_t HeaderCode(const std::string &path, uint8_t version, uint16_t headerLength,
                    uint16_t recordLength, bool loose, int *fields) {
    tablebytes::TableOptions stated;
    stated.version = version;
    stated.updated = {0, 0, 0};
    stated.headerLength = headerLength;
    stated.recordLength = recordLength;
    // No descriptor follows the 32 bytes, so the field count has to come from headerLength alone.
    stated.cutTo = 32;
    veltest::WriteText(path, tablebytes::Table({}, {}, stated));
    ts::ClearErrorCell();
    plat::FileGuard f(ts::OpenEngineFile(path, OpenMode::ReadShared, FileRole::Table));
    ts::TableHeader header;
    *fields = loose ? ts::ReadTableHeaderLoose(f.get(), &header) : ts::ReadTableHeader(f.get(), &header);
    return ts::ErrorCell();
}

TEST_F(EngineFiles, HeaderChecksComeInTheirOrder) {
    // A header takes 32 bytes, 32 for each field and one end byte, so 4129 gives (4129 - 33) / 32
    // = 128 fields, the strict limit, and 4161 gives 129 and code 140. The loose reader accepts 0
    // fields and 254, but not 256. Length 5000 would also be too many fields, yet with record
    // length 4001 the code is 102: the record length is checked first.
    struct Case {
        uint8_t version;
        uint16_t headerLength, recordLength;
        bool loose;
        uint16_t code;
        int fields;
    } cases[] = {
        {3, 33, 0, false, 11, -1},       {3, 4129, 10, false, 0, 128},  {3, 4161, 10, false, 140, -1},
        {3, 5000, 4001, false, 102, -1}, {0x83, 65, 10, false, 0, 1},   {0x8B, 65, 10, false, 5, -1},
        {3, 65, 4000, false, 0, 1},      {0x8B, 33, 0, true, 0, 0},     {3, 8161, 10, true, 0, 254},
        {3, 8225, 10, true, 141, -1},    {3, 8225, 4001, true, 102, -1},
    };
    for (const auto &c : cases) {
        int fields = 0;
        EXPECT_EQ(HeaderCode(dir_.file("H.DBF"), c.version, c.headerLength, c.recordLength, c.loose,
                             &fields),
                  c.code)
            << c.headerLength << " " << c.recordLength;
        EXPECT_EQ(fields, c.fields) << c.headerLength;
    }
}

TEST_F(EngineFiles, ShortReadsGive44) {
    tstest::WriteBytes(dir_.file("T.DBF"), tstest::TableBytes({{"NAME", 'C', 10}}, {{"x"}}));
    plat::FileGuard f(ts::OpenEngineFile("T.DBF", OpenMode::ReadShared, FileRole::Table));
    ts::TableHeader header;
    // One byte less than the 32 of a header, so the read itself succeeds but is incomplete.
    plat::fault::ShortNth(plat::fault::Op::Read, 1, 31);
    EXPECT_EQ(ts::ReadTableHeader(f.get(), &header), -1);
    EXPECT_EQ(ts::ErrorCell(), 44);

    ts::ClearErrorCell();
    // The failed header read did not leave the file at the first descriptor, so the position is
    // set by hand.
    plat::SeekFile(f.get(), 32, plat::SeekFrom::Start);
    ts::FieldDescriptor field;
    plat::fault::ShortNth(plat::fault::Op::Read, 1, 10);  // counted from here
    EXPECT_FALSE(ts::ReadFieldDescriptor(f.get(), &field));
    EXPECT_EQ(ts::ErrorCell(), 44);
}

TEST_F(EngineFiles, FindFieldGivesDescriptorAndOffset) {
    tstest::WriteBytes(dir_.file("T.DBF"),
                       tstest::TableBytes({{"NAME", 'C', 10}, {"AMOUNT", 'N', 8, 2}, {"WHEN", 'D', 8}},
                                          {{"Anna", "12.50", "20001231"}}));
    plat::FileGuard f(ts::OpenEngineFile("T.DBF", OpenMode::ReadShared, FileRole::Table));
    ts::TableHeader header;
    int fields = ts::ReadTableHeader(f.get(), &header);
    ASSERT_EQ(fields, 3);
    ts::FieldDescriptor field;
    uint16_t offset = 0;
    // The search reads descriptors from the current position, which ReadTableHeader has left at
    // byte 32. A record starts with a one-byte deletion mark, so WHEN lies at 1 + 10 + 8 = 19.
    ASSERT_TRUE(ts::FindField(f.get(), fields, "WHEN", &field, &offset));
    EXPECT_EQ(offset, 19);
    EXPECT_EQ(field.type, 'D');
    // The search stops just after the descriptor it found, here the third, at byte 128.
    EXPECT_EQ(plat::SeekFile(f.get(), 0, plat::SeekFrom::Current), 32 + 3 * 32);

    // A second search must go back to the first descriptor. NAM is only the start of NAME and does
    // not match.
    plat::SeekFile(f.get(), 32, plat::SeekFrom::Start);
    EXPECT_FALSE(ts::FindField(f.get(), fields, "NAM", &field, &offset));
    EXPECT_EQ(ts::ErrorCell(), 0);  // absent is the command's 34

    std::vector<uint8_t> record(header.recordLength);
    ASSERT_TRUE(ts::ReadRecord(f.get(), header, 1, record.data()));
    EXPECT_EQ(std::string(record.begin() + 11, record.begin() + 19), "12.50   ");
    EXPECT_EQ(ts::TextToNumber(std::string(record.begin() + 11, record.begin() + 19)), 12.5);
    // Records are numbered from 1, so record 2 starts one record length after the header.
    EXPECT_EQ(ts::RecordOffset(header, 2), header.headerLength + header.recordLength);
}

TEST_F(EngineFiles, BytesAfterTheLastRecordAreIgnored) {
    auto bytes = tstest::TableBytes({{"NAME", 'C', 4}}, {{"abcd"}, {"efgh"}});
    auto withTail = bytes;
    withTail.push_back(0x1A);
    // The tail is six bytes and a record five, so a count worked out from the file size would give
    // 3. The count stated in the header decides.
    withTail.insert(withTail.end(), {'j', 'u', 'n', 'k', 'x'});
    for (const auto &content : {bytes, withTail}) {
        tstest::WriteBytes(dir_.file("T.DBF"), content);
        plat::FileGuard f(ts::OpenEngineFile("T.DBF", OpenMode::ReadShared, FileRole::Table));
        ts::TableHeader header;
        ASSERT_EQ(ts::ReadTableHeader(f.get(), &header), 1);
        EXPECT_EQ(header.recordCount, 2u);
        uint8_t record[5];
        ASSERT_TRUE(ts::ReadRecord(f.get(), header, 2, record));
        EXPECT_EQ(std::string(record, record + 5), " efgh");
    }
}

TEST_F(EngineFiles, AWrittenTableEndsAfterItsLastRecordWithTodaysDate) {
    plat::SetFixedClock({2026, 12, 23, 3}, {});
    {
        plat::FileGuard f(ts::OpenEngineFile("NEW.DBF", OpenMode::CreateExclusive, FileRole::SecondFile));
        ASSERT_TRUE(f.valid());
        ts::TableHeader header;
        header.headerLength = ts::HeaderLengthFor(1);
        header.recordLength = 6;
        // Puts the header in place first, because the descriptor and the end byte are written
        // right behind it.
        ASSERT_TRUE(ts::WriteTableHeader(f.get(), header));
        ts::FieldDescriptor field;
        std::strcpy(field.name, "CODE");
        field.type = 'C';
        field.width = 5;
        ASSERT_TRUE(ts::WriteFieldDescriptor(f.get(), field));
        uint8_t end = ts::kHeaderEnd;
        ASSERT_EQ(plat::WriteFile(f.get(), &end, 1), 1);
        for (uint32_t k = 1; k <= 3; ++k) {
            uint8_t record[6] = {' ', 'A', 'B', 'C', ' ', uint8_t('0' + k)};
            ASSERT_TRUE(ts::WriteRecord(f.get(), header, k, record));
        }
        // The count and date are set once the records are written, and the second header write
        // replaces the first at the start of the file.
        header.recordCount = 3;
        ts::StampToday(&header);
        ASSERT_TRUE(ts::WriteTableHeader(f.get(), header));
    }
    plat::ClearFixedClock();
    auto bytes = tstest::ReadBytes(dir_.file("NEW.DBF"));
    // 65 bytes of header (32 + 32 + 1) and three records of 6 make 83, so no end mark follows the
    // last record.
    ASSERT_EQ(bytes.size(), 65u + 3 * 6);
    EXPECT_EQ(bytes[1], 126);  // 2026 - 1900
    EXPECT_EQ(bytes[2], 12);
    EXPECT_EQ(bytes[3], 23);
    EXPECT_EQ(plat::LoadU32(&bytes[4]), 3u);
    EXPECT_EQ(bytes.back(), '3');
}

TEST_F(EngineFiles, ShortWritesGive55) {
    plat::FileGuard f(ts::OpenEngineFile("NEW.DBF", OpenMode::CreateExclusive, FileRole::SecondFile));
    // Ten bytes cannot hold the 32-byte header, so the write comes up short.
    plat::fault::SetWriteBudget(10);
    EXPECT_FALSE(ts::WriteTableHeader(f.get(), ts::TableHeader{}));
    EXPECT_EQ(ts::ErrorCell(), 55);
}

TEST_F(EngineFiles, DiskFreeBytesLeavesOneSector) {
    plat::fault::SetFreeSpace(1u << 20);
    uint32_t sector = 0;
    int64_t free = ts::DiskFreeBytes("X.DBF", &sector);
    ASSERT_GT(sector, 0u);
    // At least one sector is held back. The lower bound leaves room for rounding: with 512-byte
    // sectors the result must lie above 982016 and at most at 1048064.
    EXPECT_LE(free, int64_t(1u << 20) - int64_t(sector));
    EXPECT_GT(free, int64_t(1u << 20) - 2 * int64_t(sector) - 65536);
    plat::fault::ClearFreeSpace();
    EXPECT_GT(ts::DiskFreeBytes(dir_.path() + "/X.DBF"), 0);
}

TEST(WorkBlocks, TableHoldsThirtyTwoAndFreesThemAll) {
    plat::fault::Reset();
    ts::ClearErrorCell();
    int before = plat::GlobalBlockCount();
    std::vector<plat::HGLOBAL> blocks;
    for (int i = 0; i < ts::kWorkBlockEntries; ++i) blocks.push_back(ts::TakeWorkBlock(100));
    for (auto b : blocks) ASSERT_NE(b, 0);
    // With every entry taken the next request gives 0 and code 48, the same code as for lack of
    // memory.
    EXPECT_EQ(ts::TakeWorkBlock(100), 0);
    EXPECT_EQ(ts::ErrorCell(), 48);
    // A block still locked must be freed by FreeAllWorkBlocks like the others.
    plat::GlobalLock(blocks[3]);
    ts::FreeWorkBlock(blocks[0]);
    EXPECT_EQ(ts::WorkBlockCount(), 31);
    ts::FreeAllWorkBlocks();
    EXPECT_EQ(ts::WorkBlockCount(), 0);
    EXPECT_EQ(plat::GlobalBlockCount(), before);
}

TEST(WorkBlocks, NoMemoryGives48) {
    plat::fault::Reset();
    ts::ClearErrorCell();
    plat::fault::FailNth(plat::fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    ts::WorkBlock block(512);
    EXPECT_FALSE(block.ok());
    EXPECT_EQ(ts::ErrorCell(), 48);
    // A failed allocation must not use up an entry of the table.
    EXPECT_EQ(ts::WorkBlockCount(), 0);
    plat::fault::Reset();
    {
        ts::WorkBlock ok(512);
        ASSERT_TRUE(ok.ok());
        // The last byte is looked at to show that the block comes zeroed to its end.
        EXPECT_EQ(ok.data()[511], 0);
        EXPECT_EQ(ts::WorkBlockCount(), 1);
    }
    EXPECT_EQ(ts::WorkBlockCount(), 0);
}

}  // namespace
