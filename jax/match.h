// Matching a record's field text against a parsed condition.
//
// Texts compare byte by byte as signed 8-bit codes (bytes 0x80 to 0xFF order before 0x00 to
// 0x7F), a proper prefix orders first, and with folding A to Z count as a to z: the order of the
// table store's text comparison, written out here because it runs once per record and field.
#pragma once
#include <string_view>

#include "jax/condition.h"

namespace jax {

// The longest field text compared.
inline constexpr size_t kMaxFieldText = 254;

// The text of a field as the comparisons see it: leading and trailing blanks dropped, at most
// 254 characters.
std::string_view FieldText(const char *record, uint16_t offset, uint16_t width);

// <0, 0, >0 as a orders before, with or after b.
int CompareTexts(std::string_view a, std::string_view b, bool fold);

// One value against a field text under an operator (patterns: Equal and NotEqual only, except
// begins-with which takes every operator).
bool MatchValue(std::string_view field, const ConditionValue &value, Operator op);

// Whether the field text satisfies a plain, set or range condition.
bool MatchCondition(std::string_view field, const Condition &condition);
// Decides whether the condition can be tested on the record's bytes directly: a plain value
// with no pattern or a begins-with pattern, under = or !=, whose value is not empty, neither
// begins nor ends with a blank and holds no zero byte. For such a value "the field text equals
// (begins with) the value" is the same as "after the leading blanks the field's bytes begin
// with the value and (for equal) only blanks follow", so no copy or trim of the field is needed.
void PrepareFastMatch(Condition *condition);

// Whether the record satisfies the condition (the fast test when prepared, else the field text
// against the condition).
bool RecordMatches(const char *record, const Condition &condition);

// Whether it satisfies one group of a group-file condition (set or range by the file's kind).
bool MatchGroup(std::string_view field, const ValueGroup &group, bool range);

}  // namespace jax
