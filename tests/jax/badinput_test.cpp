// Tables whose header lies, and words longer than any buffer: each command gives its code,
// leaves no file open and changes nothing on disk.
#include <gtest/gtest.h>

#include <string>

#include "jax/jaxengine.h"
#include "platform/msgbox.h"
#include "testtable.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

// Runs JAX command lines against tables with a damaged header and against oversized words, and
// checks that each is answered with its code while the table keeps its bytes. SetUp builds a sound
// table, Damaged builds the same rows with one header option changed, and ExpectRefused runs a
// fixed set of lines against that result. The tests for a key of width zero and for long words
// have loops or calls of their own, since they need message box answers or a different code per
// line.
class BadInput : public jaxtest::JaxTest {
protected:
    void SetUp() override {
        JaxTest::SetUp();
        // Eight rows, Name0 to Name7, of which the third carries the deletion mark.
        for (int i = 0; i < 8; ++i) rows_.push_back({{"Name" + std::to_string(i), "x"}, i == 2});
        good_ = jaxtest::MakeTable(kFields, rows_);
    }
    // The good table with its header as `damage` states it.
    std::string Damaged(void (*damage)(tablebytes::TableOptions &)) const {
        return jaxtest::MakeDamagedTable(kFields, rows_, damage);
    }
    // The third argument 0 says that the last one is the bare command text; with 1 it would be a
    // JaxResultBlock.
    int16_t Run(const std::string &line) {
        return VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    }
    // Every line against the damaged table: its code, the table as it was, no output left.
    void ExpectRefused(const std::string &bytes, int16_t code) {
        for (const char *line : {"COUNT T NAME=zz", "LOCATE T NAME=zz", "DELETE T TAG=zz",
                                 "PACK T", "PACK T U", "INDEX T NAME TI", "SORT T NAME S"}) {
            // The file is written again before every line, so a line that did change it cannot
            // spoil the check of the next.
            jaxtest::WriteBytes("T.DBF", bytes);
            EXPECT_EQ(Run(line), code) << line;
            EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), bytes) << line;
            // These are the outputs the lines ask for, and the JAXTEMP work files.
            for (const char *name : {"U.DBF", "S.DBF", "TI.NDX", "JAXTEMP.DBF", "JAXTEMP.NDX"})
                EXPECT_FALSE(jaxtest::Exists(name)) << line << " left " << name;
            ExpectNothingHeld();
        }
    }
    const std::vector<Field> kFields = {{"NAME", 'C', 10}, {"TAG", 'C', 4}};
    std::vector<Row> rows_;
    std::string good_;
};

TEST_F(BadInput, AHeaderThatCountsMoreRecordsThanTheFileHolds) {
    const std::string bytes = Damaged([](tablebytes::TableOptions &o) { o.recordCount = 1000; });
    ExpectRefused(bytes, 44);
    jaxtest::WriteBytes("T.DBF", bytes);
    // Record 500 lies within the 1000 the header claims but far beyond the eight in the file, so a
    // check against the header alone would let it through.
    EXPECT_EQ(Run("DELETE T 500"), 44);
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), bytes);
}

TEST_F(BadInput, AHeaderWhoseRecordLengthIsTooShortForItsFields) {
    // The fields take 10 + 4 bytes and the deletion mark one more, so a record needs 15.
    ExpectRefused(Damaged([](tablebytes::TableOptions &o) { o.recordLength = 4; }), 44);
}

TEST_F(BadInput, AHeaderWithAWrongVersionOrNoFields) {
    // Each fault has a code of its own here. A header of 33 bytes has no room for a field
    // descriptor: it is the length CREATE gives a table without fields.
    ExpectRefused(Damaged([](tablebytes::TableOptions &o) { o.version = 0x8B; }), 5);
    ExpectRefused(Damaged([](tablebytes::TableOptions &o) { o.headerLength = 33; }), 11);
    ExpectRefused(Damaged([](tablebytes::TableOptions &o) { o.recordLength = 4001; }), 102);
}

TEST_F(BadInput, AKeyFieldOfWidthZero) {
    // A damaged descriptor: INDEX and SORT asked no question, so there is no No to report (54);
    // the table is damaged (44), whatever the field's type and with --yes or without.
    for (char type : {'C', 'N', 'D'}) {
        SCOPED_TRACE(type);
        std::string bytes = jaxtest::MakeTable({{"NAME", type, 0}, {"TAG", 'C', 4}},
                                               {{{"", "ab"}}, {{"", "cd"}}});
        for (bool yes : {false, true}) {
            plat::SetMessageBoxHandler([yes](const plat::ShownMessageBox &) {
                return int16_t(yes ? plat::kIdYes : plat::kIdNo);
            });
            // Emptied for each answer, so that the check after the lines speaks for this pass
            // alone.
            plat::ClearMessageBoxLog();
            for (const char *line : {"INDEX T NAME TI", "SORT T NAME S"}) {
                jaxtest::WriteBytes("T.DBF", bytes);
                EXPECT_EQ(Run(line), 44) << line;
                EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), bytes) << line;
                for (const char *name : {"S.DBF", "TI.NDX", "JAXTEMP.NDX"})
                    EXPECT_FALSE(jaxtest::Exists(name)) << line << " left " << name;
                ExpectNothingHeld();
            }
            EXPECT_TRUE(plat::MessageBoxLog().empty());
        }
        // The handler is shared by the whole process and would otherwise answer the boxes of later
        // tests.
        plat::SetMessageBoxHandler(nullptr);
    }
}

TEST_F(BadInput, ATruncatedHeader) {
    // Twenty bytes are fewer than the 33 that even a table without fields has.
    ExpectRefused(Damaged([](tablebytes::TableOptions &o) { o.cutTo = 20; }), 44);
}

TEST_F(BadInput, WordsLongerThanAnyBuffer) {
    jaxtest::WriteBytes("T.DBF", good_);
    // The code depends on the part the long name plays: 151 for the table, 153 for the target of
    // PACK and 155 for an index.
    std::string longName(300, 'A');
    EXPECT_EQ(Run("COUNT " + longName + " NAME=x"), 151);
    EXPECT_EQ(Run("PACK T " + longName), 153);
    EXPECT_EQ(Run("INDEX T NAME " + longName), 155);
    EXPECT_EQ(Run("LOCATE T NAME=x " + longName + ".NDX"), 155);
    EXPECT_EQ(Run("COUNT T NAME=" + std::string(5000, 'x')), 56);
    // Forty digits are no error in this place, while as the record number of DELETE they give 106.
    EXPECT_EQ(Run("LOCATE T NAME=x 1234567890123456789012345678901234567890 1 1"), 0);
    EXPECT_EQ(Run("DELETE T " + std::string(40, '9')), 106);
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), good_);
    ExpectNothingHeld();
}

}  // namespace
