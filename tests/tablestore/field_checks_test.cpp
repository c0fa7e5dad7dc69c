/*
 * Checks the rules for field names and for type, width and decimals, where each broken rule has
 * its own code and 0 means accepted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tablestore/tablestore.h"

namespace {

TEST(CheckFieldName, AppliesTheNameRules) {
    struct Case {
        const char *name;
        uint16_t code;
    } cases[] = {
        {"1ABC", 43}, {"_ABC", 49},  {"AB-C", 37},       {"ABCDEFGHIJK", 38},
        {"ABCDEFGHIJ", 0}, {"ABCDEFGHIJ-", 38}, {"A_1", 0}, {"AB C", 37},
    };
    for (const auto &c : cases) {
        ts::ClearErrorCell();
        // The check may rewrite the name in upper case, so it needs a writable copy, not the
        // literal.
        char name[32];
        std::strcpy(name, c.name);
        // ABCDEFGHIJ- breaks two rules and gives 38, so length is checked before characters.
        EXPECT_EQ(ts::CheckFieldName(name), c.code) << c.name;
        EXPECT_EQ(ts::ErrorCell(), c.code) << c.name;
    }
}

TEST(CheckFieldName, StoresLowerCaseNamesInUpperCase) {
    char name[] = "title_2";
    EXPECT_EQ(ts::CheckFieldName(name), 0);
    EXPECT_STREQ(name, "TITLE_2");
}

TEST(CheckFieldDefinition, AppliesTheTypeRules) {
    // Numeric decimals may reach width minus 2, but no more than 9: 5 allows 3, and 19 allows 9,
    // not 10.
    struct Case {
        char type;
        const char *width, *decimals;
        uint16_t code;
    } cases[] = {
        {'C', "255", "0", 40}, {'C', "10", "1", 41}, {'C', "254", "0", 0}, {'C', "0", "0", 40},
        {'D', "6", "0", 40},   {'D', "8", "0", 0},   {'N', "20", "0", 40}, {'N', "2", "1", 41},
        {'N', "5", "3", 0},    {'N', "5", "4", 41},  {'N', "19", "10", 41}, {'N', "19", "9", 0},
        {'N', "5", "-1", 0},   {'L', "1", "0", 39},  {'M', "10", "0", 39},
    };
    for (const auto &c : cases) {
        ts::ClearErrorCell();
        EXPECT_EQ(ts::CheckFieldDefinition(c.type, c.width, c.decimals), c.code)
            << c.type << c.width << "." << c.decimals;
    }
}

}  // namespace
