// Splitting lines into words, default extensions and numeric words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jax/jaxengine.h"

namespace {

// The words are compared only when code is 0, so refused lines leave them empty.
struct SplitCase {
    const char *line;
    int16_t code;
    std::vector<std::string> words;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SplitCase;
// failures then show the line itself.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.line; }

class Splitting : public ::testing::TestWithParam<SplitCase> {};

// Words are numbered from 1, and asking for the one after the last gives an empty string, not
// null.
TEST_P(Splitting, GivesTheWords) {
    jax::CommandWords words;
    const SplitCase &c = GetParam();
    ASSERT_EQ(words.Split(c.line), c.code) << c.line;
    if (c.code != 0) return;
    ASSERT_EQ(words.count(), static_cast<int>(c.words.size()));
    for (size_t i = 0; i < c.words.size(); ++i)
        EXPECT_EQ(words.word(static_cast<int>(i + 1)), c.words[i]);
    EXPECT_STREQ(words.word(static_cast<int>(c.words.size()) + 1), "");
}

// Quotes are dropped and join what touches them, so 'a''b' is ab and a doubled quote is no escape.
// Only blanks separate words, a tab does not. An empty quoted word is refused with 52, an unclosed
// quote with 50, even after a closed one.
INSTANTIATE_TEST_SUITE_P(
    Lines, Splitting,
    ::testing::Values(
        SplitCase{"", 1, {}}, SplitCase{"   ", 1, {}},
        SplitCase{"  COUNT   T  ", 0, {"COUNT", "T"}},
        SplitCase{"LOCATE T TITLE='Two words'", 0, {"LOCATE", "T", "TITLE=Two words"}},
        SplitCase{"X 'a''b'", 0, {"X", "ab"}}, SplitCase{"X a'b c'd", 0, {"X", "ab cd"}},
        SplitCase{"X\tY", 0, {"X\tY"}}, SplitCase{"X ''", 52, {}},
        SplitCase{"X 'abc", 50, {}}, SplitCase{"X 'abc' '", 50, {}}));

// The count goes on to 40 while words past the eleventh read as empty, so count() is no bound for
// the words that can be read. Numbering starts at word0, which makes the eleventh word10.
TEST(Splitting, KeepsElevenWordsAndCountsAll) {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "word" + std::to_string(i) + " ";
    jax::CommandWords words;
    ASSERT_EQ(words.Split(line.c_str()), 0);
    EXPECT_EQ(words.count(), 40);
    EXPECT_STREQ(words.word(11), "word10");
    EXPECT_STREQ(words.word(12), "");
}

TEST(Splitting, EveryWordHasRoomForAnExtension) {
    jax::CommandWords words;
    ASSERT_EQ(words.Split("A B"), 0);
    char *a = words.word(1);
    // The name functions extend a word in place. For "A", .DBF fills a[1] to a[4] and its
    // terminator a[5], which must not run into the "B" that follows.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(a[i], '\0');
}

// The result is null where a refusal is expected, as it is then not compared.
struct NameCase {
    const char *word;
    int kind;  // 0 table, 1 index, 2 NLX
    int16_t code;
    const char *result;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.word; }

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, GetTheirDefaultExtension) {
    const NameCase &c = GetParam();
    // The functions write into the text they are given, so the literal is copied into a buffer
    // with room for the extension.
    char buffer[64] = {};
    std::strcpy(buffer, c.word);
    int16_t code = c.kind == 0   ? jax::DefaultTableName(buffer)
                   : c.kind == 1 ? jax::DefaultIndexName(buffer)
                                 : jax::DefaultExtension(buffer, "NLX", 118);
    EXPECT_EQ(code, c.code) << c.word;
    if (code == 0) {
        EXPECT_STREQ(buffer, c.result);
    }
}

// Tables accept extensions beginning with DB, such as .DB and .DB3, but indexes only .NDX. A
// trailing dot counts as an extension and is refused. Only dots after the last slash or backslash
// matter: forms.v2/kelp2 still gets .DBF, and A.DBF\T.TXT is refused for its .TXT.
INSTANTIATE_TEST_SUITE_P(
    Words, Names,
    ::testing::Values(NameCase{"kelp2", 0, 0, "KELP2.DBF"}, NameCase{"A.DB3", 0, 0, "A.DB3"},
                      NameCase{"a.db", 0, 0, "A.DB"}, NameCase{"A.D", 0, 17, nullptr},
                      NameCase{"A.TXT", 0, 17, nullptr}, NameCase{"A.", 0, 17, nullptr},
                      NameCase{"i", 1, 0, "I.NDX"}, NameCase{"I.IDX", 1, 18, nullptr},
                      NameCase{"I.ND", 1, 18, nullptr}, NameCase{"l", 2, 0, "L.NLX"},
                      NameCase{"l.nlx", 2, 0, "L.NLX"}, NameCase{"l.txt", 2, 118, nullptr},
                      NameCase{"/srv/forms.v2/kelp2", 0, 0, "/SRV/FORMS.V2/KELP2.DBF"},
                      NameCase{"C:\\A.B\\T.NDX", 1, 0, "C:\\A.B\\T.NDX"},
                      NameCase{"C:\\A.DBF\\T.TXT", 0, 17, nullptr}));

// Reading skips leading blanks and stops at the first character that is no digit, so "42x" is 42
// and "abc" is 0. Values out of range stick at the limit instead of wrapping: ReadInt turns 99999
// into 32767.
TEST(Numbers, ReadAsDecimalWithTheirSignAndSaturate) {
    EXPECT_EQ(jax::ReadLong("  42x"), 42);
    EXPECT_EQ(jax::ReadLong("-7"), -7);
    EXPECT_EQ(jax::ReadLong("+9"), 9);
    EXPECT_EQ(jax::ReadLong("abc"), 0);
    EXPECT_EQ(jax::ReadLong("999999"), 999999);
    EXPECT_EQ(jax::ReadLong("1234567890123456789012345678901234567890"), INT32_MAX);
    EXPECT_EQ(jax::ReadLong("-1234567890123456789012345678901234567890"), INT32_MIN);
    EXPECT_EQ(jax::ReadInt("-1"), -1);
    EXPECT_EQ(jax::ReadInt("500"), 500);
    EXPECT_EQ(jax::ReadInt("99999"), INT16_MAX);
}

// The second word decides the row only after FIELD; elsewhere it may be anything. Each lookup
// expects a different row from the one before, so a value left over in row cannot pass. Matching
// is case-sensitive, and FIELD without a subcommand finds nothing.
TEST(CommandTable, FindsRowsInOrderAndFieldSubcommands) {
    jax::CommandRow row;
    ASSERT_TRUE(jax::FindCommand("DELETE", "T", &row));
    EXPECT_EQ(row, jax::CommandRow::Delete);
    ASSERT_TRUE(jax::FindCommand("FIELD", "DELETE", &row));
    EXPECT_EQ(row, jax::CommandRow::FieldDelete);
    ASSERT_TRUE(jax::FindCommand("LIST", "X", &row));
    EXPECT_EQ(row, jax::CommandRow::FieldList);
    ASSERT_TRUE(jax::FindCommand("COPY", "X", &row));
    EXPECT_EQ(row, jax::CommandRow::Copy);
    EXPECT_FALSE(jax::FindCommand("FIELD", "", &row));
    EXPECT_FALSE(jax::FindCommand("field", "LIST", &row));
}

}  // namespace
