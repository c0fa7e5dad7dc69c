// LOCATE and COUNT with conditions, patterns, sets, ranges, group files and record ranges.
#include <gtest/gtest.h>

#include <string>

#include "jax/jaxengine.h"
#include "support/fault_loop.h"
#include "testtable.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

// Checks which records LOCATE and COUNT select, and which code they give when the line, a group
// file or the table is wrong. The Selection fixture writes a table of 20 records, and its Run
// passes a line in a result block and hands back the code together with the found record or the
// count. Most lines stand in two parameter tables, one for conditions and one for group files. The
// remaining tests damage the table, inject faults or watch the hooks, and they must undo a fault
// or hook before they end because those live outside the fixture.
struct Outcome {
    int16_t code;
    int32_t value;  // the record found or the count
};

// The titles differ mainly in letter case and in shared beginnings and endings, so exact,
// lowercase and pattern conditions give different counts on the same table.
class Selection : public jaxtest::JaxTest {
protected:
    void SetUp() override {
        JaxTest::SetUp();
        const char *titles[] = {"Lease", "Leash", "LEASE", "Please", "Base", "Tax form",
                                "Legal notice", "lease", "Will", "Deed"};
        const char *categories[] = {"Legal", "Tax", "Legal", "Other", "Tax"};
        // Titles repeat after ten records and categories after five, so records 1 and 11 agree in
        // both. Only record 7 is marked as deleted, and LOCATE still finds it.
        for (int i = 0; i < 20; ++i) {
            rows_.push_back({{titles[i % 10], categories[i % 5], std::to_string(i + 1),
                             i % 4 == 0 ? "" : "N"},
                            i == 6});
        }
        jaxtest::WriteBytes("T.DBF", jaxtest::MakeTable(kFields, rows_));
    }
    // Puts T.DBF back with its header as `damage` states it.
    void DamageTable(void (*damage)(tablebytes::TableOptions &)) {
        // The rows stay whole while the header is altered, so header and data contradict each
        // other.
        jaxtest::WriteBytes("T.DBF", jaxtest::MakeDamagedTable(kFields, rows_, damage));
    }
    // Runs a line with a result block; value is foundRecord or matchCount, -1 when untouched.
    Outcome Run(const std::string &line) {
        // The block only points at the text of line, which stays alive for the whole call.
        JaxResultBlock block{};
        block.commandText = line.c_str();
        // With -1 set beforehand, a value the engine never wrote can be told from a real 0, which
        // means nothing was found or counted.
        block.foundRecord = -1;
        block.matchCount = -1;
        // The third argument 1 says that the last one is a result block and not a bare command
        // line.
        int16_t code = VELDB3JAX(1, 0, 1, &block);
        // Only COUNT in all capitals or all small letters is recognised; any other spelling would
        // be read as a LOCATE and give the wrong member.
        bool count = line.rfind("COUNT", 0) == 0 || line.rfind("count", 0) == 0;
        int32_t value = count ? block.matchCount : block.foundRecord;
        return {code, value};
    }
    std::vector<Row> rows_;
    const std::vector<Field> kFields = {
        {"TITLE", 'C', 20}, {"CATEGORY", 'C', 10}, {"NUM", 'N', 5}, {"DISPLAY", 'C', 1}};
};

// A line with the code and value it must give; the value is -1 where the line fails. For example,
// TITLE=lease counts 6 because a value in small letters matches any case (records 1, 3, 8, 11, 13,
// 18), while TITLE=Lease counts only 1 and 11.
struct SelectCase {
    const char *line;
    int16_t code;
    int32_t value;
};
// GoogleTest finds this by the parameter's type and prints the line instead of raw bytes. It must
// stay in the same namespace as SelectCase.
void PrintTo(const SelectCase &c, std::ostream *os) { *os << c.line; }

class SelectionCases : public Selection, public ::testing::WithParamInterface<SelectCase> {};

// The file is compared before and after because selecting must not write to the table, not even
// its date.
TEST_P(SelectionCases, GiveTheirRecordOrCount) {
    const SelectCase &c = GetParam();
    std::string before = jaxtest::ReadBytes("T.DBF");
    Outcome o = Run(c.line);
    EXPECT_EQ(o.code, c.code) << c.line;
    EXPECT_EQ(o.value, c.value) << c.line;
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), before);
    ExpectNothingHeld();
}

// Titles by record: 1 Lease, 2 Leash, 3 LEASE, 4 Please, 5 Base, 6 Tax form, 7 Legal notice
// (marked), 8 lease, 9 Will, 10 Deed, and again for 11 to 20. Categories repeat every five:
// Legal, Tax, Legal, Other, Tax. NUM is the record number; DISPLAY is blank in 1, 5, 9, 13, 17.
INSTANTIATE_TEST_SUITE_P(
    Lines, SelectionCases,
    ::testing::Values(
        SelectCase{"COUNT T TITLE=lease", 0, 6}, SelectCase{"COUNT T TITLE=Lease", 0, 2},
        SelectCase{"COUNT t.dbf title=LEASE", 0, 2}, SelectCase{"count T TITLE=Lea...", 0, 4},
        SelectCase{"COUNT T TITLE=...ase", 0, 10}, SelectCase{"COUNT T TITLE=...eas...", 0, 10},
        SelectCase{"COUNT T TITLE<...ase", 53, -1}, SelectCase{"COUNT T TITLE>=...ase...", 53, -1},
        SelectCase{"COUNT T NUM=12", 0, 1}, SelectCase{"COUNT T NUM.eq.12", 0, 1},
        SelectCase{"COUNT T TITLE!=Lease", 0, 18}, SelectCase{"COUNT T TITLE<B", 0, 0}, SelectCase{"COUNT T TITLE<=Base", 0, 2},
        SelectCase{"COUNT T TITLE>=T", 0, 6}, SelectCase{"COUNT T TITLE.GT.Tax", 0, 6},
        SelectCase{"COUNT T DISPLAY=", 0, 5}, SelectCase{"COUNT T TITLE=Lea.x...", 0, 4},
        SelectCase{"COUNT T CATEGORY=@set(C=Legal,Tax)", 0, 16},
        SelectCase{"COUNT T CATEGORY!=@set(C=Legal,Tax)", 0, 4},
        SelectCase{"COUNT T CATEGORY=@range(R=A,M)", 0, 8},
        SelectCase{"COUNT T TITLE=@set(S=Wi...,...ed)", 0, 4},
        SelectCase{"COUNT T CATEGORY=@range(R=A,M,Z)", 134, -1},
        SelectCase{"COUNT T CATEGORY=@set(C=Legal,,Tax)", 130, -1},
        SelectCase{"COUNT T CATEGORY=@set(C=Legal,Tax", 128, -1},
        SelectCase{"COUNT T CATEGORY=@set[C=Legal]", 127, -1},
        SelectCase{"COUNT T CATEGORY<@set(C=Legal)", 132, -1},
        SelectCase{"COUNT T CATEGORY=@set(Legal)", 129, -1},
        SelectCase{"COUNT T CATEGORY=@range(R=...a,M)", 133, -1},
        SelectCase{"COUNT T TITLE=Lease XOR NUM=1", 10, -1},
        SelectCase{"COUNT T NOSUCH=1", 34, -1}, SelectCase{"COUNT T TITLE", 9, -1},
        SelectCase{"COUNT T TITLE!x", 9, -1}, SelectCase{"COUNT T TITLE.XX.y", 9, -1},
        SelectCase{"COUNT T ABCDEFGHIJK=1", 9, -1}, SelectCase{"COUNT NOSUCH A=1", 99, -1},
        SelectCase{"COUNT T TITLE=Lease and CATEGORY=Legal", 0, 2},
        SelectCase{"COUNT T TITLE=Lease or CATEGORY=Other", 0, 6},
        // OR then AND: c1 or (c2 and c3); NUM<3 compares the texts "1" to "20" with "3"
        SelectCase{"COUNT T TITLE=Will OR CATEGORY=Tax AND NUM<3", 0, 8},
        // AND then OR: (c1 and c2) or c3
        SelectCase{"COUNT T TITLE=Will AND CATEGORY=Tax OR NUM=1", 0, 1},
        SelectCase{"LOCATE T TITLE=Deed", 0, 10}, SelectCase{"LOCATE T TITLE=Legal...", 0, 7},
        SelectCase{"LOCATE T TITLE=Nothing", 0, 0},
        SelectCase{"LOCATE T TITLE=Deed 11 999999 1", 0, 20},
        SelectCase{"LOCATE T TITLE=Deed 25 999999 1", 0, 10},
        SelectCase{"LOCATE T TITLE=Deed 0 999999 7", 0, 10},
        SelectCase{"LOCATE T TITLE=Deed 19 1 -1", 0, 10},
        SelectCase{"LOCATE T TITLE=Deed 3 10 -1", 0, 20},
        SelectCase{"LOCATE T TITLE=Lease 2 1 -1", 0, 1},
        SelectCase{"LOCATE T TITLE=Lease 5 19 1", 0, 11},
        SelectCase{"LOCATE T TITLE=Lease -5 3 1", 0, 1},
        SelectCase{"LOCATE T TITLE=Lease AND CATEGORY=Tax 1 999999 1", 0, 0},
        SelectCase{"LOCATE T TITLE=lease AND CATEGORY=Legal 2 999999 1", 0, 3},
        SelectCase{"LOCATE T TITLE=Deed 1 2", 10, -1},
        SelectCase{"LOCATE T A=1 AND B=2 1 2 3 4", 15, -1}));

// The second LOCATE runs backwards. With no record to start from, both directions must end with 0
// and not with a read error.
TEST_F(Selection, AnEmptyTableCountsNothingAndFindsNothing) {
    jaxtest::WriteBytes("E.DBF", jaxtest::MakeTable(kFields, {}));
    EXPECT_EQ(Run("COUNT E TITLE=x").code, 0);
    EXPECT_EQ(Run("COUNT E TITLE=x").value, 0);
    Outcome o = Run("LOCATE E TITLE=x 1 999999 1");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.value, 0);
    o = Run("LOCATE E TITLE=x 1 1 -1");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.value, 0);
    ExpectNothingHeld();
}

TEST_F(Selection, GroupFilesReadButSelectNothing) {
    jaxtest::WriteBytes("G.TXT", "set\r\nA=Legal,Tax\r\nB=Other\r\n");
    // Group A lists Legal and Tax, which 16 records hold, yet the count is 0: the file is read and
    // checked but matches no record.
    EXPECT_EQ(Run("COUNT T CATEGORY=@file(G.TXT)").value, 0);
    EXPECT_EQ(Run("LOCATE T CATEGORY=@file(G.TXT) AND TITLE=Lease").value, 0);
    // The kind on the first line may be in capitals or small letters.
    jaxtest::WriteBytes("R.TXT", "RANGE\r\nA=A,M");  // the last line may lack its line end
    EXPECT_EQ(Run("COUNT T CATEGORY=@file(R.TXT)").code, 0);
    ExpectNothingHeld();
}

// The bytes of a group file and the code that a COUNT using it must give.
struct GroupFileCase {
    const char *bytes;
    int16_t code;
};
void PrintTo(const GroupFileCase &c, std::ostream *os) { *os << c.bytes; }

class GroupFiles : public Selection, public ::testing::WithParamInterface<GroupFileCase> {};

// Only the code is checked, because a group file selects nothing even when it is well formed.
TEST_P(GroupFiles, GiveTheirCodes) {
    jaxtest::WriteBytes("G.TXT", GetParam().bytes);
    EXPECT_EQ(Run("COUNT T CATEGORY=@file(G.TXT)").code, GetParam().code);
    ExpectNothingHeld();
}

// A first line that names no known kind gives 135, and so does an empty file. Faults in the groups
// give the same codes as in @set and @range on the command line. The last case proves that reading
// stops after eight groups: its ninth line has no equals sign and would otherwise give 129.
INSTANTIATE_TEST_SUITE_P(
    Files, GroupFiles,
    ::testing::Values(GroupFileCase{"", 135}, GroupFileCase{"groups\r\nA=x\r\n", 135},
                      GroupFileCase{"set", 0}, GroupFileCase{"set\r\nA=x\r\n\x1A", 0},
                      GroupFileCase{"set\r\nnoequals\r\n", 129},
                      GroupFileCase{"set\r\nA=x,\r\n", 130},
                      GroupFileCase{"range\r\nA=x,y,z\r\n", 134},
                      GroupFileCase{"range\r\nA=...x,y\r\n", 133},
                      GroupFileCase{"set\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\nF=6\r\nG=7\r\nH=8\r\n"
                                    "this line is past the eighth group\r\n",
                                    0}));

TEST_F(Selection, AGroupFileThatCannotBePositionedGives60) {
    jaxtest::WriteBytes("G.TXT", "set\r\nA=Legal\r\nB=Tax\r\n");
    // The fault is tied to the second seek, so a further seek placed earlier in the engine would
    // shift it to another spot and this number would have to follow.
    plat::fault::FailNth(plat::fault::Op::Seek, 2, plat::kDosGeneralFailure);  // its first line end
    EXPECT_EQ(Run("COUNT T CATEGORY=@file(G.TXT)").code, 60);
    plat::fault::Reset();
    ExpectNothingHeld();
}

// A missing table gives 99, so 88 tells the caller that it is the file named in the condition that
// is missing.
TEST_F(Selection, AMissingGroupFileGivesTheSecondFileCode) {
    EXPECT_EQ(Run("COUNT T CATEGORY=@file(NONE.TXT)").code, 88);
    ExpectNothingHeld();
}

TEST_F(Selection, ATableThatCountsMoreRecordsThanItHoldsGives44) {
    // The header claims 25 records but the file holds 20. COUNT has to read them all and fails,
    // LOCATE stops at record 10 in time, and a backward search from 25 begins among the missing
    // ones.
    DamageTable([](tablebytes::TableOptions &o) { o.recordCount = 25; });
    EXPECT_EQ(Run("COUNT T TITLE=Deed").code, 44);
    EXPECT_EQ(Run("LOCATE T TITLE=Deed").value, 10);  // found before the missing records
    EXPECT_EQ(Run("LOCATE T TITLE=Deed 25 1 -1").code, 44);
    ExpectNothingHeld();
}

TEST_F(Selection, AFieldBeyondTheRecordGives44) {
    // The fields need 1 + 20 + 10 + 5 + 1 = 37 bytes. CATEGORY starts at offset 21, beyond a
    // record of 10.
    DamageTable([](tablebytes::TableOptions &o) { o.recordLength = 10; });  // shorter than the fields
    EXPECT_EQ(Run("COUNT T CATEGORY=Tax").code, 44);
    ExpectNothingHeld();
}

TEST_F(Selection, AConditionWordOfMoreThan256CharactersGives56) {
    // Six characters and 251 more make 257, one too many. The second line cuts the word to 256,
    // which is still accepted.
    std::string word = "TITLE=" + std::string(251, 'x');
    EXPECT_EQ(Run("COUNT T " + word).code, 56);
    EXPECT_EQ(Run("COUNT T " + word.substr(0, 256)).code, 0);
}

TEST_F(Selection, EveryShortReadGives44AndClosesTheTable) {
    // COUNT leaves the table as it is, so unlike the loops over PACK this one need not write T.DBF
    // again for each round.
    veltest::RunFaultLoop({plat::fault::Op::Read, 5, 3}, [&](const veltest::FaultPoint &point) {
        point.Arm();
        Outcome o = Run("COUNT T TITLE=Lease");
        if (!point.Fired()) {
            EXPECT_EQ(o.code, 0);
            return;
        }
        // The code must be the same wherever the read falls short, in the header or among the
        // records.
        EXPECT_EQ(o.code, 44) << point.Describe();
        ExpectNothingHeld();
    });
}

TEST_F(Selection, EveryFailedAllocationGives48) {
    veltest::RunFaultLoop({plat::fault::Op::Alloc, plat::kDosNotEnoughMemory},
                          [&](const veltest::FaultPoint &point) {
                              point.Arm();
                              // The line carries a set, so the memory its group takes is part of
                              // what gets tried.
                              Outcome o = Run("COUNT T CATEGORY=@set(C=Legal,Tax)");
                              if (!point.Fired()) {
                                  EXPECT_EQ(o.code, 0);
                                  return;
                              }
                              EXPECT_EQ(o.code, 48) << point.Describe();
                              ExpectNothingHeld();
                          });
}

TEST_F(Selection, ProgressAndCompletionReachTheHooks) {
    struct Seen {
        std::string status;
        int32_t done = 0, total = 0;
    } seen;
    // The hooks are plain function pointers and the lambdas capture nothing, so seen reaches them
    // through the context pointer.
    VELDB3JAXSETHOOKS(
        [](void *c, const char *text) { static_cast<Seen *>(c)->status = text; },
        [](void *c, int32_t done, int32_t total) {
            // Each call overwrites the last, so only the final progress is left to check.
            static_cast<Seen *>(c)->done = done;
            static_cast<Seen *>(c)->total = total;
        },
        &seen);
    EXPECT_EQ(Run("COUNT T TITLE=x").code, 0);
    // The hooks outlast the call and point at a local variable, so they must be removed before it
    // goes out of scope.
    VELDB3JAXSETHOOKS(nullptr, nullptr, nullptr);
    EXPECT_EQ(seen.status, "\n\nJAX Count Completed.\n");
    // Progress counts the records read, not the matches: the condition matches nothing, yet all 20
    // are reported.
    EXPECT_EQ(seen.done, 20);
    EXPECT_EQ(seen.total, 20);
}

}  // namespace
