/*
 * Tests memory blocks that are known by 16-bit handles: a block is allocated, locked to get a
 * pointer, unlocked and freed. Locks are counted for each block, and a freed number can be given
 * out again, so a handle means nothing after its free.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(Memory, AllocateLockUnlockFree) {
    // The count is compared with its starting value, so blocks held elsewhere in the process do
    // not matter.
    int before = plat::GlobalBlockCount();
    plat::HGLOBAL h = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, 4000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(plat::GlobalSize(h), 4000u);
    auto *p = static_cast<unsigned char *>(plat::GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(plat::GlobalLockCount(h), 1);
    EXPECT_NE(plat::GlobalLock(h), nullptr);
    EXPECT_TRUE(plat::GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(plat::GlobalUnlock(h));  // now unlocked
    EXPECT_FALSE(plat::GlobalUnlock(h));  // unlocking an unlocked block changes nothing
    // Success gives 0, while a refused free gives the handle back, as the second free below shows.
    EXPECT_EQ(plat::GlobalFree(h), 0);
    EXPECT_EQ(plat::GlobalBlockCount(), before);
    // A freed handle is no block any more.
    EXPECT_EQ(plat::GlobalLock(h), nullptr);
    EXPECT_EQ(plat::GlobalFree(h), h);
    EXPECT_EQ(plat::GlobalSize(h), 0u);
}

TEST(Memory, ReAllocKeepsContentsAndZeroFillsGrowth) {
    plat::GlobalGuard g(plat::GlobalAlloc(plat::kGmemMoveable, 4));
    ASSERT_TRUE(g);
    std::memcpy(plat::GlobalLock(g.get()), "abcd", 4);
    plat::GlobalUnlock(g.get());
    // Growing from 4 to 8 bytes keeps the handle, and the zero-init flag clears bytes 4 to 7. The
    // pointer is fetched again afterwards because the block may have moved.
    ASSERT_EQ(plat::GlobalReAlloc(g.get(), 8, plat::kGmemZeroInit), g.get());
    auto *p = static_cast<char *>(plat::GlobalLock(g.get()));
    EXPECT_EQ(std::memcmp(p, "abcd\0\0\0\0", 8), 0);
    plat::GlobalUnlock(g.get());
    EXPECT_EQ(plat::GlobalReAlloc(999, 8, 0), 0);
}

TEST(Memory, HandlesAreSixteenBitAndReused) {
    plat::HGLOBAL a = plat::GlobalAlloc(0, 1);
    plat::HGLOBAL b = plat::GlobalAlloc(0, 0);  // a block of no bytes still locks
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(plat::GlobalLock(b), nullptr);
    plat::GlobalFree(a);
    plat::HGLOBAL c = plat::GlobalAlloc(0, 1);
    // The number freed from the first block is reused while the second block still holds its own.
    EXPECT_EQ(c, a);
    plat::GlobalFree(b);
    plat::GlobalFree(c);
    EXPECT_EQ(plat::GlobalLock(1), nullptr);  // odd numbers are never handles
}

TEST(Memory, LargestFreeBlockIsSoundAndOverridable) {
    uint32_t largest = plat::GlobalLargestFree();
    EXPECT_GT(largest, 64u * 1024);
    EXPECT_LE(largest, plat::kLargestFreeBlockCap);
    plat::fault::SetLargestFree(12345);
    EXPECT_EQ(plat::GlobalLargestFree(), 12345u);
    plat::fault::Reset();
    // The real figure is back: it was above 65536 earlier, so it cannot be mistaken for 12345.
    EXPECT_EQ(plat::GlobalLargestFree() > 12345u, true);
}

}  // namespace
