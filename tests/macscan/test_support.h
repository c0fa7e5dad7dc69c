// Helpers of the MACSCAN tests: macro bytes written readably, scans in memory, runs of the
// program on files in a fresh temporary directory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "macscan/block_scan.h"
#include "macscan/macro_state.h"
#include "support/scratch_dir.h"

namespace macscan::test {

// Macro bytes with every "~" standing for ESC: Esc("~&l1O").
std::string Esc(std::string_view text);

struct ScanResult {
    ScanOutcome outcome{};
    MacroState macro;
    std::vector<std::string> fonts;  // the font lines, in order
    bool overflowed = false;
};

// Scans `bytes` in blocks, as a file holding them would be scanned.
ScanResult ScanBytes(std::string_view bytes);

// What a run writes for `bytes` behind the open: the report, or nothing.
std::string ReportText(std::string_view bytes);

// The text written by a run of the program on `commandTail`, and its exit status.
struct RunResult {
    std::string output;
    int status = -1;
};
RunResult RunTail(std::string_view commandTail);

// The banner every run starts with.
std::string Banner();

// A fresh temporary directory, made the current directory for the life of the object.
using TempDir = veltest::ScratchDir;

}  // namespace macscan::test
