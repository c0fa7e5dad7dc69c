// The work block table: the 32 movable memory blocks a command holds for its buffers. Taking a
// block records its handle in the first free entry; freeing it clears the entry. At the end of
// every command, and when the last engine id is given back, FreeAllWorkBlocks releases whatever
// is still registered.
#pragma once
#include <cstdint>

#include "platform/memory.h"

namespace ts {

inline constexpr int kWorkBlockEntries = 32;

// Allocates and registers a movable block of `size` bytes (zero-filled). 0 with 48 in the error
// cell when the memory cannot be had or every entry is taken.
plat::HGLOBAL TakeWorkBlock(uint32_t size);
// Frees a registered block and clears its entry (a block that is not registered is freed too).
void FreeWorkBlock(plat::HGLOBAL block);
// Unlocks and frees every registered block and clears the table.
void FreeAllWorkBlocks();
// Registered blocks right now.
int WorkBlockCount();

// A registered block, locked for as long as it lives.
class WorkBlock {
public:
    WorkBlock() = default;
    // Takes a block; check ok() (48 is in the error cell when it failed).
    explicit WorkBlock(uint32_t size);
    WorkBlock(const WorkBlock &) = delete;
    WorkBlock &operator=(const WorkBlock &) = delete;
    WorkBlock(WorkBlock &&other) noexcept;
    WorkBlock &operator=(WorkBlock &&other) noexcept;
    ~WorkBlock() { reset(); }

    bool ok() const { return data_ != nullptr; }
    uint8_t *data() const { return data_; }
    char *chars() const { return reinterpret_cast<char *>(data_); }
    uint32_t size() const { return size_; }
    void reset();

private:
    plat::HGLOBAL block_ = 0;
    uint8_t *data_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace ts
