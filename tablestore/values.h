// Values inside records are text. Numbers and dates are compared and indexed as 8-byte doubles,
// dates as Julian day numbers (2000-01-01 is 2451545).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ts {

// Skips leading spaces and tabs, then reads sign, digits, fraction and exponent as far as they
// go. Text that holds no number gives 0.
double TextToNumber(std::string_view text);
// The whole-number form of the same rule: leading blanks, one sign, decimal digits. Values
// beyond 32 bits are held at the nearest limit.
int32_t TextToInteger(std::string_view text);
// The engine's number text: optional '-', the integer digits (none when the integer part is 0),
// and with decimals above 0 a '.' and exactly that many digits.
std::string NumberToText(double value, int decimals);
// NumberToText into a buffer of the caller's (at least kNumberTextSize bytes, not terminated);
// gives the length.
inline constexpr size_t kNumberTextSize = 640;
size_t NumberTextInto(char *out, double value, int decimals);
// "YYYYMMDD" (each part read as a whole number) to its day number.
double DateToDayNumber(std::string_view text);
// The same from numbers.
int32_t DayNumber(int32_t year, int32_t month, int32_t day);
// A day number back to "YYYYMMDD" (the year with at least four digits).
std::string DayNumberToDate(double dayNumber);
// The year, month and day DayNumberToDate writes.
void DayNumberParts(double dayNumber, int32_t *year, int32_t *month, int32_t *day);

// The answer of a comparison: whether a <= b, and whether the two are equal.
struct CompareResult {
    bool lessOrEqual = false;
    bool equal = false;
    bool less() const { return lessOrEqual && !equal; }
    bool greater() const { return !lessOrEqual; }
};

// Byte by byte, as signed 8-bit values (0x80 to 0xFF order before 0x00 to 0x7F); a zero byte or
// the end of the view ends a text; a proper prefix orders first. With `fold`, A-Z compare as a-z.
CompareResult CompareText(std::string_view a, std::string_view b, bool fold);
// Both texts as numbers (TextToNumber) or, with `date`, as dates (DateToDayNumber).
CompareResult CompareNumbers(std::string_view a, std::string_view b, bool date);

// The shared string helpers.
void UpperInPlace(char *text);   // a to z only
void LowerInPlace(char *text);   // A to Z only
void UpperInPlace(std::string &text);
void LowerInPlace(std::string &text);

}  // namespace ts
