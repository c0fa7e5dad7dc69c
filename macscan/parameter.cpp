#include "macscan/parameter.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace macscan {
namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// F + 0.5 rounded down, held to the 32-bit range (a value of 300 digits stays defined).
int32_t RoundToInt32(double f) {
    const double rounded = std::floor(f + 0.5);
    if (!(rounded >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (rounded > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

}  // namespace

Parameter ParameterValue(const uint8_t *first, const uint8_t *last) {
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    const char *text = reinterpret_cast<const char *>(first);
    const char *end = reinterpret_cast<const char *>(last);
    double magnitude = 0;
    const std::errc ec = std::from_chars(text, end, magnitude, std::chars_format::fixed).ec;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: a non-zero digit before the point makes it
        // too large.
        magnitude = 0;
        for (const uint8_t *p = first; p != last && *p != '.'; ++p)
            if (IsDigit(*p) && *p != '0') magnitude = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        magnitude = 0;  // no digits at all: "-", ".", "+."
    }
    Parameter value;
    value.number = negative ? -magnitude : magnitude;
    value.integer = RoundToInt32(value.number);
    return value;
}

int16_t ClampToInt16(int32_t v) {
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(v);
}

float ToSingle(double f) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (f > kMax) return std::numeric_limits<float>::infinity();
    if (f < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(f);
}

}  // namespace macscan
