/*
 * Keeps a fixed table of global memory handles, so that blocks still held can be released in one
 * sweep. TakeWorkBlock enters a handle and the two free functions clear it. WorkBlock pairs one
 * handle with its lock, and consults the table again before releasing, because the sweep may have
 * come first.
 */
#include "tablestore/work_blocks.h"

#include "tablestore/error_cell.h"

namespace ts {
namespace {
plat::HGLOBAL g_workBlocks[kWorkBlockEntries] = {};
}

plat::HGLOBAL TakeWorkBlock(uint32_t size) {
    int slot = -1;
    for (int i = 0; i < kWorkBlockEntries; ++i) {
        if (g_workBlocks[i] == 0) {
            slot = i;
            break;
        }
    }
    // The entry is sought before allocating, so a full table fails with no block to give back.
    if (slot < 0) {
        SetErrorCell(kErrNoMemory);
        return 0;
    }
    plat::HGLOBAL block = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, size);
    if (block == 0) {
        SetErrorCell(kErrNoMemory);
        return 0;
    }
    g_workBlocks[slot] = block;
    return block;
}

void FreeWorkBlock(plat::HGLOBAL block) {
    if (block == 0) return;
    for (auto &entry : g_workBlocks)
        if (entry == block) entry = 0;
    plat::GlobalFree(block);
}

void FreeAllWorkBlocks() {
    for (auto &entry : g_workBlocks) {
        if (entry == 0) continue;
        while (plat::GlobalLockCount(entry) > 0) plat::GlobalUnlock(entry);
        // The lock count is zero by now, even for a block that a live WorkBlock held; that
        // object's data() must not be used afterwards.
        plat::GlobalFree(entry);
        entry = 0;
    }
}

int WorkBlockCount() {
    int n = 0;
    for (auto entry : g_workBlocks) n += entry != 0;
    return n;
}

WorkBlock::WorkBlock(uint32_t size) {
    block_ = TakeWorkBlock(size);
    if (block_ == 0) return;
    data_ = static_cast<uint8_t *>(plat::GlobalLock(block_));
    if (data_ == nullptr) {
        // The handle is already registered, so it is given back here; with block_ at 0 the
        // destructor then does nothing.
        FreeWorkBlock(block_);
        block_ = 0;
        SetErrorCell(kErrNoMemory);
        return;
    }
    size_ = size;
}

WorkBlock::WorkBlock(WorkBlock &&other) noexcept
    : block_(other.block_), data_(other.data_), size_(other.size_) {
    // The source is emptied so that its destructor does not free the block now owned here.
    other.block_ = 0;
    other.data_ = nullptr;
    other.size_ = 0;
}

WorkBlock &WorkBlock::operator=(WorkBlock &&other) noexcept {
    if (this != &other) {
        reset();
        block_ = other.block_;
        data_ = other.data_;
        size_ = other.size_;
        other.block_ = 0;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void WorkBlock::reset() {
    if (block_ == 0) return;
    // A block already released by FreeAllWorkBlocks is no longer registered: leave it alone.
    bool registered = false;
    for (auto entry : g_workBlocks) registered |= entry == block_;
    if (registered) {
        plat::GlobalUnlock(block_);
        FreeWorkBlock(block_);
    }
    block_ = 0;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace ts
