#include "jax/match.h"

#include <algorithm>
#include <cstring>

namespace jax {

namespace {

inline signed char Fold(char c, bool fold) {
    if (fold && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return static_cast<signed char>(c);
}

bool Contains(std::string_view field, std::string_view value, bool fold) {
    if (value.empty()) return true;
    if (value.size() > field.size()) return false;
    for (size_t i = 0; i + value.size() <= field.size(); ++i) {
        size_t j = 0;
        while (j < value.size() && Fold(field[i + j], fold) == Fold(value[j], fold)) ++j;
        if (j == value.size()) return true;
    }
    return false;
}

bool EndsWith(std::string_view field, std::string_view value, bool fold) {
    if (value.size() > field.size()) return false;
    size_t start = field.size() - value.size();
    for (size_t j = 0; j < value.size(); ++j)
        if (Fold(field[start + j], fold) != Fold(value[j], fold)) return false;
    return true;
}

bool Holds(int order, Operator op) {
    switch (op) {
    case Operator::Equal: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::LessEqual: return order <= 0;
    case Operator::Greater: return order > 0;
    case Operator::GreaterEqual: return order >= 0;
    }
    return false;
}

// The order of the field against a value: only the leading characters of the field take part
// when the value is a begins-with pattern.
int OrderAgainst(std::string_view field, const ConditionValue &value) {
    if (value.pattern == Pattern::BeginsWith)
        field = field.substr(0, std::min(field.size(), value.text.size()));
    return CompareTexts(field, value.text, value.fold);
}

}  // namespace

std::string_view FieldText(const char *record, uint16_t offset, uint16_t width) {
    const char *begin = record + offset;
    const char *end = begin + width;
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    size_t length = std::min<size_t>(static_cast<size_t>(end - begin), kMaxFieldText);
    // A zero byte ends the text, as it ends the copy the comparisons work on.
    if (const void *nul = std::memchr(begin, 0, length))
        length = static_cast<size_t>(static_cast<const char *>(nul) - begin);
    return std::string_view(begin, length);
}

int CompareTexts(std::string_view a, std::string_view b, bool fold) {
    // The end of a text compares as a zero byte: a proper prefix orders first, and a text that
    // goes on with a byte above 0x7F orders before its own prefix, as with NUL-ended texts.
    for (size_t i = 0;; ++i) {
        signed char x = i < a.size() ? Fold(a[i], fold) : 0;
        signed char y = i < b.size() ? Fold(b[i], fold) : 0;
        if (x == 0) return y == 0 ? 0 : -1;
        if (x != y) return x < y ? -1 : 1;
    }
}

bool MatchValue(std::string_view field, const ConditionValue &value, Operator op) {
    switch (value.pattern) {
    case Pattern::None:
    case Pattern::BeginsWith: return Holds(OrderAgainst(field, value), op);
    case Pattern::Contains: {
        bool found = Contains(field, value.text, value.fold);
        return op == Operator::NotEqual ? !found : found;
    }
    case Pattern::EndsWith: {
        bool found = EndsWith(field, value.text, value.fold);
        return op == Operator::NotEqual ? !found : found;
    }
    }
    return false;
}

bool MatchGroup(std::string_view field, const ValueGroup &group, bool range) {
    if (range) {
        return OrderAgainst(field, group.values[0]) >= 0 && OrderAgainst(field, group.values[1]) <= 0;
    }
    for (const ConditionValue &value : group.values)
        if (MatchValue(field, value, Operator::Equal)) return true;
    return false;
}

bool MatchCondition(std::string_view field, const Condition &condition) {
    switch (condition.kind) {
    case ConditionKind::Plain: return MatchValue(field, condition.value, condition.op);
    case ConditionKind::Set:
    case ConditionKind::Range: {
        bool in = MatchGroup(field, condition.groups[0], condition.kind == ConditionKind::Range);
        return condition.op == Operator::NotEqual ? !in : in;
    }
    case ConditionKind::SetFile:
    case ConditionKind::RangeFile: return false;  // group files only count, never select
    }
    return false;
}

void PrepareFastMatch(Condition *c) {
    c->fast = Condition::Fast::None;
    if (c->kind != ConditionKind::Plain) return;
    if (c->op != Operator::Equal && c->op != Operator::NotEqual) return;
    std::string_view v = c->value.text;
    if (v.empty() || v.front() == ' ' || v.back() == ' ' || v.find('\0') != std::string_view::npos)
        return;
    if (v.size() > kMaxFieldText) return;
    if (c->value.pattern == Pattern::None) c->fast = Condition::Fast::Equal;
    if (c->value.pattern == Pattern::BeginsWith) c->fast = Condition::Fast::Prefix;
}

namespace {

// The fast test: see PrepareFastMatch.
bool FastHolds(const char *record, const Condition &c) {
    const char *p = record + c.fieldOffset;
    const char *end = p + c.fieldWidth;
    while (p < end && *p == ' ') ++p;
    std::string_view v = c.value.text;
    bool in = static_cast<size_t>(end - p) >= v.size();
    if (in) {
        if (c.value.fold) {
            for (size_t i = 0; in && i < v.size(); ++i) in = Fold(p[i], true) == Fold(v[i], true);
        } else {
            // Most records differ within the first bytes: a short value is compared in place,
            // which spares them a call.
            if (v.size() <= 16) {
                size_t i = 0;
                while (i < v.size() && p[i] == v[i]) ++i;
                in = i == v.size();
            } else {
                in = p[0] == v[0] && std::memcmp(p, v.data(), v.size()) == 0;
            }
        }
    }
    if (in && c.fast == Condition::Fast::Equal) {
        for (const char *q = p + v.size(); q < end; ++q) {
            if (*q == ' ') continue;
            // Something other than blanks follows: only a zero byte could still end the text
            // here; let the full test decide.
            return MatchCondition(FieldText(record, c.fieldOffset, c.fieldWidth), c);
        }
    }
    return c.op == Operator::NotEqual ? !in : in;
}

}  // namespace

bool RecordMatches(const char *record, const Condition &c) {
    if (c.fast != Condition::Fast::None) return FastHolds(record, c);
    return MatchCondition(FieldText(record, c.fieldOffset, c.fieldWidth), c);
}

}  // namespace jax
