/*
 * Turns one word of a command line into a Condition: a field name, an operator, and either a value
 * with an optional dot pattern, a group of values or the name of a group file. ParseCondition
 * looks for a group keyword first and otherwise hands the word to ParsePlainCondition. The parsers
 * give 0 or an error code and store results as they go, so after an error the Condition or group
 * may be partly filled. Value texts are views into valueText or the group's memory and last no
 * longer than those.
 */
#include "jax/condition.h"

#include <cstring>

#include "jax/result_codes.h"
#include "tablestore/error_cell.h"

namespace jax {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasCapital(std::string_view text) {
    for (char c : text)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}

// The field name: the leading run of letters, digits and underscores. false when longer than
// ten characters.
bool TakeFieldName(std::string_view word, size_t *pos, Condition *condition) {
    size_t n = 0;
    while (n < word.size() && IsNameChar(word[n])) ++n;
    // The length is checked before anything is stored: a run of eleven name characters fails, and
    // both callers report that as kErrNoOperator.
    if (n > kMaxFieldName) return false;
    condition->fieldName.assign(word.substr(0, n));
    for (char &c : condition->fieldName) c = UpperChar(c);
    *pos = n;
    return true;
}

// An operator at word[pos]; gives its length, 0 when there is none.
size_t TakeOperator(std::string_view word, size_t pos, Operator *op) {
    if (pos >= word.size()) return 0;
    char c = word[pos];
    // NUL stands in for a missing next character, so a < that ends the word reads as Less with
    // length 1.
    char next = pos + 1 < word.size() ? word[pos + 1] : '\0';
    switch (c) {
    case '=': *op = Operator::Equal; return 1;
    case '!':
        if (next != '=') return 0;
        *op = Operator::NotEqual;
        return 2;
    case '<':
        *op = next == '=' ? Operator::LessEqual : Operator::Less;
        return next == '=' ? 2 : 1;
    case '>':
        *op = next == '=' ? Operator::GreaterEqual : Operator::Greater;
        return next == '=' ? 2 : 1;
    case '.': {
        static constexpr struct { const char *text; Operator op; } kDotted[] = {
            {"EQ.", Operator::Equal},     {"NE.", Operator::NotEqual},
            {"LT.", Operator::Less},      {"LE.", Operator::LessEqual},
            {"GT.", Operator::Greater},   {"GE.", Operator::GreaterEqual},
        };
        // A dotted operator takes four characters, both dots included. In AGE.GE.30 the name stops
        // at position 3, the operator covers 3 to 6 and the value starts at 7.
        if (word.size() < pos + 4) return 0;
        for (const auto &d : kDotted) {
            if (UpperChar(word[pos + 1]) == d.text[0] && UpperChar(word[pos + 2]) == d.text[1] &&
                word[pos + 3] == '.') {
                *op = d.op;
                return 4;
            }
        }
        return 0;
    }
    default: return 0;
    }
}

bool StartsWithDots(std::string_view v) { return v.size() >= 3 && v.substr(0, 3) == "..."; }
bool EndsWithDots(std::string_view v) { return v.size() >= 3 && v.substr(v.size() - 3) == "..."; }

// Both ends are tested together first, since a text with dots on both sides would also pass either
// single test. Three to five dots alone count as Contains, because the same dots serve both ends.
Pattern PatternOf(std::string_view v) {
    bool starts = StartsWithDots(v), ends = EndsWithDots(v);
    if (starts && ends) return Pattern::Contains;
    if (starts) return Pattern::EndsWith;
    if (ends) return Pattern::BeginsWith;
    return Pattern::None;
}

bool OrderingOperator(Operator op) { return op != Operator::Equal && op != Operator::NotEqual; }

// The first keyword of the set, range and group-file forms that the word holds, searched in
// that order; npos when it holds none.
ConditionKind FindKeyword(std::string_view word, size_t *at, size_t *length) {
    static constexpr struct { const char *lower, *upper; ConditionKind kind; } kKeywords[] = {
        {"@set", "@SET", ConditionKind::Set},
        {"@range", "@RANGE", ConditionKind::Range},
        {"@file", "@FILE", ConditionKind::SetFile},
    };
    for (const auto &k : kKeywords) {
        // Only the all-lower and all-upper spellings match, so @Set is no keyword. The earlier of
        // the two positions is taken. The keyword may stand anywhere in the word, and @set is
        // reported even if @range comes before it.
        size_t p = word.find(k.lower);
        size_t q = word.find(k.upper);
        if (p == std::string_view::npos) p = q;
        else if (q != std::string_view::npos && q < p) p = q;
        if (p != std::string_view::npos) {
            *at = p;
            *length = std::strlen(k.lower);
            return k.kind;
        }
    }
    *at = std::string_view::npos;
    return ConditionKind::Plain;
}

int16_t ParseGroupForm(std::string_view word, ConditionKind kind, size_t at, size_t length,
                       Condition *condition) {
    size_t pos = 0;
    if (!TakeFieldName(word, &pos, condition)) return kErrNoOperator;
    size_t opLength = TakeOperator(word, pos, &condition->op);
    // Group forms take only the signs = and !=. The dotted spellings .EQ. and .NE. are refused
    // here although TakeOperator accepts them.
    if (opLength == 0 || word[pos] == '.' || OrderingOperator(condition->op)) return kErrGroupOperator;
    condition->kind = kind;
    size_t open = at + length;
    if (open >= word.size() || word[open] != '(') return kErrNoOpenParen;
    if (word.back() != ')' || word.size() < open + 2) return kErrNoCloseParen;
    // For CITY=@set(G=A,B) the keyword is at 5 with length 4, so open is 9. The word has 16
    // characters, and 16 - 9 - 2 leaves the five characters G=A,B. The two different parentheses
    // checked above keep this length from going below zero.
    std::string_view inner = word.substr(open + 1, word.size() - open - 2);
    if (kind == ConditionKind::SetFile) {
        // Only the file name is kept here; no value group is added to the condition.
        condition->groupFile.assign(inner);
        return 0;
    }
    condition->groups.emplace_back();
    return ParseValueGroup(inner, kind == ConditionKind::Range, &condition->groups.back());
}

}  // namespace

int16_t ParsePlainCondition(std::string_view word, Condition *condition) {
    if (word.size() > kMaxConditionWord) return kErrConditionTooLong;
    condition->kind = ConditionKind::Plain;
    size_t pos = 0;
    if (!TakeFieldName(word, &pos, condition)) return kErrNoOperator;
    size_t opLength = TakeOperator(word, pos, &condition->op);
    if (opLength == 0) return kErrNoOperator;
    std::string_view value = word.substr(pos + opLength);
    Pattern pattern = PatternOf(value);
    if (pattern != Pattern::None) {
        // For Contains and EndsWith the leading dots must go first, or the search for a dot below
        // would stop at position 0 and leave an empty value. Trailing dots need no step of their
        // own, as that search cuts them off: ...AB... becomes AB... and then AB.
        if (pattern != Pattern::BeginsWith) value.remove_prefix(3);
        // With a pattern the value ends at its first remaining dot: A.B... is the pattern A.
        size_t dot = value.find('.');
        if (dot != std::string_view::npos) value = value.substr(0, dot);
        if ((pattern == Pattern::Contains || pattern == Pattern::EndsWith) &&
            OrderingOperator(condition->op))
            return kErrPatternOrdered;
    }
    // The copy has no bound of its own and relies on the word limit checked at the top. The
    // operator takes at least one character, so value and NUL together need at most
    // kMaxConditionWord bytes.
    std::memcpy(condition->valueText, value.data(), value.size());
    condition->valueText[value.size()] = '\0';
    condition->value.text = std::string_view(condition->valueText, value.size());
    condition->value.pattern = pattern;
    // True when the value has characters but no capital A to Z: smith and 123 set it, Smith and an
    // empty value do not.
    condition->value.fold = !value.empty() && !HasCapital(value);
    return 0;
}

int16_t ParseCondition(std::string_view word, Condition *condition) {
    if (word.size() > kMaxConditionWord) return kErrConditionTooLong;
    size_t at = 0, length = 0;
    ConditionKind kind = FindKeyword(word, &at, &length);
    if (kind == ConditionKind::Plain) return ParsePlainCondition(word, condition);
    return ParseGroupForm(word, kind, at, length, condition);
}

// Reads name=value,value,... into the group, keeping the order and any duplicates. A range is the
// same list with exactly two values, so it shares this code.
int16_t ParseValueGroup(std::string_view text, bool range, ValueGroup *group) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq > kMaxGroupName) return kErrNoGroupName;
    group->name.assign(text.substr(0, eq));
    std::string_view list = text.substr(eq + 1);

    // Split first, so that the memory is taken once for all values.
    std::vector<std::string_view> items;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos
                                                       ? std::string_view::npos
                                                       : comma - start);
        // This catches an empty list, two commas in a row and a comma at the end, since a last
        // comma starts one more, empty item.
        if (item.empty()) return kErrEmptyValue;
        items.push_back(item);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (range && items.size() != 2) return kErrRangeValueCount;

    // Each value gets a slot of fixed size, so slot i starts at i * kGroupValueBytes. The views
    // stored below point into these slots, so the group must keep this block as long as its values
    // are used.
    group->memory = ts::WorkBlock(kGroupValueBytes * static_cast<uint32_t>(items.size()));
    char *memory = group->memory.chars();
    if (memory == nullptr) return ts::kErrNoMemory;

    group->values.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        std::string_view item = items[i];
        ConditionValue value;
        value.pattern = PatternOf(item);
        // Only the leading and trailing dots go; dots inside the value stay.
        switch (value.pattern) {
        case Pattern::Contains:
            // Under six characters the leading and trailing dots overlap and nothing lies between
            // them, so the value is empty; without this test the subtraction would wrap. ...AB...
            // has eight characters and gives the two from position 3.
            item = item.size() >= 6 ? item.substr(3, item.size() - 6) : std::string_view();
            break;
        case Pattern::EndsWith: item.remove_prefix(3); break;
        case Pattern::BeginsWith: item.remove_suffix(3); break;
        case Pattern::None: break;
        }
        // A range end may carry trailing dots, as in A...,M..., but not leading ones.
        if (range && (value.pattern == Pattern::Contains || value.pattern == Pattern::EndsWith))
            return kErrRangePattern;
        char *slot = memory + i * kGroupValueBytes;
        // A value is at most 256 characters; an empty one (a pattern of dots alone) has no bytes.
        if (!item.empty()) std::memcpy(slot, item.data(), item.size());
        value.text = std::string_view(slot, item.size());
        value.fold = !item.empty() && !HasCapital(item);
        group->values.push_back(value);
    }
    return 0;
}

// Compares a capitalized copy, so And and AND both give 1. Any other word gives 0, which tells the
// caller that it is no join.
int JoinCode(std::string_view word) {
    std::string upper(word);
    for (char &c : upper) c = UpperChar(c);
    if (upper == "AND") return 1;
    if (upper == "OR") return 2;
    return 0;
}

}  // namespace jax
