// COPY, CREATE, CLONE and UPDATE.
#include <gtest/gtest.h>

#include <string>

#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::ReadBytes;
using jaxtest::Row;
using jaxtest::WriteBytes;

// Runs COPY, CREATE, CLONE and UPDATE on small tables and compares the files byte for byte with
// what was there before. Copying starts each test with a source of 20 records and a target of one;
// Updating starts with a single table of three. Both keep the bytes they wrote, so a refused or
// failed command can be shown to have changed nothing. The fault loops put those bytes back before
// each round, and ExpectNothingHeld closes each test.
class Copying : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        std::vector<Row> rows;
        // The amounts run from 1123.45 to 20123.45, which just fills the width of 8. All of them
        // end in 23.45, so every copy into the target's five characters looks alike.
        for (int i = 1; i <= 20; ++i)
            rows.push_back({{"Title" + std::to_string(i), std::to_string(i * 1000 + 123) + ".45", "Cat"},
                            i == 4 || i == 9});
        source_ = jaxtest::MakeTable(kSource, rows);
        WriteBytes("S.DBF", source_);
        // The one record already in the target shows that COPY appends: the copies start at record
        // 2.
        target_ = jaxtest::MakeTable(kTarget, {{{"Old", "1"}}});
        WriteBytes("T.DBF", target_);
    }
    const std::vector<Field> kSource = {{"TITLE", 'C', 10}, {"AMOUNT", 'N', 8, 2}, {"CAT", 'C', 5}};
    // Shares TITLE and AMOUNT (narrower); OTHER is the target's own.
    const std::vector<Field> kTarget = {{"OTHER", 'C', 4}, {"AMOUNT", 'N', 5}, {"TITLE", 'C', 6}};
    // The bytes as SetUp wrote them, the reference for every check that a file is unchanged.
    std::string source_, target_;
};

TEST_F(Copying, CommonFieldsAreFilledAndTheRestStaysBlank) {
    ASSERT_EQ(Run("COPY S T"), 0);
    std::string t = ReadBytes("T.DBF");
    // One record was there, and 20 less the two marked ones are added.
    ASSERT_EQ(jaxtest::RecordCount(t), 1u + 18u);  // records 4 and 9 are marked
    // A record is the mark, then the fields in the target's order: OTHER stays blank, AMOUNT and
    // TITLE come from the source by name. Numbers lose characters on the left and text on the
    // right.
    EXPECT_EQ(jaxtest::RecordOf(t, 1), jaxtest::RecordOf(target_, 1));
    // Record 2 of the target is source record 1: AMOUNT keeps its last five characters.
    EXPECT_EQ(jaxtest::RecordOf(t, 2), std::string(" ") + "    " + "23.45" + "Title1");
    // The skipped record 4 closes the gap: source records 1, 2, 3 and 5 become target records 2,
    // 3, 4 and 5.
    EXPECT_EQ(jaxtest::RecordOf(t, 5), std::string(" ") + "    " + "23.45" + "Title5");
    EXPECT_EQ(t[1], 126);  // today's date
    EXPECT_EQ(ReadBytes("S.DBF"), source_);
    EXPECT_TRUE(Reported("\nJAX Copy Completed.\n"));
    ExpectNothingHeld();
}

TEST_F(Copying, RangesAndTheirWarnings) {
    struct Case {
        const char *line;
        int16_t code;
        uint32_t copied;
        bool fromWarning, toWarning;
    };
    // Marked records inside a range are not copied: 3 to 10 is eight records, less 4 and 9, so 6.
    // A negative start becomes 1, so -2 to 3 copies 3. An end of 999999 stops at 20, so 18 onwards
    // gives 3, and an end of -1 also runs to the last record with the same warning. 0 0 means the
    // whole table. A start after the end gives 3, a start past the last record 4.
    const Case cases[] = {
        {"COPY S T 5 3", 3, 0, false, false},     {"COPY S T 21 25", 4, 0, false, false},
        {"COPY S T -2 3", 0, 3, true, false},     {"COPY S T 18 999999", 0, 3, false, true},
        {"COPY S T 3 10", 0, 6, false, false},    {"COPY S T 0 0", 0, 18, false, false},
        {"COPY S T 19 -1", 0, 2, false, true},
    };
    const std::string fromText = "\n\nWARNING: {#From} is negative. Assuming {#From} = 1.";
    const std::string toText = "\n\nWARNING: {#To} is larger than no. of records in Source file.";
    for (const Case &c : cases) {
        WriteBytes("T.DBF", target_);
        // Without this a warning from an earlier case would still be found and counted for this
        // one.
        statuses_.clear();
        EXPECT_EQ(Run(c.line), c.code) << c.line;
        std::string t = ReadBytes("T.DBF");
        EXPECT_EQ(jaxtest::RecordCount(t), 1 + c.copied) << c.line;
        EXPECT_EQ(Reported(fromText), c.fromWarning) << c.line;
        EXPECT_EQ(Reported(toText), c.toWarning) << c.line;
        // The record count alone would miss a changed date or a stray byte, so a refused copy is
        // compared as a whole.
        if (c.code != 0) {
            EXPECT_EQ(t, target_) << c.line;
        }
    }
    ExpectNothingHeld();
}

TEST_F(Copying, RefusalsLeaveTheTargetAlone) {
    WriteBytes("E.DBF", jaxtest::MakeTable(kSource, {}));
    // X has fields but none in common with the source, while F below has no fields at all; COPY
    // tells the two apart with 33 and 22.
    WriteBytes("X.DBF", jaxtest::MakeTable({{"NOTHING", 'C', 3}}, {}));
    ASSERT_EQ(Run("CREATE F"), 0);
    struct Case {
        const char *line;
        int16_t code;
    };
    const Case cases[] = {
        {"COPY E T", 3},        // an empty source: the range is 1 to 0
        {"COPY S S.DBF", 47},   {"COPY S X", 33}, {"COPY S F", 22},
        {"COPY S MISSING", 88}, {"COPY MISSING T", 99},
    };
    for (const Case &c : cases) EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(ReadBytes("T.DBF"), target_);
    // With so little free space COPY must give up before it writes to the target. The setting is
    // lifted again below, or it would hold for later commands too.
    plat::fault::SetFreeSpace(600);
    EXPECT_EQ(Run("COPY S T"), 46);
    EXPECT_EQ(ReadBytes("T.DBF"), target_);
    plat::fault::ClearFreeSpace();
    ExpectNothingHeld();
}

TEST_F(Copying, AFailedCopyCountsNothingAndHoldsNothing) {
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Seek,
                    plat::fault::Op::Open, plat::fault::Op::Alloc}) {
        // The target is written anew before each round, because a failed copy may leave bytes
        // behind its last counted record.
        jaxtest::FaultLoop(
            op, false, [&] { WriteBytes("T.DBF", target_); }, [] { return Run("COPY S T"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << "op " << int(op) << " n " << n;
                std::string t = ReadBytes("T.DBF");
                // The first eight bytes end with the record count. Rows already written may stay
                // in the file, but as long as the count is the old one they do not belong to the
                // table.
                EXPECT_EQ(t.substr(0, 4 + 4), target_.substr(0, 8)) << "op " << int(op) << " n " << n;
                EXPECT_EQ(ReadBytes("S.DBF"), source_);
                ExpectNothingHeld();
            });
    }
}

TEST_F(Copying, CreateMakesATableWithoutFields) {
    ASSERT_EQ(Run("CREATE NEW"), 0);
    std::string t = ReadBytes("NEW.DBF");
    // A fixed part of 32 bytes and the 0x0D that ends the field list, with no descriptor between
    // them.
    ASSERT_EQ(t.size(), 33u);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[1], 126);
    EXPECT_EQ(t[2], 12);
    EXPECT_EQ(t[3], 23);
    EXPECT_EQ(jaxtest::RecordCount(t), 0u);
    EXPECT_EQ(jaxtest::HeaderLength(t), 33);
    EXPECT_EQ(jaxtest::RecordLength(t), 0);
    EXPECT_EQ(t.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(t[32], 0x0D);
    EXPECT_TRUE(Reported("\n\nCREATE completed.\n"));
    EXPECT_EQ(Run("CREATE NEW"), 125);
    // An existing table is recognised whatever the case of its name and with or without the
    // extension.
    EXPECT_EQ(Run("CREATE new.dbf"), 125);
    // The first write is cut short, and the half-made file must be removed again, or the next
    // CREATE of that name would end with 125.
    plat::fault::ShortNth(plat::fault::Op::Write, 1, 3);
    EXPECT_EQ(Run("CREATE HALF"), 55);
    EXPECT_FALSE(jaxtest::Exists("HALF.DBF"));
    ExpectNothingHeld();
}

TEST_F(Copying, CloneAppendsAMarkedCopy) {
    ASSERT_EQ(Run("CLONE S 3"), 0);
    std::string t = ReadBytes("S.DBF");
    ASSERT_EQ(jaxtest::RecordCount(t), 21u);
    std::string copy = jaxtest::RecordOf(source_, 3);
    EXPECT_EQ(jaxtest::RecordOf(t, 3), copy);
    // The first byte of a record is its deletion mark; the copy differs from its original in
    // nothing else.
    copy[0] = '*';
    EXPECT_EQ(jaxtest::RecordOf(t, 21), copy);
    // The file grows by exactly one record, so the bytes that end it are not doubled.
    EXPECT_EQ(t.size(), source_.size() + copy.size());
    EXPECT_TRUE(Reported("\n\nJAX Clone Completed.\n"));
    // The table holds 21 records by now, so 22 is the first number past its end.
    for (const char *line : {"CLONE S 0", "CLONE S 22", "CLONE S -1"}) EXPECT_EQ(Run(line), 106) << line;
    EXPECT_EQ(ReadBytes("S.DBF"), t);
    ExpectNothingHeld();
}

// Holds a table of three records, the last of them marked, and the helpers that read a title or
// look a key up.
class Updating : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        table_ = jaxtest::MakeTable(kFields, {{{"Alpha", "1"}}, {{"Old", "2"}}, {{"Gamma", "3"}, true}});
        WriteBytes("U.DBF", table_);
    }
    // Reads the file again on each call; the 1 skips the deletion mark and the 8 is the width of
    // TITLE.
    std::string TitleOf(uint32_t r) { return jaxtest::RecordOf(ReadBytes("U.DBF"), r).substr(1, 8); }
    // Returns the record found, or the code as a negative number, so one value tells both: 2 is a
    // hit on record 2, -59 means the key was not found. It needs the result block, hence the third
    // argument 1.
    int32_t Locate(const std::string &line) {
        JaxResultBlock block{};
        block.commandText = line.c_str();
        int16_t code = VELDB3JAX(1, 0, 1, &block);
        return code == 0 ? block.foundRecord : -code;
    }
    const std::vector<Field> kFields = {{"TITLE", 'C', 8}, {"NUM", 'N', 4}};
    std::string table_;
};

TEST_F(Updating, TheValueReplacesTheField) {
    ASSERT_EQ(Run("UPDATE U 2 TITLE=New"), 0);
    EXPECT_EQ(TitleOf(2), "New     ");
    ASSERT_EQ(Run("UPDATE U 3 TITLE='Two words'"), 64);  // longer than the field's 8
    // Field names match in lower case too, and a marked record can be updated like any other.
    ASSERT_EQ(Run("UPDATE U 3 title=Gone"), 0);
    std::string t = ReadBytes("U.DBF");
    EXPECT_EQ(jaxtest::RecordOf(t, 3), "*Gone       3");  // the mark stays
    EXPECT_EQ(jaxtest::RecordCount(t), 3u);
    EXPECT_TRUE(Reported("\n\nJAX Update Completed.\n"));
    ExpectNothingHeld();
}

TEST_F(Updating, RefusedChanges) {
    struct Case {
        const char *line;
        int16_t code;
    };
    // The table has three records, so 0 and 4 lie on either side of the valid numbers. The last
    // line names an index that does not exist, and the record must stay untouched although the
    // change itself is valid.
    const Case cases[] = {
        {"UPDATE U 2 TITLE<New", 116}, {"UPDATE U 2 TITLE=TooLongValue", 64},
        {"UPDATE U 0 TITLE=X", 106},   {"UPDATE U 4 TITLE=X", 106},
        {"UPDATE U 2 NOPE=X", 34},     {"UPDATE U 2 TITLE", 9},
        {"UPDATE U 2 TITLE<...x", 53}, {"UPDATE U 2 TITLE=X U.NDX", 142},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Run(c.line), c.code) << c.line;
        EXPECT_EQ(ReadBytes("U.DBF"), table_) << c.line;
    }
    ExpectNothingHeld();
}

TEST_F(Updating, AnIndexFollowsTheChange) {
    ASSERT_EQ(Run("INDEX U TITLE UT"), 0);
    ASSERT_EQ(Run("INDEX U NUM UN"), 0);
    ASSERT_EQ(Run("UPDATE U 2 TITLE=New UT"), 0);
    EXPECT_EQ(Locate("LOCATE U TITLE=New UT.NDX"), 2);
    // The old key has to leave the index, or it would lead to a record that no longer holds it.
    EXPECT_EQ(Locate("LOCATE U TITLE=Old UT.NDX"), -59);
    EXPECT_EQ(jaxtest::RecordCount(ReadBytes("U.DBF")), 3u);
    // The index must be on the changed field.
    std::string before = ReadBytes("U.DBF");
    // UN is built on NUM, so it cannot follow a change of TITLE; the refusal comes before the
    // record is written.
    EXPECT_EQ(Run("UPDATE U 2 TITLE=Newer UN"), 57);
    EXPECT_EQ(ReadBytes("U.DBF"), before);
    ASSERT_EQ(Run("UPDATE U 1 NUM=7 UN"), 0);
    EXPECT_EQ(Locate("LOCATE U NUM=7 UN.NDX"), 1);
    ExpectNothingHeld();
}

TEST_F(Updating, AppendKeyModeKeepsTheOldVersionFoundByItsOldKey) {
    ASSERT_EQ(Run("INDEX U TITLE UT"), 0);
    // KEEP appends the old version as marked record 4 and writes the new value into record 2. The
    // old key then leads to 4 and the new key to 2, so the record number of the live version stays
    // the same.
    ASSERT_EQ(Run("UPDATE U 2 TITLE=New UT KEEP"), 0);
    std::string t = ReadBytes("U.DBF");
    ASSERT_EQ(jaxtest::RecordCount(t), 4u);
    EXPECT_EQ(jaxtest::RecordOf(t, 4), "*Old        2");
    EXPECT_EQ(jaxtest::RecordOf(t, 2), " New        2");
    EXPECT_EQ(Locate("LOCATE U TITLE=Old UT.NDX"), 4);
    EXPECT_EQ(Locate("LOCATE U TITLE=New UT.NDX"), 2);
    ExpectNothingHeld();
}

TEST_F(Updating, AFailedIndexStepLeavesTheRecordAsItWas) {
    ASSERT_EQ(Run("INDEX U TITLE UT"), 0);
    // Kept because a failed round can leave the index half changed; each round starts from these
    // bytes and the original table.
    std::string index = ReadBytes("UT.NDX");
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write}) {
        jaxtest::FaultLoop(
            op, false, [&] { WriteBytes("U.DBF", table_); WriteBytes("UT.NDX", index); },
            [] { return Run("UPDATE U 2 TITLE=New UT"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << n;
                std::string t = ReadBytes("U.DBF");
                // The record is changed only by the last write of all.
                if (code != 55 || jaxtest::RecordOf(t, 2) != " New        2") {
                    EXPECT_EQ(jaxtest::RecordOf(t, 2), jaxtest::RecordOf(table_, 2)) << n;
                }
                ExpectNothingHeld();
            });
    }
}

// A table whose header counts more records than the file holds is not appended to: the new
// records would land past a hole that reads back as records of zero bytes.
TEST_F(Updating, NoCommandAppendsToATableShorterThanItsHeaderSays) {
    ASSERT_EQ(Run("INDEX U TITLE UT"), 0);
    std::string lying = table_;
    // Byte 4 is the low byte of the record count, so the header now says 6 while the file holds 3.
    lying[4] = char(lying[4] + 3);  // three records more than there are
    WriteBytes("S.DBF", jaxtest::MakeTable(kFields, {{{"New", "9"}}}));
    WriteBytes("IN.ACD", "\"A\",1\r\n");
    // Four commands that would add records to U, each by its own route: a clone, a copy, a kept
    // old version and an import.
    for (const char *line : {"CLONE U 1", "COPY S U", "UPDATE U 2 TITLE=New UT KEEP", "IMPORT IN U ACDL"}) {
        WriteBytes("U.DBF", lying);
        EXPECT_EQ(Run(line), 44) << line;
        EXPECT_EQ(ReadBytes("U.DBF"), lying) << line;
    }
    // UPDATE was given this index, so the old key still leading to record 2 shows that the refusal
    // came before the index was changed.
    EXPECT_EQ(Locate("LOCATE U TITLE=Old UT.NDX"), 2);  // the index as it was
    ExpectNothingHeld();
}

}  // namespace
