#include "macscan/block_source.h"

#include <algorithm>
#include <cstring>

namespace macscan {

int32_t FileBlockSource::ReadAt(int64_t offset, uint8_t *buffer, uint32_t count) {
    if (plat::SeekFile(file_, offset, plat::SeekFrom::Start) != offset) return -1;
    // A read may come back short before the end of the file; only a read of nothing is the end.
    uint32_t got = 0;
    while (got < count) {
        const int32_t n = plat::ReadFile(file_, buffer + got, count - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    return static_cast<int32_t>(got);
}

int32_t MemoryBlockSource::ReadAt(int64_t offset, uint8_t *buffer, uint32_t count) {
    if (offset < 0) return -1;
    if (static_cast<uint64_t>(offset) >= size_) return 0;
    const size_t n = std::min<size_t>(count, size_ - static_cast<size_t>(offset));
    std::memcpy(buffer, data_ + offset, n);
    return static_cast<int32_t>(n);
}

}  // namespace macscan
