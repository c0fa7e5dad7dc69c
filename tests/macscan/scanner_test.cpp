// The escape sequence rules: which commands set which item, values, and font recording.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"

namespace macscan::test {
namespace {

// A test name from the case's description.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &param) {
    std::string name = param.param.what;
    // Test names may hold only letters, digits and underscores, so "all four" becomes all_four.
    // Two descriptions in one suite that differ only in blanks or punctuation would clash.
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

struct MacroCase {
    const char *what;
    std::string bytes;
    // -1 means that no id is known, which the report shows as Unknown.
    int16_t macroId;
    bool permanent;
    // Zero is portrait, and the width of one byte is why only the low byte of the value counts.
    uint8_t orientation;
    int16_t resolution;
};

class MacroItems : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroItems, KeepTheLastValueSeen) {
    const MacroCase &c = GetParam();
    const ScanResult r = ScanBytes(c.bytes);
    EXPECT_EQ(r.outcome, ScanOutcome::Scanned);
    EXPECT_EQ(r.macro.macroId, c.macroId);
    EXPECT_EQ(r.macro.permanent, c.permanent);
    EXPECT_EQ(r.macro.orientation, c.orientation);
    EXPECT_EQ(r.macro.resolution, c.resolution);
}

// A value near 10^300, far past 16 bits and past the range of a float. As an id it is held at
// 32767; as a font height it prints as inf.
const std::string k300Nines(300, '9');

// A lower-case letter ends a value but keeps the group open: in ~&F7y10X the y sets id 7 and 10X
// still belongs to &F. Values round to the nearest whole number, so 299.5 gives 300 and 4.49 gives
// 4, and 12.5.3 is read as 12.5 and gives 13. Orientation 256 has a low byte of 0 and stays
// portrait. Permanence is set by 10 and cleared by 9; 11 and 0 leave it alone. An id of -1 equals
// the start value, so it cancels the 5 before it.
INSTANTIATE_TEST_SUITE_P(
    Commands, MacroItems,
    ::testing::Values(
        MacroCase{"no commands", "plain text\r\n", -1, false, 0, 75},
        MacroCase{"all four", Esc("~&f123Y~&l1O~&f10X~*t300R"), 123, true, 1, 300},
        MacroCase{"permanent then temporary", Esc("~&f10X text ~&f9X"), -1, false, 0, 75},
        MacroCase{"other permanence values do nothing", Esc("~&f10X~&f11X~&f0X"), -1, true, 0, 75},
        MacroCase{"letters in either case, combined", Esc("~&F7y10X~*T150r"), 7, true, 0, 150},
        MacroCase{"last value wins", Esc("~*t300R~*t600R~&f1Y~&f2Y"), 2, false, 0, 600},
        MacroCase{"value rounds to nearest", Esc("~*t299.5R~&f4.49Y"), 4, false, 0, 300},
        MacroCase{"leading number of a dotted run", Esc("~*t12.5.3R"), -1, false, 0, 13},
        MacroCase{"orientation is the low byte", Esc("~&l256O"), -1, false, 0, 75},
        MacroCase{"any non-zero orientation", Esc("~&l2O"), -1, false, 2, 75},
        MacroCase{"negative id reads as unknown", Esc("~&f5Y~&f-1Y"), -1, false, 0, 75},
        MacroCase{"sign without digits is zero", Esc("~&f-Y"), 0, false, 0, 75},
        MacroCase{"plus sign", Esc("~&f+12Y"), 12, false, 0, 75},
        MacroCase{"id past 16 bits held to the range", Esc("~&f70000Y~*t-70000R"), 32767, false, 0, -32768},
        MacroCase{"300-digit values", Esc("~&f" + k300Nines + "Y~*t" + std::string(299, '0') + "1R"), 32767,
                  false, 0, 1},
        MacroCase{"group other than listed", Esc("~&a5Y~*c300R~&k1O"), -1, false, 0, 75},
        // A two-character escape takes the next byte as its group character: the reset swallows
        // the ESC of the sequence behind it, which is then plain text.
        MacroCase{"reset swallows the next ESC", Esc("~E~&l1O"), -1, false, 0, 75},
        MacroCase{"second copy after a reset counts", Esc("~E~&l1O~&l1O"), -1, false, 1, 75},
        MacroCase{"ESC as the last byte", Esc("~&l1O~"), -1, false, 1, 75},
        MacroCase{"sequence cut by the end", Esc("~&l1O~*t300"), -1, false, 1, 75}),
    CaseName<MacroCase>);

struct FontCase {
    const char *what;
    std::string bytes;
    // The exact lines in order of first occurrence; an empty list means that nothing may be
    // recorded.
    std::vector<std::string> lines;
};

class FontLines : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontLines, AreRecordedOncePerDistinctSelection) {
    const FontCase &c = GetParam();
    const ScanResult r = ScanBytes(c.bytes);
    EXPECT_EQ(r.fonts, c.lines);
    // None of these cases comes near the limit, so a set flag would be a false alarm.
    EXPECT_FALSE(r.overflowed);
}

// The stored line has no trailing blanks; the report pads it when it prints the row.
const std::string kCourier = "Courier         Upright   Medium     12.00pt  8U (HP Roman-8)";

// Most cases end in a dot because a selection waits for a following byte. Font commands in a row
// make one selection, so ~(8U and the ~(s command behind it give a single Courier line. Weight 257
// keeps its low byte 1 and prints as Medium, but typeface 4101, whose low byte is the 5 of TmsRmn,
// is compared whole and is Unknown. In the widest case, 36 characters of name, style and weight,
// 41 of height and "pt" make exactly 79, so the symbol set is lost.
INSTANTIATE_TEST_SUITE_P(
    Selections, FontLines,
    ::testing::Values(
        FontCase{"courier roman8", Esc("~(8U~(s0p10h12v0s0b3T text"), {kCourier}},
        FontCase{"same font twice", Esc("~(8U~(s0p10h12v0s0b3TA~(8U~(s0p10h12v0s0b3TB"), {kCourier}},
        FontCase{"never followed by another byte", Esc("~(8U~(s0p10h12v0s0b3T"), {}},
        FontCase{"recorded by the next command", Esc("~(8U~(s0p10h12v0s0b3T~&l1O"), {kCourier}},
        FontCase{"light", Esc("~(s-3B."), {"Default         Upright   Light       0.00pt  0"}},
        FontCase{"bold", Esc("~(s3B."), {"Default         Upright   Bold        0.00pt  0"}},
        FontCase{"weight is the low byte", Esc("~(s257B."), {"Default         Upright   Medium      0.00pt  0"}},
        FontCase{"italic helv pc8", Esc("~(s1s4t10.5V~(10U."),
                 {"Helv            Italic    Medium     10.50pt  10U (PC-8)"}},
        FontCase{"tmsrmn and unknown typeface", Esc("~(s5T.~(s4101T."),
                 {"TmsRmn          Upright   Medium      0.00pt  0",
                  "Unknown         Upright   Medium      0.00pt  0"}},
        FontCase{"danish name holds a line feed", Esc("~(11U."),
                 {"Default         Upright   Medium      0.00pt  11U (PC-8 (Danish\norwe))"}},
        FontCase{"unknown symbol set", Esc("~(7J."), {"Default         Upright   Medium      0.00pt  7J (Unknown)"}},
        FontCase{"lower-case letter goes on to the next value", Esc("~(8u9U."),
                 {"Default         Upright   Medium      0.00pt  9U (Windows)"}},
        FontCase{"default font and font id select nothing", Esc("~(3@.~(10X.~(s12Q."), {}},
        FontCase{"order of first occurrence", Esc("~(s3T.~(s4T.~(s3T.~(s5T."),
                 {"Courier         Upright   Medium      0.00pt  0",
                  "Helv            Upright   Medium      0.00pt  0",
                  "TmsRmn          Upright   Medium      0.00pt  0"}},
        FontCase{"other group of ( selects nothing", Esc("~(x8U.~)s3T."), {}},
        FontCase{"300-digit height", Esc("~(s" + k300Nines + "V."), {"Default         Upright   Medium       infpt  0"}},
        // 1e38 formats 41 characters wide: the stored line keeps its first 79 characters.
        FontCase{"height too wide for a record", Esc("~(s1" + std::string(38, '0') + "v3T~(8U."),
                 {"Courier         Upright   Medium    99999996802856924650656260769173209088.00pt"}}),
    CaseName<FontCase>);

// Distinct font lines number `count`.
std::string DistinctFonts(int count) {
    std::string bytes;
    // Heights run from 1 to count, giving each line its own text, and the dot has each font
    // recorded before the next command changes the height.
    for (int i = 0; i < count; ++i) bytes += Esc("~(s" + std::to_string(i + 1) + "V.");
    return bytes;
}

// Exactly at the limit: the flag must stay clear until a further distinct line finds no room.
TEST(FontOverflow, NinetyNineDistinctLinesFitTheWorkArea) {
    const ScanResult r = ScanBytes(DistinctFonts(99));
    EXPECT_EQ(r.fonts.size(), 99u);
    EXPECT_FALSE(r.overflowed);
}

TEST(FontOverflow, FurtherLinesAreLeftOutAndTheReportSaysSo) {
    // Heights 1 to 99 fill the list and 100 to 120 are left out. The repeated height 1 at the end
    // is already listed and must not be added again.
    const ScanResult r = ScanBytes(DistinctFonts(120) + DistinctFonts(1));
    // An assertion, because taking the front or back of an empty list is undefined.
    ASSERT_EQ(r.fonts.size(), 99u);
    EXPECT_EQ(r.fonts.front(), "Default         Upright   Medium      1.00pt  0");
    EXPECT_EQ(r.fonts.back(), "Default         Upright   Medium     99.00pt  0");
    EXPECT_TRUE(r.overflowed);
    // One font past the limit is enough to bring the notice, which stands directly below a rule of
    // the table.
    const std::string report = ReportText(DistinctFonts(100));
    EXPECT_NE(report.find(std::string(79, '-') + "\nMore than 99 different fonts: only the first 99 are listed.\n"),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace macscan::test
