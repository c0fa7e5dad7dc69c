// Large-block reading and writing for the commands that pass over a whole file (COPY, EXPORT,
// IMPORT). The records and lines are still handled one at a time, each at its own position, but
// the bytes move between the file and a work block in large pieces, so that a million-record
// table costs a few hundred system calls instead of two million.
//
// A read that brings fewer bytes than the file holds is a short read (44), as with one read per
// record; a write that takes fewer bytes than given is a short write (55).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/files.h"
#include "tablestore/tablestore.h"

namespace jax {

// The size of the work block each stream takes.
inline constexpr uint32_t kStreamBlock = 1024 * 1024;

// A window onto a file from a start position onward.
class SourceWindow {
public:
    // Takes the work block (48) and stands at `start`.
    int16_t Open(plat::HFILE file, uint64_t start);
    // Makes at least `want` bytes (at most kStreamBlock) from the current position available,
    // fewer only where the file ends. 44 on a short or failed read, 60 when the seek fails.
    int16_t Fill(size_t want);
    const uint8_t *data() const { return block_.data() + head_; }
    size_t available() const { return tail_ - head_; }
    // No bytes of the file remain beyond what is available.
    bool atFileEnd() const { return filePos_ >= fileSize_; }
    void Consume(size_t n) { head_ += n; }
    uint64_t position() const { return filePos_ - (tail_ - head_); }

private:
    plat::HFILE file_ = plat::kNoFile;
    ts::WorkBlock block_;
    size_t head_ = 0, tail_ = 0;
    uint64_t filePos_ = 0, fileSize_ = 0;
};

// Bytes on their way into a file at its current position.
class SinkBuffer {
public:
    // Takes the work block (48).
    int16_t Open(plat::HFILE file);
    // 55 when a flush comes short.
    int16_t Append(const void *bytes, size_t n);
    int16_t Flush();
    // Space in the buffer for building a piece in place: Reserve gives room for n bytes (at
    // most kStreamBlock), Commit counts how many were used.
    uint8_t *Reserve(size_t n, int16_t *code);
    void Commit(size_t n) { used_ += n; }

private:
    plat::HFILE file_ = plat::kNoFile;
    ts::WorkBlock block_;
    size_t used_ = 0;
};

}  // namespace jax
