// The memo file of a table with memo fields goes with its records: a new table that carries them
// as they stand (SORT, PACK into a target) gets a copy of the source's memo file under its own
// base name, an empty copy of the structure (SCOPY) an empty memo file, and a table packed in
// place keeps its own. The failure paths and kills of these commands are in write_safety_test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "jax/result_codes.h"
#include "tablestore/error_cell.h"
#include "writing_support.h"

namespace {

using jaxtest::Exists;
using jaxtest::ReadBytes;
using jaxtest::WriteBytes;

// Block 0 alone, the next free block 1.
std::string EmptyMemoFile() {
    std::string file(512, '\0');
    file[0] = 1;
    return file;
}

class MemoFiles : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        WriteBytes("M.DBF", jaxtest::MemoTable());
        WriteBytes("M.DBT", jaxtest::MemoFile());
    }
    int Count() const { return int(std::distance(std::filesystem::directory_iterator(dir_), {})); }
};

TEST_F(MemoFiles, ANewTableGetsTheMemoFileItsRecordsName) {
    struct Case {
        const char *line, *table, *memo;
        std::string memoBytes;
        std::vector<std::string> notes;  // the memo fields of the new table's records, in order
    } cases[] = {
        {"SORT M NAME MS", "MS.DBF", "MS.DBT", jaxtest::MemoFile(), {"          ", "         2", "         1"}},
        {"PACK M MP", "MP.DBF", "MP.DBT", jaxtest::MemoFile(), {"         1", "          "}},
        {"SCOPY M MC", "MC.DBF", "MC.DBT", EmptyMemoFile(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(c.line), 0);
        std::string table = ReadBytes(c.table);
        EXPECT_EQ(uint8_t(table[0]), 0x83);
        ASSERT_EQ(jaxtest::RecordCount(table), c.notes.size());
        for (uint32_t r = 1; r <= c.notes.size(); ++r) EXPECT_EQ(jaxtest::RecordOf(table, r).substr(9), c.notes[r - 1]);
        EXPECT_EQ(ReadBytes(c.memo), c.memoBytes);
        EXPECT_EQ(ReadBytes("M.DBT"), jaxtest::MemoFile());
        EXPECT_EQ(ReadBytes("M.DBF"), jaxtest::MemoTable());
        ExpectNothingHeld();
    }
    // In place the table keeps its memo file as it is; no other is made.
    ASSERT_EQ(Run("PACK M"), 0);
    EXPECT_EQ(jaxtest::RecordCount(ReadBytes("M.DBF")), 2u);
    EXPECT_EQ(ReadBytes("M.DBT"), jaxtest::MemoFile());
    EXPECT_EQ(Count(), 8);
}

TEST_F(MemoFiles, AMemoTableWithoutItsMemoFileIsStillSortedAndPacked) {
    std::filesystem::remove(dir_ / "M.DBT");
    for (const char *line : {"SORT M NAME MS", "PACK M MP"}) EXPECT_EQ(Run(line), 0) << line;
    EXPECT_EQ(jaxtest::RecordCount(ReadBytes("MS.DBF")), 3u);
    EXPECT_EQ(jaxtest::RecordCount(ReadBytes("MP.DBF")), 2u);
    EXPECT_FALSE(Exists("MS.DBT"));
    EXPECT_FALSE(Exists("MP.DBT"));
    // The empty structure copy needs nothing of the source's memo file.
    ASSERT_EQ(Run("SCOPY M MC"), 0);
    EXPECT_EQ(ReadBytes("MC.DBT"), EmptyMemoFile());
    ExpectNothingHeld();
}

TEST_F(MemoFiles, AMemoFileOfTheTargetsNameIsNotOverwritten) {
    for (const char *line : {"SORT M NAME MS", "PACK M MS", "SCOPY M MS"}) {
        SCOPED_TRACE(line);
        WriteBytes("MS.DBT", "another table's memos");
        EXPECT_EQ(Run(line), 87);
        EXPECT_FALSE(Exists("MS.DBF"));
        EXPECT_EQ(ReadBytes("MS.DBT"), "another table's memos");
        EXPECT_EQ(ReadBytes("M.DBF"), jaxtest::MemoTable());
        EXPECT_EQ(ReadBytes("M.DBT"), jaxtest::MemoFile());
        ExpectNothingHeld();
    }
}

TEST_F(MemoFiles, ATableWithoutMemoFieldsGetsNoMemoFile) {
    WriteBytes("T.DBF", jaxtest::MakeTable({{"NAME", 'C', 8}}, {{{"b"}}, {{"a"}}}));
    for (const char *line : {"SORT T NAME TS", "PACK T TP", "SCOPY T TC"}) EXPECT_EQ(Run(line), 0) << line;
    for (const char *memo : {"TS.DBT", "TP.DBT", "TC.DBT"}) EXPECT_FALSE(Exists(memo)) << memo;
}

// A failure after the memo file took its name takes it away again.
TEST_F(MemoFiles, ACommandThatFailsLeavesNoMemoFile) {
    EXPECT_EQ(Run("SORT M NOSUCH MS"), int16_t{ts::kErrNoSuchField});
    std::string empty = jaxtest::MakeTable({{"NAME", 'C', 8}, {"NOTE", 'M', 10}}, {});
    empty[0] = char(0x83);
    WriteBytes("M.DBF", empty);
    EXPECT_EQ(Run("PACK M MP"), jax::kErrNoRecords);
    for (const char *name : {"MS.DBF", "MS.DBT", "MP.DBF", "MP.DBT"}) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_EQ(ReadBytes("M.DBT"), jaxtest::MemoFile());
    EXPECT_EQ(Count(), 2);
    ExpectNothingHeld();
}

}  // namespace
