// The value of one parameter of an escape sequence.
#pragma once
#include <cstddef>
#include <cstdint>

namespace macscan {

struct Parameter {
    double number = 0;  // F: the leading decimal number of the value text
    int32_t integer = 0;  // V: F rounded to the nearest integer, held to the 32-bit range
};

// Whether `c` begins a value: a digit or a sign.
inline bool BeginsValue(uint8_t c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; }

// The value of the text [first, last): an optional sign and a run of digits and dots, of any
// length. F is the leading decimal number in it ("12.5.3" is 12.5, "-" is 0); a number past
// the range of a double is infinite.
Parameter ParameterValue(const uint8_t *first, const uint8_t *last);

// What a 16-bit field (macro id, resolution, typeface) takes from V: V held to its range.
int16_t ClampToInt16(int32_t v);

// What a single-precision field (pitch, height) takes from F; beyond its range, infinite.
float ToSingle(double f);

}  // namespace macscan
