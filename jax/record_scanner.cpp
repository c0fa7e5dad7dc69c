#include "jax/record_scanner.h"

#include <algorithm>

#include "jax/result_cell.h"

namespace jax {

int16_t RecordScanner::Prepare(uint16_t recordLength, uint32_t recordsAtMost) {
    recordLength_ = recordLength;
    uint32_t length = std::max<uint32_t>(recordLength, 1);
    capacity_ = std::max<uint32_t>(1, std::min<uint32_t>(kScanBufferBytes / length,
                                                         std::max<uint32_t>(recordsAtMost, 1)));
    block_ = ts::WorkBlock(capacity_ * length);
    buffer_ = block_.chars();
    return buffer_ != nullptr ? 0 : ts::kErrNoMemory;
}

void RecordScanner::Start(plat::HFILE file, uint32_t headerLength, uint32_t first, uint32_t last,
                          int step) {
    file_ = file;
    headerLength_ = headerLength;
    next_ = first;
    last_ = last;
    step_ = step < 0 ? -1 : 1;
    bufferCount_ = 0;
    bufferFirst_ = 0;
    shortRead_ = false;
    loaded_ = false;
    code_ = 0;
    handed_ = 0;
}

// Reads the records from next_ on in the walk's direction, as many as the buffer holds.
void RecordScanner::Fill() {
    int64_t remaining = step_ > 0 ? last_ - next_ + 1 : next_ - last_ + 1;
    uint32_t count = static_cast<uint32_t>(std::min<int64_t>(remaining, capacity_));
    int64_t low = step_ > 0 ? next_ : next_ - count + 1;
    int64_t offset = headerLength_ + (low - 1) * int64_t(recordLength_);
    uint32_t bytes = count * recordLength_;
    int32_t got = bytes == 0 ? 0 : plat::ReadFileAt(file_, offset, buffer_, bytes);
    if (got < 0) got = 0;
    bufferFirst_ = low;
    bufferCount_ = recordLength_ == 0 ? count : static_cast<uint32_t>(got) / recordLength_;
    shortRead_ = bufferCount_ < count;
    if (step_ < 0 && shortRead_) {
        // Backward, the records read in full are the low ones; the walk needs the high end
        // first, so it stops where one record read one at a time would have come short.
        bufferCount_ = 0;
    }
}

char *RecordScanner::Next(uint32_t *recordNumber) {
    if (code_ != 0) return nullptr;
    if (step_ > 0 ? next_ > last_ : next_ < last_) return nullptr;
    int64_t index = next_ - bufferFirst_;
    if (!loaded_ || index < 0 || index >= int64_t(bufferCount_)) {
        // A buffer that came short ends at the record that could not be read.
        if (loaded_ && shortRead_) {
            code_ = Fail(ts::kErrTableRead);
            return nullptr;
        }
        Fill();
        loaded_ = true;
        index = next_ - bufferFirst_;
        if (index < 0 || index >= int64_t(bufferCount_)) {
            code_ = Fail(ts::kErrTableRead);
            return nullptr;
        }
    }
    *recordNumber = static_cast<uint32_t>(next_);
    next_ += step_;
    ++handed_;
    return buffer_ + index * int64_t(recordLength_);
}

}  // namespace jax
