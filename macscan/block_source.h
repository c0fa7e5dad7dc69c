// Where the blocks of a macro come from: an open file, or bytes in memory (tests, fuzzing).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace macscan {

class BlockSource {
public:
    virtual ~BlockSource() = default;
    // Reads up to `count` bytes starting at `offset` into `buffer`; gives the bytes read, fewer
    // than `count` only at the end of the data, or -1 when the data cannot be read.
    virtual int32_t ReadAt(int64_t offset, uint8_t *buffer, uint32_t count) = 0;
};

// A file open through the platform; it stays owned by the caller.
class FileBlockSource final : public BlockSource {
public:
    explicit FileBlockSource(plat::HFILE file) : file_(file) {}
    int32_t ReadAt(int64_t offset, uint8_t *buffer, uint32_t count) override;

private:
    plat::HFILE file_;
};

class MemoryBlockSource final : public BlockSource {
public:
    MemoryBlockSource(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    int32_t ReadAt(int64_t offset, uint8_t *buffer, uint32_t count) override;

private:
    const uint8_t *data_;
    size_t size_;
};

}  // namespace macscan
