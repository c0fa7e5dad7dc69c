// Walks a run of records forward or backward through one working buffer.
//
// Records are read many at a time (up to kScanBufferBytes), which is what makes a scan of a big
// table cost little more than reading it. What a caller sees is what reading one record at a
// time would give: the records in order, and 44 at the first record that the file cannot give
// in full (a short read, or a header that counts more records than the file holds); every
// record before that one is handed out first.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "tablestore/work_blocks.h"

namespace jax {

inline constexpr uint32_t kScanBufferBytes = 1u << 20;

class RecordScanner {
public:
    RecordScanner() = default;
    RecordScanner(const RecordScanner &) = delete;
    RecordScanner &operator=(const RecordScanner &) = delete;
    ~RecordScanner() = default;

    // Takes the working buffer for records of this length (48 when it cannot be had).
    int16_t Prepare(uint16_t recordLength, uint32_t recordsAtMost);
    // Starts the walk from record `first` to record `last` (inclusive), step +1 or -1.
    void Start(plat::HFILE file, uint32_t headerLength, uint32_t first, uint32_t last, int step);
    // The next record, or nullptr at the end or on a failure (then code() is 44).
    char *Next(uint32_t *recordNumber);
    int16_t code() const { return code_; }
    // How many records were handed out.
    uint32_t handed() const { return handed_; }

private:
    void Fill();

    ts::WorkBlock block_;
    char *buffer_ = nullptr;
    uint32_t capacity_ = 0;  // records the buffer holds
    uint16_t recordLength_ = 0;
    plat::HFILE file_ = plat::kNoFile;
    uint32_t headerLength_ = 0;
    int64_t next_ = 0;          // the next record number to hand out
    int64_t last_ = 0;
    int step_ = 1;
    int64_t bufferFirst_ = 0;   // record number held at the buffer's start
    uint32_t bufferCount_ = 0;  // complete records in the buffer
    bool shortRead_ = false;    // the buffer ends before the records asked for
    bool loaded_ = false;
    int16_t code_ = 0;
    uint32_t handed_ = 0;
};

}  // namespace jax
