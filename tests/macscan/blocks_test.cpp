// Reading in 8192-byte blocks: sequences across the boundary, long stretches without ESC, and
// inputs that must end the scan cleanly.
#include <string>

#include <gtest/gtest.h>

#include "macscan/work_area.h"
#include "test_support.h"

namespace macscan::test {
namespace {

TEST(Blocks, SequenceAcrossTheBoundaryIsReadWhole) {
    // The sequence starts a few bytes before the end of the first block, or right at it.
    const std::string sequence = Esc("~&l1O~(s12V");
    for (size_t start = kBlockSize - 8; start <= kBlockSize; ++start) {
        const ScanResult r = ScanBytes(std::string(start, 'x') + sequence + "text");
        EXPECT_EQ(r.macro.orientation, 1) << "sequence at " << start;
        EXPECT_EQ(r.fonts, std::vector<std::string>{"Default         Upright   Medium     12.00pt  0"})
            << "sequence at " << start;
    }
}

TEST(Blocks, StretchWithoutEscIsScannedOnceAndTheScanGoesOn) {
    const ScanResult r = ScanBytes(std::string(kBlockSize, 'x') + Esc("~&f5Y~&l1O"));
    EXPECT_EQ(r.macro.macroId, 5);
    EXPECT_EQ(r.macro.orientation, 1);
}

TEST(Blocks, FontPendingAtABlockEndIsRecordedByTheNextBlock) {
    // The first block is scanned up to the ESC of the reset behind the font command; the font
    // is recorded by the reset, the first step of the second block.
    const ScanResult r = ScanBytes(std::string(kBlockSize - 10, 'x') + Esc("~(s4T~E") + std::string(10, 'y'));
    EXPECT_EQ(r.fonts, std::vector<std::string>{"Helv            Upright   Medium      0.00pt  0"});
}

struct EndCase {
    const char *what;
    std::string bytes;
    ScanOutcome outcome;
    uint8_t orientation;
};

class Ends : public ::testing::TestWithParam<EndCase> {};

TEST_P(Ends, TheScanEndsCleanly) {
    const ScanResult r = ScanBytes(GetParam().bytes);
    EXPECT_EQ(r.outcome, GetParam().outcome);
    EXPECT_EQ(r.macro.orientation, GetParam().orientation);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Ends,
    ::testing::Values(EndCase{"empty", "", ScanOutcome::Empty, 0},
                      EndCase{"one block, no ESC", std::string(kBlockSize, 'x'), ScanOutcome::Scanned, 0},
                      EndCase{"two blocks, no ESC", std::string(2 * kBlockSize, '\0'), ScanOutcome::Scanned, 0},
                      EndCase{"ESC as the very last byte", std::string(kBlockSize - 1, 'x') + "\x1b",
                              ScanOutcome::Scanned, 0},
                      EndCase{"ESC as the last byte of a short file", Esc("~&l1O~"), ScanOutcome::Scanned, 1},
                      // A full block whose only ESC is its first byte must still move the scan on.
                      EndCase{"block starting with its only ESC", Esc("~") + std::string(9000, 'x') + Esc("~&l1O"),
                              ScanOutcome::Scanned, 1},
                      EndCase{"value longer than a block", Esc("~&l") + std::string(20000, '1') + "O" + Esc("~&l1O"),
                              ScanOutcome::Scanned, 1},
                      EndCase{"only ESC bytes", std::string(3 * kBlockSize + 5, '\x1b'), ScanOutcome::Scanned, 0}),
    [](const ::testing::TestParamInfo<EndCase> &param) {
        std::string name = param.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace macscan::test
