// A JAX command between two record-interface calls leaves the caller's channel and position as
// they were.
#include <gtest/gtest.h>

#include <string>

#include "jax/jaxengine.h"
#include "tablestore/tablestore.h"
#include "testtable.h"

namespace {

using jaxtest::JaxTest;
using jaxtest::Row;

TEST_F(JaxTest, ACommandKeepsTheRecordInterfacesChannelAndPosition) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({{std::to_string(1000 - i * 7)}});
    jaxtest::WriteBytes("T.DBF", jaxtest::MakeTable({{"KEY", 'C', 6}}, rows));
    ASSERT_EQ(VELDB3JAXGETID(0), 1);
    char line[] = "INDEX T KEY TI";
    ASSERT_EQ(VELDB3JAX(1, 0, 0, line), 0);

    ParmBlock parm{};
    char name[] = "TI.NDX";
    ASSERT_EQ(ts::RecordInterface(2, DBM_OPEN_INDEX, &parm, name), 0);
    uint32_t first = static_cast<uint32_t>(ts::RecordInterface(2, DBM_FIRST, &parm, nullptr));
    uint32_t second = static_cast<uint32_t>(ts::RecordInterface(2, DBM_NEXT, &parm, nullptr));
    uint32_t third = static_cast<uint32_t>(ts::RecordInterface(2, DBM_NEXT, &parm, nullptr));
    ts::RecordInterface(2, DBM_FIRST, &parm, nullptr);
    ts::RecordInterface(2, DBM_NEXT, &parm, nullptr);
    int32_t current = ts::RecordInterface(2, DBM_SAVE_CHANNEL, nullptr, nullptr);

    // Commands that read, build and walk indexes of their own, on another channel.
    for (const char *text : {"COUNT T KEY=993", "INDEX T KEY T2", "SORT T T2.NDX S",
                             "LOCATE T KEY=986 T2.NDX", "LOCATE T KEY=986 TI.NDX"}) {
        std::string copy = text;
        // The index the record interface holds open is refused (in use), the others work.
        int16_t expected = std::string(text).find("TI.NDX") != std::string::npos ? 145 : 0;
        EXPECT_EQ(VELDB3JAX(1, 0, 0, copy.data()), expected) << text;
    }
    EXPECT_EQ(ts::RecordInterface(2, DBM_SAVE_CHANNEL, nullptr, nullptr), current);
    EXPECT_EQ(static_cast<uint32_t>(ts::RecordInterface(2, DBM_NEXT, &parm, nullptr)), third);
    EXPECT_NE(first, second);
    EXPECT_EQ(ts::RecordInterface(2, DBM_CLOSE_INDEX, &parm, nullptr), 0);
    VELDB3JAXRETID(1);
}

}  // namespace
