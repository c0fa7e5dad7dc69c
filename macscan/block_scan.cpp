#include "macscan/block_scan.h"

#include <cstring>

#include "macscan/work_area.h"

namespace macscan {

ScanOutcome ScanBlocks(BlockSource &source, uint8_t *buffer, MacroScanner &scanner) {
    int64_t offset = 0;
    for (bool first = true;; first = false) {
        const int32_t got = source.ReadAt(offset, buffer, kBlockSize);
        if (got < 0) return ScanOutcome::ReadError;
        // The end of a file whose length is a whole number of blocks scanned so far.
        if (got == 0) return first ? ScanOutcome::Empty : ScanOutcome::Scanned;
        size_t scanned = static_cast<size_t>(got);
        if (scanned == kBlockSize) {
            // An ESC that starts the block begins a sequence longer than a block: scanning up
            // to it would scan nothing and read the same block again for ever.
            const void *lastEsc = memrchr(buffer, kEsc, kBlockSize);
            if (lastEsc != nullptr && lastEsc != buffer)
                scanned = static_cast<size_t>(static_cast<const uint8_t *>(lastEsc) - buffer);
        }
        scanner.ScanBlock(buffer, scanned);
        if (static_cast<size_t>(got) < kBlockSize) return ScanOutcome::Scanned;
        offset += static_cast<int64_t>(scanned);
    }
}

}  // namespace macscan
