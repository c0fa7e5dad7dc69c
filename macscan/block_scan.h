// Reading a macro in 8192-byte blocks so that no escape sequence is split between two blocks.
#pragma once
#include <cstdint>

#include "macscan/block_source.h"
#include "macscan/scanner.h"

namespace macscan {

enum class ScanOutcome : uint8_t {
    Scanned,    // every block was scanned: there is a report
    Empty,      // the first read found nothing: no report
    ReadError,  // a read failed: no report
};

// Scans `source` block by block through `buffer` (kBlockSize bytes). A full block is scanned
// up to its last ESC and the next block starts at that ESC; a block with no ESC, or whose only
// ESC is its first byte, is scanned whole and the next starts behind it, so every block moves
// the scan on. A short block is the last and is scanned whole.
ScanOutcome ScanBlocks(BlockSource &source, uint8_t *buffer, MacroScanner &scanner);

}  // namespace macscan
