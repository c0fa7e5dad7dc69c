// SUM, AVG and PCT over a numeric field, with and without conditions.
#include <gtest/gtest.h>

#include <string>

#include "support/fault_loop.h"
#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

// Every test starts from the same five-record T.DBF, whose AMOUNT values (10.50, -2.50, 4, blank,
// 8) come to 20. The expected figures are worked out from these records, so changing one of them
// changes most of the tables below.
class Totals : public jaxtest::WritingTest {
protected:
    // The base call comes first: it installs the status hook that Reported relies on and takes the
    // open file and block counts that ExpectNothingHeld compares with.
    void SetUp() override {
        WritingTest::SetUp();
        jaxtest::WriteBytes("T.DBF", jaxtest::MakeTable(kFields, {{{"Legal", "10.50"}},
                                                                  {{"Tax", "-2.50"}},
                                                                  {{"Legal", "4"}, true},
                                                                  {{"Other", ""}},
                                                                  {{"Tax", "8"}}}));
    }
    // The total handed back, or -code.
    double Total(const std::string &line) {
        // The totals expected through this helper are zero or more, so a refusal, returned as a
        // negative number, cannot pass for one of them.
        int16_t code = Run(line);
        if (code != 0) return -code;
        JaxCommandOutput out = Output();
        EXPECT_EQ(out.kind, JAX_OUTPUT_TOTAL) << line;
        return out.total;
    }
    // Initialised with the fixture object, so it is ready when SetUp builds the table from it.
    const std::vector<Field> kFields = {{"CAT", 'C', 6}, {"AMOUNT", 'N', 8, 2}};
};

TEST_F(Totals, SumsAveragesAndPercentages) {
    struct Case {
        const char *line;
        double total;
    };
    // Tax gives -2.50 + 8 = 5.5, which is 2.75 over its 2 records and 27.5 percent of 20. As text
    // "10.50" is below "4" while "4" is not, so AMOUNT<4 keeps 10.5 out of Legal's 14.5. A negated
    // set still takes in the blank Other record, which adds 0.
    const Case cases[] = {
        {"SUM T AMOUNT", 20},                       // the marked record counts too
        {"SUM T AMOUNT CAT=Legal", 14.5},
        {"SUM T AMOUNT CAT=legal", 14.5},           // folded case
        {"AVG T AMOUNT", 4},                        // 20 over 5 records, the blank one included
        {"AVERAGE T AMOUNT CAT=Tax", 2.75},
        {"PCT T AMOUNT CAT=Tax", 27.5},
        {"PERCENT T AMOUNT CAT=Legal OR CAT=Tax", 100},
        {"SUM T AMOUNT CAT=Legal and AMOUNT<4", 10.5},  // field texts compare as texts
        {"AVG T AMOUNT CAT=None", 0},               // nothing contributes: no division
        {"PCT T AMOUNT CAT=None", 0},
        {"SUM T AMOUNT CAT=@set(G=Legal,Tax)", 20},
        {"SUM T AMOUNT CAT!=@set(G=Legal,Tax)", 0},
        {"SUM T AMOUNT CAT!=@set(G=Legal)", 5.5},
        {"SUM T AMOUNT CAT=@range(R=A,M)", 14.5},
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(Total(c.line), c.total) << c.line;
    ASSERT_EQ(Run("AVG T AMOUNT CAT=Tax"), 0);
    JaxCommandOutput out = Output();
    // Two records match Tax. Despite its name, allRecords is an amount: the sum of 20 over the
    // whole table, whatever the condition.
    EXPECT_DOUBLE_EQ(out.records, 2);
    EXPECT_DOUBLE_EQ(out.allRecords, 20);
    EXPECT_TRUE(Reported("\n\nJAX Average Completed.\n"));
    ASSERT_EQ(Run("SUM T AMOUNT"), 0);
    EXPECT_TRUE(Reported("\n\nJAX Sum Completed.\n"));
    ASSERT_EQ(Run("PCT T AMOUNT CAT=Tax"), 0);
    EXPECT_TRUE(Reported("\n\nJAX Percent Completed.\n"));
    ExpectNothingHeld();
}

TEST_F(Totals, Refusals) {
    jaxtest::WriteBytes("E.DBF", jaxtest::MakeTable(kFields, {}));
    struct Case {
        const char *line;
        int16_t code;
    };
    // The code can depend on the command: the same dangling AND gives 20 under SUM and 25 under
    // AVG.
    const Case cases[] = {
        {"SUM T CAT", 23},                    {"SUM T NONE", 34},
        {"PCT T AMOUNT CAT=Tax XOR CAT=Legal", 10},
        {"SUM T AMOUNT NONE=1", 34},          {"SUM T AMOUNT CAT", 9},
        {"AVG T AMOUNT CAT=@set(G=a,,b)", 130}, {"SUM T AMOUNT CAT=x AND", 20},
        {"AVG T AMOUNT CAT=x AND", 25},       {"PCT T", 24},
        {"SUM NONE AMOUNT", 99},              {"SUM T AMOUNT CAT<...x", 53},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Run(c.line), c.code) << c.line;
        EXPECT_EQ(Output().kind, JAX_OUTPUT_NONE) << c.line;
    }
    // A table without records is no error: the total is 0, and the average is 0 as well.
    EXPECT_DOUBLE_EQ(Total("SUM E AMOUNT"), 0);
    EXPECT_DOUBLE_EQ(Total("AVG E AMOUNT"), 0);
    ExpectNothingHeld();
}

TEST_F(Totals, GroupFileConditionsCountOnlyInTheirGroups) {
    jaxtest::WriteBytes("G.TXT", "set\r\nA=Legal\r\nB=Tax,Other\r\n");
    // The file's groups name all three categories, yet the overall total stays 0, while allRecords
    // still reaches 20.
    EXPECT_DOUBLE_EQ(Total("SUM T AMOUNT CAT=@file(G.TXT)"), 0);
    EXPECT_DOUBLE_EQ(Output().allRecords, 20);
    jaxtest::WriteBytes("BAD.TXT", "neither\r\nA=x\r\n");
    EXPECT_EQ(Run("SUM T AMOUNT CAT=@file(BAD.TXT)"), 135);
    EXPECT_EQ(Run("SUM T AMOUNT CAT=@file(NONE.TXT)"), 88);
    ExpectNothingHeld();
}

TEST_F(Totals, AFailedReadStopsTheTotal) {
    // The first kind makes a read fail, the second makes it come back one byte short.
    for (const veltest::FaultKind &kind : {veltest::FaultKind{plat::fault::Op::Read, 5},
                                           veltest::FaultKind{plat::fault::Op::Read, 5, 1}}) {
        veltest::RunFaultLoop(kind, [&](const veltest::FaultPoint &point) {
            point.Arm();
            int16_t code = Run("SUM T AMOUNT");
            // No fault fired, so the loop has passed the last read; this run must succeed, which
            // also shows that the earlier failures left nothing behind.
            if (!point.Fired()) {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(Output().kind, JAX_OUTPUT_TOTAL);
                return;
            }
            // A short read must end in the same code as a failed one, not pass for the end of the
            // table and hand back a partial sum.
            EXPECT_EQ(code, 44) << point.Describe();
            EXPECT_EQ(Output().kind, JAX_OUTPUT_NONE) << point.Describe();
            ExpectNothingHeld();
        });
    }
}

}  // namespace
