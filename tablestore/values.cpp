#include "tablestore/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ts {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Part(std::string_view text, size_t pos, size_t length) {
    if (pos >= text.size()) return {};
    return text.substr(pos, length);
}

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

}  // namespace

double TextToNumber(std::string_view text) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t mantissa = i;
    size_t digits = 0;
    int magnitude = 0;  // rough decimal exponent of the value, for a number out of range
    bool seenNonZero = false;
    while (i < text.size() && IsDigit(text[i])) {
        seenNonZero |= text[i] != '0';
        magnitude += seenNonZero;
        ++i, ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (!seenNonZero) magnitude -= text[i] == '0';
            seenNonZero |= text[i] != '0';
            ++i, ++digits;
        }
    }
    if (digits == 0) return 0.0;
    size_t end = i;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative) exponent = -exponent;
            end = j;
        }
    }
    // from_chars takes no '+' and no leading sign of its own here: parse the unsigned part.
    std::string_view body = text.substr(mantissa, end - mantissa);
    double value = 0.0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value,
                                  std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

int32_t TextToInteger(std::string_view text) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (value <= int64_t(std::numeric_limits<int32_t>::max()) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

size_t NumberTextInto(char *out, double value, int decimals) {
    // Decimals come from a descriptor byte at most; more digits than that carry nothing.
    decimals = decimals < 0 ? 0 : decimals > 255 ? 255 : decimals;
    char digits[kNumberTextSize];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string_view text(digits, size_t(result.ptr - digits));
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // A value that rounds to zero carries no sign ("-.00" would read as a different value).
    if (negative && text.find_first_not_of("0.") == std::string_view::npos) negative = false;
    size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    if (integer == "0") integer = {};
    size_t n = 0;
    if (negative) out[n++] = '-';
    if (!integer.empty()) std::memcpy(out + n, integer.data(), integer.size());
    n += integer.size();
    if (point != std::string_view::npos) {
        std::memcpy(out + n, text.data() + point, text.size() - point);
        n += text.size() - point;
    }
    return n;
}

std::string NumberToText(double value, int decimals) {
    char text[kNumberTextSize];
    return std::string(text, NumberTextInto(text, value, decimals));
}

int32_t DayNumber(int32_t year, int32_t month, int32_t day) {
    int32_t m = month - 2;
    int32_t y = year;
    if (m < 1) {
        m += 12;
        y -= 1;
    }
    return 367 * m / 12 + 1461 * y / 4 - (3 * (y / 100) + 3) / 4 + day + 1721089;
}

double DateToDayNumber(std::string_view text) {
    return DayNumber(TextToInteger(Part(text, 0, 4)), TextToInteger(Part(text, 4, 2)),
                     TextToInteger(Part(text, 6, 2)));
}

void DayNumberParts(double dayNumber, int32_t *year, int32_t *month, int32_t *day) {
    // Far outside any calendar date the text means nothing; keep the arithmetic in range.
    if (!std::isfinite(dayNumber)) dayNumber = 0;
    dayNumber = std::fmax(-1e8, std::fmin(1e8, dayNumber));
    int32_t y = 0, m = 0, d = 0;
    for (double base : {30.0, 0.0}) {
        auto n = static_cast<int32_t>((dayNumber + base - 1721075) / 365.2425 * 12);
        y = n / 12;
        m = n - 12 * y + 1;
        d = static_cast<int32_t>(dayNumber - DayNumber(y, m, 0));
        if (d > 0) break;
    }
    *year = y;
    *month = m;
    *day = d;
}

std::string DayNumberToDate(double dayNumber) {
    int32_t y, m, d;
    DayNumberParts(dayNumber, &y, &m, &d);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d", int(y), int(m), int(d));
    return text;
}

namespace {

// One group of eight bytes at i of both texts, all bytes before it equal and none zero: the
// answer when the group holds a difference or the end of a text, else false.
inline bool DecideGroup(const char *a, const char *b, size_t i, CompareResult *result) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    uint64_t diff = x ^ y;
    // Exact for the lowest zero byte, which is the only one looked at.
    uint64_t zeros = (x - kOnes) & ~x & kHighs;
    if ((diff | zeros) == 0) return false;
    // Bytes are in memory order in the little-endian word: the lowest set bit comes first.
    int firstDiff = diff ? __builtin_ctzll(diff) >> 3 : 8;
    int firstZero = zeros ? __builtin_ctzll(zeros) >> 3 : 8;
    if (firstZero < firstDiff) {
        *result = {true, true};  // both texts end there
        return true;
    }
    if (firstZero == firstDiff) {
        *result = {true, false};  // a ends first
        return true;
    }
    auto sa = static_cast<int8_t>(a[i + size_t(firstDiff)]);
    auto sb = static_cast<int8_t>(b[i + size_t(firstDiff)]);
    *result = {sa < sb, false};
    return true;
}

}  // namespace

CompareResult CompareText(std::string_view a, std::string_view b, bool fold) {
    size_t i = 0;
    if (!fold) {
        // Eight bytes at a time: a group without a zero byte or a difference decides nothing.
        // A last partial group is taken as the eight bytes ending at the common length (the
        // bytes it shares with the group before are equal and not zero).
        size_t common = std::min(a.size(), b.size());
        if (common >= 8) {
            CompareResult result;
            for (; i + 8 <= common; i += 8)
                if (DecideGroup(a.data(), b.data(), i, &result)) return result;
            if (i < common && DecideGroup(a.data(), b.data(), common - 8, &result)) return result;
            i = common;
        }
    }
    for (;; ++i) {
        char ca = i < a.size() ? a[i] : '\0';
        char cb = i < b.size() ? b[i] : '\0';
        if (ca == '\0' && cb == '\0') return {true, true};
        if (ca == '\0') return {true, false};
        if (fold) {
            if (ca >= 'A' && ca <= 'Z') ca = char(ca + 32);
            if (cb >= 'A' && cb <= 'Z') cb = char(cb + 32);
        }
        auto sa = static_cast<int8_t>(ca);
        auto sb = static_cast<int8_t>(cb);
        if (sb < sa) return {false, false};
        if (sa < sb) return {true, false};
    }
}

CompareResult CompareNumbers(std::string_view a, std::string_view b, bool date) {
    double x = date ? DateToDayNumber(a) : TextToNumber(a);
    double y = date ? DateToDayNumber(b) : TextToNumber(b);
    return {!(x > y), x == y};
}

void UpperInPlace(char *text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = char(*text - 32);
}
void LowerInPlace(char *text) {
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = char(*text + 32);
}
void UpperInPlace(std::string &text) {
    for (auto &c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
}
void LowerInPlace(std::string &text) {
    for (auto &c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
}

}  // namespace ts
