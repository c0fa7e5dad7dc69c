// DELETE and UNDELETE by number and by condition, and PACK in place and into a target.
#include <gtest/gtest.h>

#include <string>

#include "jax/jaxengine.h"
#include "support/fault_loop.h"
#include "testtable.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

// Runs DELETE, UNDELETE and PACK through VELDB3JAX on a small table and compares the files they
// leave with known bytes. SetUp writes T.DBF for each test and keeps the same bytes in table_, so
// a plain comparison tells an untouched table from a changed one. The marking tests look at single
// mark bytes; the PACK tests look at the record count and at the live records that LiveRecords
// picks out of table_. Fault loops write T.DBF again before they arm a fault, so no round starts
// from what an earlier one left.
class Marks : public jaxtest::JaxTest {
protected:
    void SetUp() override {
        JaxTest::SetUp();
        // Records 5, 10, 15 and 20 start out marked, which leaves 16 live ones. Records 3 and 7
        // share the tag "hit", so a condition on TAG has two matches to choose from.
        for (int i = 1; i <= 20; ++i)
            rows_.push_back({{"Name" + std::to_string(i), i == 3 || i == 7 ? "hit" : "miss"},
                             i % 5 == 0});
        table_ = jaxtest::MakeTable(kFields, rows_);
        jaxtest::WriteBytes("T.DBF", table_);
    }
    // The third argument 0 goes with a bare command line as the last one. The cast is there
    // because that parameter is not const.
    int16_t Run(const std::string &line) {
        return VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    }
    // The byte that holds record r's mark.
    char MarkOf(const std::string &bytes, int r) const { return bytes[kHeader + (r - 1) * kRecord]; }

    const std::vector<Field> kFields = {{"NAME", 'C', 10}, {"TAG", 'C', 4}};
    // A 32-byte file header, a 32-byte descriptor for each of the two fields and the closing 0x0D
    // make 97.
    static constexpr int kHeader = 32 * 3 + 1;
    // One mark byte plus the field widths 10 and 4. Both constants must follow kFields: record 4
    // starts at 97 + 3 * 15 = 142.
    static constexpr int kRecord = 15;
    std::vector<Row> rows_;
    std::string table_;
};

// The expected date is written out, so the test holds only while the engine sees 23 December 2026
// as today.
TEST_F(Marks, DeleteAndUndeleteByNumberChangeOneMarkAndTheDate) {
    ASSERT_EQ(Run("DELETE T 4"), 0);
    std::string after = jaxtest::ReadBytes("T.DBF");
    EXPECT_EQ(MarkOf(after, 4), '*');
    EXPECT_EQ(after[1], 126);  // 2026 - 1900
    EXPECT_EQ(after[2], 12);
    EXPECT_EQ(after[3], 23);
    std::string expected = table_;
    expected[kHeader + 3 * kRecord] = '*';
    // The date bytes were checked above. Taking them over lets the whole-file comparison prove
    // that the mark is the only other byte that changed.
    expected.replace(1, 3, after.substr(1, 3));
    EXPECT_EQ(after, expected);
    ASSERT_EQ(Run("UNDELETE T 4"), 0);
    EXPECT_EQ(MarkOf(jaxtest::ReadBytes("T.DBF"), 4), ' ');
    ASSERT_EQ(Run("UNDELETE T 4"), 0);  // already live: nothing but the date changes
    ASSERT_EQ(Run("DELETE T 5"), 0);    // already marked
    EXPECT_EQ(MarkOf(jaxtest::ReadBytes("T.DBF"), 5), '*');
    ExpectNothingHeld();
}

// The table ends at 20, so 0 and 21 lie just outside it. The 23-digit number must not wrap round
// into the valid range, and "0x" is refused as a record number. Not even the date may change.
TEST_F(Marks, RecordNumbersOutsideTheTableGive106AndChangeNothing) {
    for (const char *line : {"DELETE T 0", "DELETE T 21", "UNDELETE T 99999999999999999999999",
                             "DELETE T 0x"}) {
        EXPECT_EQ(Run(line), 106) << line;
        EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_) << line;
    }
    ExpectNothingHeld();
}

TEST_F(Marks, DeleteWithAConditionMarksOnlyTheFirstMatch) {
    ASSERT_EQ(Run("DELETE T TAG=hit"), 0);
    std::string after = jaxtest::ReadBytes("T.DBF");
    EXPECT_EQ(MarkOf(after, 3), '*');
    EXPECT_EQ(MarkOf(after, 7), ' ');
    // Record 3 is the only one that meets both conditions, so the table is back to its first marks
    // for the next step.
    ASSERT_EQ(Run("UNDELETE T TAG=hit AND NAME=Name3"), 0);
    EXPECT_EQ(MarkOf(jaxtest::ReadBytes("T.DBF"), 3), ' ');
    ASSERT_EQ(Run("DELETE T TAG=none"), 0);
    // No match is still a success. The comparison skips the version byte and the three date bytes,
    // since the date may be written anyway.
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF").substr(4), table_.substr(4));
    ExpectNothingHeld();
}

// The open handle denies writing to others, so marking by number, marking by condition and packing
// must each be refused.
TEST_F(Marks, ATableInUseIsNotChanged) {
    plat::HFILE held = plat::OpenFile("T.DBF", plat::Access::Read, plat::Share::DenyWrite);
    ASSERT_NE(held, plat::kNoFile);
    EXPECT_EQ(Run("DELETE T 4"), 143);
    EXPECT_EQ(Run("DELETE T TAG=hit"), 143);
    EXPECT_EQ(Run("PACK T"), 143);
    plat::CloseFile(held);
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_);
    ExpectNothingHeld();
}

TEST_F(Marks, AFailedWriteWhileMarkingGives55) {
    veltest::RunFaultLoop({plat::fault::Op::Write, plat::kDosGeneralFailure}, [&](const veltest::FaultPoint &point) {
        // The table is restored before the fault is armed, so the setup stays outside the armed
        // stretch.
        jaxtest::WriteBytes("T.DBF", table_);
        point.Arm();
        int16_t code = Run("DELETE T 4");
        // A round in which the fault never fires is an ordinary run and must succeed.
        if (!point.Fired()) {
            EXPECT_EQ(code, 0);
            return;
        }
        EXPECT_EQ(code, 55) << point.Describe();
        EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_) << point.Describe();
        ExpectNothingHeld();
    });
}

// The live records of the fixture, as a packed table holds them.
std::string LiveRecords(const std::string &table, int header, int record, int count) {
    std::string out;
    for (int r = 0; r < count; ++r) {
        // The mark is the first byte of a record, so the record length includes it.
        std::string rec = table.substr(header + r * record, record);
        if (rec[0] != '*') out += rec;
    }
    return out;
}

TEST_F(Marks, PackInPlaceKeepsTheLiveRecordsInOrder) {
    ASSERT_EQ(Run("PACK T"), 0);
    std::string after = jaxtest::ReadBytes("T.DBF");
    EXPECT_EQ(plat::LoadU32(&after[4]), 16u);
    // The first eight bytes hold the version, the date and the count, which may differ; the rest
    // of the header must be carried over as it is.
    EXPECT_EQ(after.substr(8, kHeader - 8), table_.substr(8, kHeader - 8));
    // This also fixes the file's end: 16 records of 15 bytes follow the header and nothing comes
    // after them.
    EXPECT_EQ(after.substr(kHeader), LiveRecords(table_, kHeader, kRecord, 20));
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.DBF"));
    ExpectNothingHeld();
}

TEST_F(Marks, PackIntoATargetLeavesTheSourceAsItWas) {
    ASSERT_EQ(Run("PACK T U"), 0);
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_);
    std::string packed = jaxtest::ReadBytes("U.DBF");
    EXPECT_EQ(plat::LoadU32(&packed[4]), 16u);
    EXPECT_EQ(packed.substr(kHeader), LiveRecords(table_, kHeader, kRecord, 20));
    // U.DBF exists since the first PACK, and an existing target is refused. T as its own target
    // fails with the same code, while a missing source gives 99.
    EXPECT_EQ(Run("PACK T U"), 87);
    EXPECT_EQ(Run("PACK T T"), 87);
    EXPECT_EQ(Run("PACK NONE"), 99);
    ExpectNothingHeld();
}

TEST_F(Marks, PackOfAnEmptyOrAllMarkedTable) {
    jaxtest::WriteBytes("E.DBF", jaxtest::MakeTable(kFields, {}));
    std::string empty = jaxtest::ReadBytes("E.DBF");
    // A table without records is refused and left alone, whereas one whose records are all marked
    // packs down to its bare header.
    EXPECT_EQ(Run("PACK E"), 123);
    EXPECT_EQ(jaxtest::ReadBytes("E.DBF"), empty);
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.DBF"));
    jaxtest::WriteBytes("M.DBF", jaxtest::MakeTable(kFields, {{{"a"}, true}, {{"b"}, true}}));
    ASSERT_EQ(Run("PACK M"), 0);
    std::string after = jaxtest::ReadBytes("M.DBF");
    EXPECT_EQ(after.size(), static_cast<size_t>(kHeader));
    EXPECT_EQ(plat::LoadU32(&after[4]), 0u);
    ExpectNothingHeld();
}

TEST_F(Marks, PackWithoutRoomGives46AndLeavesNoCopy) {
    // That is 97 + 512 + 75 = 684 bytes. Without the sector held back, 172 remain, but the packed
    // copy needs 97 + 16 * 15 = 337.
    plat::fault::SetFreeSpace(kHeader + 512 + 5 * kRecord);  // one sector is held back
    EXPECT_EQ(Run("PACK T"), 46);
    plat::fault::ClearFreeSpace();
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_);
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.DBF"));
    ExpectNothingHeld();
}

// Every failing read, write, open, allocation or seek of PACK leaves the table byte for byte
// as it was and no copy behind.
TEST_F(Marks, EveryFaultOfPackLeavesTheTableAndNoCopy) {
    for (plat::fault::Op op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                               plat::fault::Op::Alloc, plat::fault::Op::Seek}) {
        bool transfer = op == plat::fault::Op::Read || op == plat::fault::Op::Write;
        veltest::FaultKind kind{op, plat::kDosGeneralFailure, transfer ? 1u : 0u};
        veltest::RunFaultLoop(kind, [&](const veltest::FaultPoint &point) {
            jaxtest::WriteBytes("T.DBF", table_);
            point.Arm();
            int16_t code = Run("PACK T");
            if (!point.Fired()) {
                EXPECT_EQ(code, 0);
                return;
            }
            // The code depends on which operation failed, so the test asks only that it is not 0.
            EXPECT_NE(code, 0) << point.Describe();
            EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_) << point.Describe();
            EXPECT_FALSE(jaxtest::Exists("JAXTEMP.DBF"));
            ExpectNothingHeld();
        });
    }
}

// The packed copy takes the table's place in one step or not at all: when it cannot (the rename
// fails) the table is as it was and nothing else is left in the directory.
TEST_F(Marks, WhenThePackedCopyCannotTakeTheTablesPlaceTheTableStaysWith7) {
    for (plat::fault::Op op : {plat::fault::Op::Rename, plat::fault::Op::Flush}) {
        // The first call of the operation fails, so a flush that fails must stop the replacement
        // just as a failed rename does.
        plat::fault::FailNth(op, 1, plat::kDosAccessDenied);
        EXPECT_EQ(Run("PACK T"), 7);
        // The fault must be gone before the table is read back and before the next operation has
        // its turn.
        plat::fault::Reset();
        EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // T.DBF alone
        ExpectNothingHeld();
    }
}

}  // namespace
