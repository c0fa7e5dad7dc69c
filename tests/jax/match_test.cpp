// The per-record test on raw field bytes agrees with the test on the cut field text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "jax/jaxengine.h"
#include "tablestore/values.h"

namespace {

// Builds random conditions and records and checks that RecordMatches on the raw bytes gives the
// same answer as MatchCondition on the text FieldText cuts from them. The seed is fixed, so a
// failing round comes back on the next run.
TEST(FastMatch, AgreesWithTheFieldTextTestOnEveryShape) {
    // The blank stands twice, so a quarter of the draws are blanks and padded or all-blank fields
    // come up often.
    const char alphabet[] = {' ', ' ', 'a', 'A', 'b', '\0', '\xE9', '.'};
    std::mt19937 rng(7);
    auto pick = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += alphabet[rng() % sizeof alphabet];
        return s;
    };
    int fastOnes = 0;
    for (int round = 0; round < 20000; ++round) {
        // A value holding a NUL is drawn again, while the record bytes below may still contain
        // one.
        std::string value = pick(1 + rng() % 4);
        while (!value.empty() && value.find('\0') != std::string::npos) value = pick(1 + rng() % 4);
        const char *ops[] = {"=", "!=", ".eq.", ".NE."};
        std::string word = "F" + std::string(ops[rng() % 4]) + value + (rng() % 2 ? "..." : "");
        jax::Condition c;
        if (jax::ParseCondition(word, &c) != 0) continue;
        std::string record = " " + pick(6);
        // One filler byte precedes the six field bytes, so the field starts at offset 1.
        c.fieldOffset = 1;
        c.fieldWidth = 6;
        jax::PrepareFastMatch(&c);
        if (c.fast != jax::Condition::Fast::None) ++fastOnes;
        bool slow = jax::MatchCondition(jax::FieldText(record.data(), 1, 6), c);
        EXPECT_EQ(jax::RecordMatches(record.data(), c), slow)
            << "word [" << word << "] record [" << record << "]";
    }
    // Without this floor the test would still pass if PrepareFastMatch chose None for every
    // condition.
    EXPECT_GT(fastOnes, 1000);
}

TEST(CompareTexts, OrdersAsSignedBytesWithPrefixesFirst) {
    EXPECT_LT(jax::CompareTexts("Lea", "Lease", false), 0);
    EXPECT_GT(jax::CompareTexts("Lease", "Lea", false), 0);
    // As a signed byte 0xE9 is -23, below the 0 that stands for the end.
    EXPECT_LT(jax::CompareTexts("Caf\xE9", "Caf", false), 0);  // 0xE9 orders before the end
    EXPECT_LT(jax::CompareTexts("\xE9", "A", false), 0);
    EXPECT_LT(jax::CompareTexts("LEASE", "lease", false), 0);
    EXPECT_EQ(jax::CompareTexts("LEASE", "lease", true), 0);
    EXPECT_EQ(jax::CompareTexts("", "", false), 0);
}

TEST(CompareTexts, AgreesWithTheTableStoresComparison) {
    const char alphabet[] = {'a', 'A', 'b', 'B', ' ', '\xE9', '\x7F', '0'};
    std::mt19937 rng(3);
    for (int round = 0; round < 5000; ++round) {
        std::string a, b;
        for (unsigned i = rng() % 5; i > 0; --i) a += alphabet[rng() % sizeof alphabet];
        for (unsigned i = rng() % 5; i > 0; --i) b += alphabet[rng() % sizeof alphabet];
        bool fold = rng() % 2;
        int mine = jax::CompareTexts(a, b, fold);
        ts::CompareResult theirs = ts::CompareText(a, b, fold);
        EXPECT_EQ(mine == 0, theirs.equal) << a << "|" << b;
        // Together the two flags fix the sign: -1 gives false and true, 0 gives true twice, 1
        // gives false twice.
        EXPECT_EQ(mine <= 0, theirs.lessOrEqual) << a << "|" << b;
    }
}

}  // namespace
