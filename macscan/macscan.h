// MACSCAN, the macro information reporter: reads one printer macro file (PCL) and reports its
// macro id, orientation, permanence, resolution and the fonts it selects on standard output.
//
//   command_tail.h  the one word of the command line and the default extension
//   block_scan.h    reading the file in blocks that split no escape sequence
//   scanner.h       the escape sequence scanner and what it keeps
//   font_list.h     the distinct font lines, in the work area
//   report.h        the text written
//   work_area.h     the fixed 16384-byte work area
#pragma once
#include <cstdio>
#include <string_view>

#include "macscan/block_source.h"
#include "macscan/work_area.h"

namespace macscan {

// The program's exit status.
enum ExitStatus : int {
    kExitReport = 0,    // the report was written (an empty file has nothing to report)
    kExitUsage = 1,     // no file name, or more than one word
    kExitOpen = 2,      // the file cannot be opened
    kExitRead = 3,      // the file cannot be read: no report
    kExitNoMemory = 4,  // the work area cannot be had
    kExitOutput = 5,    // standard output could not be written (set by the program's main)
};

// One run of the program on a DOS command tail (" LOGO"), writing to `out`. The file name is
// found without regard to case when it does not exist as typed.
int RunMacScan(std::string_view commandTail, std::FILE *out);

// The part of a run behind the open: scans `source` in `area` and writes the report.
int ScanAndReport(BlockSource &source, WorkArea &area, std::FILE *out);

}  // namespace macscan
