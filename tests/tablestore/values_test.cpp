/*
 * Checks conversions between text, numbers and dates, the comparisons of text and numbers, and the
 * numeric keys of an index. The first tests go through fixed cases; the later ones draw many
 * values from seeded generators and hold the result against a plain reference, a byte loop for
 * text and decimal text for keys. The key tests must create, open and attach an index file before
 * they compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "index_support.h"
#include "scratch.h"
#include "tablestore/index_internal.h"
#include "tablestore/tablestore.h"

namespace {

// The longest numeric beginning counts: "1e" gives 1 because its exponent has no digits, while
// "1e+2x" gives 100. Text without a number gives 0, and overflow gives infinity.
TEST(TextToNumber, ReadsTheUsualDecimalForms) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"  12.5", 12.5},    {"\t-3", -3},     {"+7", 7},      {"1e3", 1000},   {"2.5E-1", 0.25},
        {"12abc", 12},       {"1e", 1},        {".5", 0.5},    {"", 0},         {"abc", 0},
        {"-", 0},            {"1.5.5", 1.5},   {"1e+2x", 100}, {"1e999", HUGE_VAL},
        {"1e-999", 0},       {"  0012", 12},
    };
    for (const auto &c : cases) EXPECT_EQ(ts::TextToNumber(c.text), c.value) << c.text;
}

// Reading stops at the first character that cannot continue the number, so "--3" has no digits and
// gives 0; values out of range stop at the int32_t limits.
TEST(TextToInteger, TakesBlanksOneSignAndDigits) {
    struct Case {
        const char *text;
        int32_t value;
    } cases[] = {{" 42", 42}, {"-7x", -7}, {"+3", 3}, {"--3", 0}, {"", 0},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"1.9", 1}};
    for (const auto &c : cases) EXPECT_EQ(ts::TextToInteger(c.text), c.value) << c.text;
}

// No zero stands before the point, and zero at 0 decimals is empty text. A value that rounds to
// zero loses its sign, as -0.001 does.
TEST(NumberToText, GivesTheEngineForm) {
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {0.5, 2, ".50"},    {0.05, 2, ".05"},      {-3.14159, 2, "-3.14"}, {12, 0, "12"},
        {1234567.89, 2, "1234567.89"},  {0, 0, ""},  {0, 2, ".00"},   {-0.001, 2, ".00"},
        {99.999, 2, "100.00"}, {-12.5, 1, "-12.5"}, {7, -1, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ts::NumberToText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(DayNumbers, FollowTheJulianCount) {
    EXPECT_EQ(ts::DateToDayNumber("20000101"), 2451545);
    // 1900 had no leap day: 59 days after January 1 (2415021) is March 1, where in 2000 the same
    // step ends on February 29.
    EXPECT_EQ(ts::DateToDayNumber("19000301"), 2415080);
    EXPECT_EQ(ts::DateToDayNumber("        "), 1721029);  // a blank date
    EXPECT_EQ(ts::DateToDayNumber(""), 1721029);
    EXPECT_EQ(ts::DayNumberToDate(2451604), "20000229");
    EXPECT_EQ(ts::DayNumberToDate(2451545), "20000101");
}

// The span holds February of 1900 and 2100, without a leap day, and of 2000, with one.
TEST(DayNumbers, RoundTripEveryDayOfSomeYears) {
    for (double n = ts::DateToDayNumber("18991201"); n < ts::DateToDayNumber("21010201"); n += 1) {
        std::string text = ts::DayNumberToDate(n);
        ASSERT_EQ(ts::DateToDayNumber(text), n) << text;
    }
}

// A NaN or 1e300 fits no integer type, and C++ leaves such a conversion undefined; the test asks
// for some text, not for a particular one.
TEST(DayNumbers, NonsenseNumbersStillGiveText) {
    for (double n : {-1e300, 1e300, double(NAN), 0.0, -5.0})
        EXPECT_FALSE(ts::DayNumberToDate(n).empty());
}

// As a signed byte 0xE9 is -23, below "A" at 65. A pair with both flags false is greater.
TEST(CompareText, OrdersBytesAsSignedValues) {
    struct Case {
        const char *a, *b;
        bool fold, lessOrEqual, equal;
    } cases[] = {
        {"abc", "ABC", true, true, true},     // folded: equal
        {"ABC", "abc", false, true, false},   // capitals first
        {"abc", "ABC", false, false, false},
        {"\xE9", "A", false, true, false},    // a high byte orders first
        {"A", "\xE9", false, false, false},
        {"AB", "ABC", false, true, false},    // a proper prefix orders first
        {"ABC", "AB", false, false, false},
        {"", "", false, true, true},
    };
    for (const auto &c : cases) {
        auto r = ts::CompareText(c.a, c.b, c.fold);
        EXPECT_EQ(r.lessOrEqual, c.lessOrEqual) << c.a << " " << c.b;
        EXPECT_EQ(r.equal, c.equal) << c.a << " " << c.b;
    }
}

TEST(CompareNumbers, ComparesValuesNotText) {
    EXPECT_TRUE(ts::CompareNumbers("  10", "9.5", false).greater());
    EXPECT_TRUE(ts::CompareNumbers("1.0", "1", false).equal);
    EXPECT_TRUE(ts::CompareNumbers("19991231", "20000101", true).less());
    EXPECT_TRUE(ts::CompareNumbers("20000101", "20000101", true).equal);
}

TEST(StringHelpers, ChangeOnlyLetters) {
    char text[] = "abZ_9\xE9";
    ts::UpperInPlace(text);
    EXPECT_STREQ(text, "ABZ_9\xE9");
    ts::LowerInPlace(text);
    EXPECT_STREQ(text, "abz_9\xE9");
}

}  // namespace

namespace {
// Long texts compare a group of bytes at a time; the answer is that of the byte loop for texts
// with common beginnings of every length, zero bytes, high bytes, and one text a prefix.
TEST(CompareText, LongTextsCompareAsByteByByte) {
    auto byBytes = [](std::string_view a, std::string_view b) {
        for (size_t i = 0;; ++i) {
            char ca = i < a.size() ? a[i] : '\0';
            char cb = i < b.size() ? b[i] : '\0';
            // A zero byte ends the text, so whatever follows it is ignored; past both ends the two
            // bytes read as zero, which ends the loop.
            if (ca == '\0' && cb == '\0') return ts::CompareResult{true, true};
            // Must come before the signed comparison, where a high byte such as 0xE9 (-23) in b
            // would order before the end of a.
            if (ca == '\0') return ts::CompareResult{true, false};
            if (int8_t(cb) < int8_t(ca)) return ts::CompareResult{false, false};
            if (int8_t(ca) < int8_t(cb)) return ts::CompareResult{true, false};
        }
    };
    const char alphabet[] = {'a', 'b', ' ', '\0', char(0x80), char(0xE9), 'Z'};
    std::mt19937 rng(5);
    for (int i = 0; i < 50000; ++i) {
        std::string a(rng() % 40, 'x');
        for (char &c : a) c = alphabet[rng() % 3 == 0 ? rng() % sizeof alphabet : 0];
        // The + 1 lets b keep all of a and avoids a remainder by zero when a is empty; a tail of 0
        // then leaves b a prefix of a or its equal.
        std::string b = a.substr(0, rng() % (a.size() + 1));
        size_t tail = rng() % 12;
        for (size_t j = 0; j < tail; ++j) b += alphabet[rng() % sizeof alphabet];
        auto fast = ts::CompareText(a, b, false);
        auto slow = byBytes(a, b);
        ASSERT_EQ(fast.lessOrEqual, slow.lessOrEqual) << i;
        ASSERT_EQ(fast.equal, slow.equal) << i;
    }
}

// A stored numeric key orders against a value as its text at the index's decimals does, also
// for values a few units of the last decimal away.
TEST(NumericKeys, OrderAsTheirTextAgainstNearbyValues) {
    tstest::ScratchDir dir;
    ASSERT_TRUE(ts::CreateIndexFile("N.NDX", "N", 8, 1));
    plat::FileGuard f(ts::OpenEngineFile("N.NDX", ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index));
    ts::OpenIndex index;
    ASSERT_TRUE(index.Attach(f.get(), "N.NDX"));
    std::mt19937_64 rng(3);
    for (int decimals : {0, 1, 2, 4, 9}) {
        index.settings().decimals = int16_t(decimals);
        double unit = std::pow(10.0, -decimals);
        for (int i = 0; i < 20000; ++i) {
            // Odd rounds give a whole number of units, even rounds 0.37 of that: 150 at 2 decimals
            // makes 1.5 or 0.555, which the text must round.
            double v = double(int64_t(rng() % 2000000) - 1000000) * unit * (i % 2 ? 1 : 0.37);
            // Up to 3 units either side of v in tenths of a unit, so at 2 decimals from v - 0.03
            // to v + 0.03, v itself included.
            double near = v + unit * (double(int64_t(rng() % 61) - 30) / 10.0);
            uint8_t stored[8];
            plat::StoreF64(stored, v);
            // 12 decimals still show a tenth of a unit at 9 decimals, where it is 1e-10.
            std::string valueText = ts::NumberToText(near, 12);
            ts::detail::Probe probe = ts::detail::MakeProbe(index, valueText);
            auto r = ts::detail::CompareStored(index, stored, probe);
            // The key counts as rounded: 1.234 at 2 decimals is "1.23", equal to a value of 1.23.
            auto byText = ts::CompareNumbers(ts::NumberToText(v, decimals), valueText, false);
            ASSERT_EQ(r.lessOrEqual, byText.lessOrEqual) << v << " " << valueText << " at " << decimals;
            ASSERT_EQ(r.equal, byText.equal) << v << " " << valueText << " at " << decimals;
        }
    }
}

// Numeric keys compare as their text read back; the index takes a shorter road to the same
// number. Many values, near halves included, must agree with the text.
TEST(NumericKeys, CompareAsTheirTextReadsBack) {
    tstest::ScratchDir dir;
    ASSERT_TRUE(ts::CreateIndexFile("N.NDX", "N", 8, 1));
    plat::FileGuard f(ts::OpenEngineFile("N.NDX", ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index));
    ts::OpenIndex index;
    ASSERT_TRUE(index.Attach(f.get(), "N.NDX"));
    std::mt19937_64 rng(1);
    for (int decimals : {0, 1, 2, 3, 5, 9, 12}) {
        index.settings().decimals = int16_t(decimals);
        for (int i = 0; i < 20000; ++i) {
            double v;
            switch (i % 4) {
            case 0: v = double(int64_t(rng() % 2000000) - 1000000) / 8; break;          // exact halves
            case 1: v = double(int64_t(rng() % 20000000) - 10000000) / 1000 + 0.0005; break;
            case 2: v = std::ldexp(double(rng() % 1000000), int(rng() % 60) - 30); break;
            default: v = double(rng()) / 1e6; break;
            }
            uint8_t stored[8];
            plat::StoreF64(stored, v);
            double byText = ts::TextToNumber(ts::NumberToText(v, decimals));
            std::string probeText = ts::NumberToText(byText, 12);
            ts::detail::Probe probe = ts::detail::MakeProbe(index, probeText);
            // Set directly, so that equality does not hang on whether the 12-decimal text reads
            // back to the very same double.
            probe.number = byText;
            auto r = ts::detail::CompareStored(index, stored, probe);
            ASSERT_TRUE(r.equal) << v << " at " << decimals;
        }
    }
}
}  // namespace
