// The exports of VELDB3.SYS never let an exception out: when the C++ library runs out of memory
// inside a command or a message, the caller gets the code for missing memory (48) and the
// engine holds nothing afterwards. This program replaces operator new (support/throwing_new.h)
// to make the n-th allocation throw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "support/throwing_new.h"
#include "tablestore/db3msgproc.h"
#include "testtable.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

class NoThrow : public jaxtest::JaxTest {
protected:
    // Names of 30 characters: longer than the library keeps inside a string without allocating.
    void SetUp() override {
        JaxTest::SetUp();
        std::vector<Row> rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back({{"Name" + std::to_string((i * 7) % 40), std::to_string(i * 3) + ".25"}, i % 9 == 0});
        table_ = jaxtest::MakeTable({{"NAME", 'C', 30}, {"AMT", 'N', 7, 2}}, rows);
        jaxtest::WriteBytes("T.DBF", table_);
        jaxtest::WriteBytes("U.DBF", jaxtest::MakeTable({{"NAME", 'C', 30}, {"AMT", 'N', 7, 2}}, {}));
        ASSERT_EQ(Run("INDEX T NAME TN"), 0);
    }
    static int16_t Run(const std::string &line) {
        return VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    }
    std::string table_;
};

TEST_F(NoThrow, CommandsGive48AndHoldNothingWhenTheLibraryHasNoMemory) {
    const std::string u = jaxtest::ReadBytes("U.DBF");
    struct Case {
        const char *line;
        const char *output;  // a file the command writes, absent after a failure
    } cases[] = {
        {"COUNT T NAME=Name1...", nullptr},
        {"LOCATE T NAME=Name3 TN.NDX", nullptr},
        {"INDEX T AMT TA", "TA.NDX"},
        {"SORT T NAME S", "S.DBF"},
        {"SORT T TN.NDX S", "S.DBF"},
        {"EXPORT T O ACDL", "O.ACD"},
        {"SCOPY T X.NLX", "X.NLX"},
        {"FIELD LIST T", nullptr},
        {"SUM T AMT NAME=Name2...", nullptr},
        {"COPY T U", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;  // made before the failures are armed
        int16_t code = -1;
        int threwAt = 0;
        int points = veltest::RunNewFailureLoop(
            [&] {
                if (c.output) plat::DeleteFile(c.output);
                jaxtest::WriteBytes("U.DBF", u);
            },
            [&] { code = VELDB3JAX(1, 0, 0, line.data()); },
            [&](int n) {
                if (veltest::NewThrew()) {
                    threwAt = n;
                    EXPECT_EQ(code, 48) << "allocation " << n;
                    if (c.output) {
                        EXPECT_FALSE(jaxtest::Exists(c.output)) << "allocation " << n;
                    }
                } else {
                    EXPECT_EQ(code, 0);
                }
                EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_) << "allocation " << n;
                ExpectNothingHeld();
            });
        EXPECT_EQ(threwAt, points);  // every failure point up to the clean run was met
    }
}

// Each message fails as the record interface reports missing memory: 48 for the messages that
// return a code, status 65 to 69 with a result of 0 for the steps through the index, 0 for
// DBM_INIT, and the channel's index stays usable.
TEST_F(NoThrow, RecordInterfaceMessagesReportMissingMemory) {
    ASSERT_EQ(DB3MSGPROC(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))), 1);
    auto block = [](const char *key, uint32_t recno) {
        ParmBlock pb;
        std::memset(&pb, 0, sizeof pb);
        std::strncpy(pb.key, key, sizeof pb.key - 1);
        pb.recno = recno;
        pb.duplicates = 1;
        pb.afterEqual = 1;
        return pb;
    };
    struct Case {
        int16_t message;
        const char *key;
        uint32_t recno;
        int32_t failed;      // the result when an allocation failed
        int16_t status;      // the navigation status then (0: not a step)
    } cases[] = {
        {DBM_INSERT_KEY, "Name99", 41, 48, 0},
        {DBM_SEEK_KEY, "Name3", 0, 48, 0},
        {DBM_DELETE_KEY, "Name5", 36, 48, 0},
        {DBM_FIND_RECNO, "", 17, 48, 0},
        {DBM_FIRST, "", 0, 0, 65},
        {DBM_NEXT, "", 0, 0, 67},
        {DBM_LAST, "", 0, 0, 68},
    };
    const int files = plat::OpenFileCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        int32_t result = 0;
        ParmBlock pb{};
        int points = veltest::RunNewFailureLoop(
            [&] {
                DB3MSGPROC(1, DBM_CLOSE_INDEX, nullptr, nullptr);
                ASSERT_EQ(Run("REINDEX T TN"), 0);
                ASSERT_EQ(DB3MSGPROC(1, DBM_OPEN_INDEX, nullptr, const_cast<char *>("TN.NDX")), 0);
                pb = block(c.key, c.recno);
            },
            [&] { result = DB3MSGPROC(1, c.message, &pb, nullptr); },
            [&](int n) {
                if (veltest::NewThrew()) {
                    EXPECT_EQ(result, c.failed) << "allocation " << n;
                    if (c.status != 0) {
                        EXPECT_EQ(pb.status, c.status) << "allocation " << n;
                        EXPECT_EQ(DB3MSGPROC(1, DBM_STATUS, nullptr, nullptr), c.status);
                    }
                } else if (c.status != 0) {
                    EXPECT_GT(result, 0);  // a record number
                } else {
                    EXPECT_EQ(result, 0);
                }
                EXPECT_EQ(plat::OpenFileCount(), files + 1) << "allocation " << n;
                // The index is still open and can be walked.
                ParmBlock first = block("", 0);
                EXPECT_GT(DB3MSGPROC(1, DBM_FIRST, &first, nullptr), 0) << "allocation " << n;
            });
        EXPECT_GT(points, 0) << "the message allocated nothing";
    }
    EXPECT_EQ(DB3MSGPROC(1, DBM_CLOSE_INDEX, nullptr, nullptr), 0);
    EXPECT_EQ(DB3MSGPROC(1, DBM_INIT, nullptr, nullptr), 1);
    ExpectNothingHeld();
}

// The commands that change a table in place or put a rewritten file in its place: when the
// library runs out of memory part way, the caller gets 48 and the table (and the index UPDATE
// keeps in step) is byte for byte as it was.
TEST_F(NoThrow, ChangingCommandsGive48AndLeaveTheTableAsItWas) {
    jaxtest::WriteBytes("W.DBF", table_);
    ASSERT_EQ(Run("INDEX W NAME WN"), 0);
    ASSERT_EQ(Run("EXPORT T IN ACDL"), 0);
    const std::string index = jaxtest::ReadBytes("WN.NDX");
    struct Case {
        const char *line;
        bool changesIndex;  // a successful run changes the index (else the table)
    } cases[] = {
        {"DELETE W 3", false},
        {"UNDELETE W NAME=Name0", false},
        {"CLONE W 4", false},
        {"UPDATE W 2 NAME=Changed WN", true},
        {"UPDATE W 2 NAME=Changed WN X", true},
        {"PACK W", false},
        {"IMPORT IN.ACD W ACDL", false},
        {"FIELD RENAME W AMT TOTAL", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;  // made before the failures are armed
        int16_t code = -1;
        int points = veltest::RunNewFailureLoop(
            [&] {
                jaxtest::WriteBytes("W.DBF", table_);
                jaxtest::WriteBytes("WN.NDX", index);
            },
            [&] { code = VELDB3JAX(1, 0, 0, line.data()); },
            [&](int n) {
                if (veltest::NewThrew()) {
                    EXPECT_EQ(code, 48) << "allocation " << n;
                    EXPECT_EQ(jaxtest::ReadBytes("W.DBF"), table_) << "allocation " << n;
                    EXPECT_EQ(jaxtest::ReadBytes("WN.NDX"), index) << "allocation " << n;
                } else {
                    EXPECT_EQ(code, 0);
                    EXPECT_NE(jaxtest::ReadBytes(c.changesIndex ? "WN.NDX" : "W.DBF"),
                              c.changesIndex ? index : table_);
                }
                ExpectNothingHeld();
            });
        EXPECT_GT(points, 1) << "the command allocated nothing";
    }
}

}  // namespace
