// Conditions of record selection: FIELD op value, with patterns, sets, ranges and group files.
//
//   NAME=Lease        equal (folded case when the value has no capital A to Z)
//   NAME!=x  NAME<x  NAME<=x  NAME>x  NAME>=x  and .EQ. .NE. .LT. .LE. .GT. .GE. in any case
//   NAME=Lea...       begins with     NAME=...ase  ends with     NAME=...eas...  contains
//   NAME=@set(G=a,b,c)   NAME!=@range(G=low,high)   NAME=@file(GROUPS.TXT)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tablestore/work_blocks.h"

namespace jax {

// The longest condition word taken (56 beyond it).
inline constexpr size_t kMaxConditionWord = 256;
inline constexpr size_t kMaxFieldName = 10;
inline constexpr size_t kMaxGroupName = 16;
inline constexpr int kMaxFileGroups = 8;
// Memory taken for each value of a group.
inline constexpr uint32_t kGroupValueBytes = 261;

enum class Operator : uint8_t { Equal = 1, NotEqual, Less, LessEqual, Greater, GreaterEqual };

enum class Pattern : uint8_t { None, BeginsWith, Contains, EndsWith };

enum class ConditionKind : uint8_t { Plain, Set, Range, SetFile, RangeFile };

// One value to compare the field text with. The text is kept in its natural order; the ends-with
// test runs from the end of both texts. It points into the memory of its group or condition.
struct ConditionValue {
    std::string_view text;
    Pattern pattern = Pattern::None;
    bool fold = false;  // the value holds no capital letter: compare without regard to case
};

// A named list of values; a range group has exactly two, the low bound first.
struct ValueGroup {
    std::string name;
    std::vector<ConditionValue> values;
    ts::WorkBlock memory;  // the value texts, 261 bytes a value
};

// A condition slot. The plain value points into the slot itself, so a slot is neither copied
// nor moved: parse into the slot that will be used.
struct Condition {
    Condition() = default;
    Condition(const Condition &) = delete;
    Condition &operator=(const Condition &) = delete;

    std::string fieldName;  // upper case
    Operator op = Operator::Equal;
    ConditionKind kind = ConditionKind::Plain;
    ConditionValue value;            // plain conditions
    char valueText[kMaxConditionWord + 1] = {};
    std::vector<ValueGroup> groups;  // one for a set or range, one to eight from a group file
    std::string groupFile;           // the file named by @file(...)
    // A plain equal or begins-with test that can run on the field's bytes as they stand,
    // without cutting the field text first (see match.h). Set by PrepareFastMatch.
    enum class Fast : uint8_t { None, Equal, Prefix } fast = Fast::None;
    // Filled from the table once the field is found.
    uint16_t fieldWidth = 0;
    uint16_t fieldOffset = 0;  // the deletion mark is offset 0, the first field 1

    bool FromFile() const {
        return kind == ConditionKind::SetFile || kind == ConditionKind::RangeFile;
    }
};

// Parses one condition word (already unquoted) into its field name, operator and values. The
// group file of an @file condition is not read here (see ReadGroupFile). Gives 0 or a code:
// 9, 53, 56, 127, 128, 129, 130, 132, 133, 134, or 48 when the value memory cannot be had.
int16_t ParseCondition(std::string_view word, Condition *condition);

// Parses only the plain form (LOCATE through an index): 9, 53, 56.
int16_t ParsePlainCondition(std::string_view word, Condition *condition);

// Parses "NAME=a,b,..." (the text inside the parentheses of a set or range, or one line of a
// group file) into a group: 129, 130, 133, 134.
int16_t ParseValueGroup(std::string_view text, bool range, ValueGroup *group);

// The joining word: AND gives 1, OR gives 2 (any case), anything else 0.
int JoinCode(std::string_view word);

}  // namespace jax
