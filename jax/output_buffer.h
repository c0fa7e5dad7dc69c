// Appends records to an output file through one working buffer, so that a table is written in
// large pieces. A write that comes short is 55.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "tablestore/work_blocks.h"

namespace jax {

inline constexpr uint32_t kOutputBufferBytes = 1u << 20;

class OutputBuffer {
public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer &) = delete;
    OutputBuffer &operator=(const OutputBuffer &) = delete;
    ~OutputBuffer() = default;

    // Takes the buffer for records of this length (48 when it cannot be had).
    int16_t Prepare(plat::HFILE file, uint16_t recordLength);
    // Adds one record; gives 0 or 55.
    int16_t Append(const char *record);
    // Writes what is held; gives 0 or 55.
    int16_t Flush();

private:
    ts::WorkBlock block_;
    char *buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t used_ = 0;
    uint16_t recordLength_ = 0;
    plat::HFILE file_ = plat::kNoFile;
};

}  // namespace jax
