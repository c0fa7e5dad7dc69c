/*
 * Streams file bytes through one 1 MiB block per object. A reader repeats Fill, data() and
 * Consume; a writer uses Append, or Reserve then Commit, and must end with Flush, since
 * destruction writes nothing. Error codes are returned plain, for the caller to report.
 */
#include "jax/file_streams.h"

#include <algorithm>
#include <cstring>

#include "jax/result_codes.h"

namespace jax {

int16_t SourceWindow::Open(plat::HFILE file, uint64_t start) {
    file_ = file;
    block_ = ts::WorkBlock(kStreamBlock);
    if (!block_.ok()) return ts::kErrNoMemory;
    // A size that cannot be read is no empty file: reading stops here rather than find nothing.
    int64_t size = plat::FileSize(file);
    if (size < 0) return ts::kErrTableRead;
    fileSize_ = uint64_t(size);
    if (plat::SeekFile(file, int64_t(start), plat::SeekFrom::Start) < 0) return kErrSeekFailed;
    filePos_ = start;
    head_ = tail_ = 0;
    return 0;
}

int16_t SourceWindow::Fill(size_t want) {
    want = std::min<size_t>(want, kStreamBlock);
    if (available() >= want || atFileEnd()) return 0;
    // Keep what is left at the front and read behind it as much as the block takes.
    size_t left = available();
    // The two ranges may overlap, hence memmove.
    std::memmove(block_.data(), block_.data() + head_, left);
    head_ = 0;
    tail_ = left;
    while (tail_ < want && !atFileEnd()) {
        // Asks beyond want: with 300 bytes left over, up to 1,048,276 more. The size taken in Open
        // bounds it, so a shorter read is an error.
        uint32_t ask = static_cast<uint32_t>(
            std::min<uint64_t>(kStreamBlock - tail_, fileSize_ - filePos_));
        int32_t got = plat::ReadFile(file_, block_.data() + tail_, ask);
        if (got < 0 || uint32_t(got) < ask) return ts::kErrTableRead;
        tail_ += size_t(got);
        filePos_ += uint64_t(got);
    }
    return 0;
}

int16_t SinkBuffer::Open(plat::HFILE file) {
    file_ = file;
    block_ = ts::WorkBlock(kStreamBlock);
    used_ = 0;
    return block_.ok() ? 0 : ts::kErrNoMemory;
}

int16_t SinkBuffer::Flush() {
    if (used_ == 0) return 0;
    int32_t put = plat::WriteFile(file_, block_.data(), static_cast<uint32_t>(used_));
    bool whole = put >= 0 && size_t(put) == used_;
    // Emptied even after a failed write, so those bytes cannot be flushed again.
    used_ = 0;
    return whole ? 0 : ts::kErrWrite;
}

uint8_t *SinkBuffer::Reserve(size_t n, int16_t *code) {
    *code = 0;
    // The pointer holds only until the next Flush or Append.
    if (kStreamBlock - used_ < n) *code = Flush();
    return *code == 0 ? block_.data() + used_ : nullptr;
}

int16_t SinkBuffer::Append(const void *bytes, size_t n) {
    const auto *p = static_cast<const uint8_t *>(bytes);
    while (n > 0) {
        // A full block waits for the next byte: with 40 bytes free, appending 100 copies 40,
        // flushes, then copies 60.
        if (used_ == kStreamBlock) {
            if (int16_t code = Flush()) return code;
        }
        size_t take = std::min(n, kStreamBlock - used_);
        std::memcpy(block_.data() + used_, p, take);
        used_ += take;
        p += take;
        n -= take;
    }
    return 0;
}

}  // namespace jax
