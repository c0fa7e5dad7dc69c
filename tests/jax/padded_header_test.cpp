// A table whose header length leaves bytes after the descriptors' 0x0D (writers that reserve room
// there pad it with zeros): its fields are those before the 0x0D, its records start at the header
// length, and the tables and copies the commands make of it keep both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::ReadBytes;
using jaxtest::Row;
using jaxtest::WriteBytes;

constexpr size_t kPadding = 64;
const std::vector<Field> kFields = {{"NAME", 'C', 6}, {"QTY", 'N', 4}, {"WHEN", 'D', 8}};
const std::vector<Row> kRows = {{{"pear", "3", "20200101"}},
                                {{"fig", "12", "19991231"}},
                                {{"kiwi", "1", "20010101"}, true},
                                {{"apple", "7", "20000229"}}};

// The table with 64 zero bytes after the 0x0D and the header length raised to match.
std::string PaddedTable() {
    tablebytes::TableOptions options = jaxtest::TableOptions();
    options.headerLength = uint16_t(tablebytes::HeaderLength(kFields.size()) + kPadding);
    std::string t = tablebytes::Header(kFields, uint32_t(kRows.size()), options) + std::string(kPadding, '\0');
    for (const Row &r : kRows) tablebytes::AppendRecord(t, kFields, r);
    return t;
}

class PaddedHeader : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        WriteBytes("P.DBF", PaddedTable());
    }
    // FIELD LIST of a table: the names and offsets it hands back.
    std::vector<std::pair<std::string, int>> Listed(const std::string &table) {
        EXPECT_EQ(Run("FIELD LIST " + table), 0) << table;
        JaxCommandOutput out = Output();
        std::vector<std::pair<std::string, int>> fields;
        for (int i = 0; i < out.fieldCount; ++i) fields.emplace_back(out.fields[i].name, out.fields[i].offset);
        return fields;
    }
    static std::vector<std::string> Names(const std::string &t) {
        std::vector<std::string> names;
        for (uint32_t r = 1; r <= jaxtest::RecordCount(t); ++r) names.push_back(jaxtest::RecordOf(t, r).substr(0, 7));
        return names;
    }
    const std::vector<std::pair<std::string, int>> kListed = {{"NAME", 1}, {"QTY", 7}, {"WHEN", 11}};
};

TEST_F(PaddedHeader, ItsFieldsEndAtTheTerminator) {
    EXPECT_EQ(Listed("P"), kListed);
    // Conditions on each field count what they count on the same table without the padding.
    WriteBytes("U.DBF", jaxtest::MakeTable(kFields, kRows));
    auto count = [](const std::string &line) {
        JaxResultBlock block{};
        block.commandText = line.c_str();
        block.matchCount = -1;
        EXPECT_EQ(VELDB3JAX(1, 0, 1, &block), 0) << line;
        return int32_t(block.matchCount);
    };
    for (const char *condition : {"NAME=p...", "QTY=12", "WHEN>=20000101", "WHEN<20000101"}) {
        int32_t padded = count(std::string("COUNT P ") + condition);
        EXPECT_GT(padded, 0) << condition;
        EXPECT_EQ(padded, count(std::string("COUNT U ") + condition)) << condition;
    }
    ExpectNothingHeld();
}

// The copies keep the source's header length, and their records start there.
TEST_F(PaddedHeader, ItsCopiesKeepItsLayout) {
    struct Case {
        const char *line, *target;
        std::vector<std::string> names;  // mark and NAME of each record
    } cases[] = {
        {"SORT P WHEN S", "S.DBF", {" fig   ", " apple ", "*kiwi  ", " pear  "}},
        {"PACK P K", "K.DBF", {" pear  ", " fig   ", " apple "}},
        {"SCOPY P C", "C.DBF", {}},
    };
    const std::string source = PaddedTable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(c.line), 0);
        std::string t = ReadBytes(c.target);
        EXPECT_EQ(jaxtest::HeaderLength(t), jaxtest::HeaderLength(source));
        EXPECT_EQ(t.size(), jaxtest::HeaderLength(t) + c.names.size() * jaxtest::RecordLength(t));
        EXPECT_EQ(Names(t), c.names);
        EXPECT_EQ(Listed(c.target), kListed);
        EXPECT_EQ(ReadBytes("P.DBF"), source);
    }
    ExpectNothingHeld();
}

// A field added to it goes where the fields end, and the table keeps no trace of the padding.
TEST_F(PaddedHeader, AFieldAddedComesAfterItsFields) {
    WriteBytes("E.DBF", [] {
        tablebytes::TableOptions options = jaxtest::TableOptions();
        options.headerLength = uint16_t(tablebytes::HeaderLength(kFields.size()) + kPadding);
        return tablebytes::Header(kFields, 0, options) + std::string(kPadding, '\0');
    }());
    ASSERT_EQ(Run("FIELD ADD E MORE C 3"), 0);
    std::vector<std::pair<std::string, int>> expected = kListed;
    expected.emplace_back("MORE", 19);
    EXPECT_EQ(Listed("E"), expected);
    EXPECT_EQ(jaxtest::HeaderLength(ReadBytes("E.DBF")), tablebytes::HeaderLength(4));
}

}  // namespace
