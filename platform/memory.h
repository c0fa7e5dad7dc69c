// Movable global memory blocks by 16-bit handle.
//
// A block is allocated, locked to get its address, unlocked, and freed. The address stays valid
// only while the block is locked; freeing a locked block is allowed and frees it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/api.h"

namespace plat {

enum GlobalFlags : uint16_t {
    kGmemMoveable = 0x0002,
    kGmemZeroInit = 0x0040,
};

// Allocates a block of `size` bytes (zero-filled with kGmemZeroInit). 0 on failure, with DOS
// error 8. A size of 0 is allowed and gives a block of no bytes.
VELPLAT_API HGLOBAL GlobalAlloc(uint16_t flags, uint32_t size);
// Changes a block's size, keeping its contents (new bytes zero with kGmemZeroInit). 0 on failure,
// the old block then untouched.
VELPLAT_API HGLOBAL GlobalReAlloc(HGLOBAL block, uint32_t size, uint16_t flags);
// Locks the block and gives its address; nullptr for a handle that is not allocated.
VELPLAT_API void *GlobalLock(HGLOBAL block);
// Unlocks once; gives true while the block is still locked.
VELPLAT_API bool GlobalUnlock(HGLOBAL block);
// Frees the block; gives 0 on success, the handle itself when it was not allocated.
VELPLAT_API HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for a handle that is not allocated.
VELPLAT_API uint32_t GlobalSize(HGLOBAL block);
// The lock count of a block.
VELPLAT_API uint16_t GlobalLockCount(HGLOBAL block);

// The largest block the platform would hand out now: the memory the system reports available
// (file cache it would drop included), capped at kLargestFreeBlockCap, or the test override
// (platform/fault.h).
VELPLAT_API uint32_t GlobalLargestFree();
inline constexpr uint32_t kLargestFreeBlockCap = 1024u * 1024 * 1024;

// How many blocks this process holds (tests use it to show that no path leaks a block).
VELPLAT_API int GlobalBlockCount();

// Frees a block when it goes out of scope (unlocking it first if locked).
class GlobalGuard {
public:
    GlobalGuard() = default;
    explicit GlobalGuard(HGLOBAL block) : block_(block) {}
    GlobalGuard(const GlobalGuard &) = delete;
    GlobalGuard &operator=(const GlobalGuard &) = delete;
    GlobalGuard(GlobalGuard &&other) noexcept : block_(other.release()) {}
    GlobalGuard &operator=(GlobalGuard &&other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~GlobalGuard() { reset(); }

    HGLOBAL get() const { return block_; }
    explicit operator bool() const { return block_ != 0; }
    HGLOBAL release() {
        HGLOBAL b = block_;
        block_ = 0;
        return b;
    }
    void reset(HGLOBAL block = 0) {
        if (block_ != 0) GlobalFree(block_);
        block_ = block;
    }

private:
    HGLOBAL block_ = 0;
};

}  // namespace plat
