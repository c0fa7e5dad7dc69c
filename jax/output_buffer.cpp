/*
 * Records gather in one block that is written when the next would not fit, so Prepare must come
 * first and a last Flush after the final Append.
 */
#include "jax/output_buffer.h"

#include <algorithm>
#include <cstring>

#include "jax/result_cell.h"

namespace jax {

int16_t OutputBuffer::Prepare(plat::HFILE file, uint16_t recordLength) {
    file_ = file;
    recordLength_ = recordLength;
    uint32_t length = std::max<uint32_t>(recordLength, 1);
    // A whole number of records: length 300 gives 3495 * 300 = 1048500 bytes.
    capacity_ = std::max<uint32_t>(1, kOutputBufferBytes / length) * length;
    block_ = ts::WorkBlock(capacity_);
    buffer_ = block_.chars();
    return buffer_ != nullptr ? 0 : ts::kErrNoMemory;
}

int16_t OutputBuffer::Append(const char *record) {
    if (used_ + recordLength_ > capacity_) {
        if (int16_t code = Flush()) return code;
    }
    std::memcpy(buffer_ + used_, record, recordLength_);
    used_ += recordLength_;
    return 0;
}

int16_t OutputBuffer::Flush() {
    if (used_ == 0) return 0;
    int32_t wrote = plat::WriteFile(file_, buffer_, used_);
    bool whole = wrote == static_cast<int32_t>(used_);
    // Cleared even after a short write, so a later Flush does not write these records again.
    used_ = 0;
    return whole ? 0 : Fail(ts::kErrWrite);
}

}  // namespace jax
