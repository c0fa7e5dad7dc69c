/*
 * Serves records from a window of whole records held in run_, starting at first_, and reads the
 * file again only when the record asked for lies outside it.
 */
#include "catalogue/record_scanner.h"

#include <algorithm>

namespace catalogue {

RecordScanner::RecordScanner(plat::HFILE file, uint32_t headerLength, uint16_t recordLength)
    : file_(file), headerLength_(headerLength), recordLength_(recordLength),
      perRun_(std::max<uint32_t>(1, kRunBytes / std::max<uint16_t>(recordLength, 1))),
      run_(size_t(perRun_) * recordLength) {}

const uint8_t *RecordScanner::At(int32_t n, bool backward) {
    if (n < 0 || recordLength_ == 0) return nullptr;
    if (n < first_ || n >= first_ + count_) {
        // Backward, the window ends at n: with perRun_ = 100, n = 250 reads from 151.
        int32_t start = backward ? std::max<int32_t>(0, n - int32_t(perRun_) + 1) : n;
        int64_t offset = int64_t(headerLength_) + int64_t(start) * recordLength_;
        int32_t got = plat::ReadFileAt(file_, offset, run_.data(), uint32_t(run_.size()));
        first_ = start;
        // A partly read last record is not counted; a failed read empties the window.
        count_ = got > 0 ? got / recordLength_ : 0;
        if (n >= first_ + count_) return nullptr;
    }
    return run_.data() + size_t(n - first_) * recordLength_;
}

}  // namespace catalogue
