#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/internal.h"

namespace plat {
namespace {

struct Block {
    void *data = nullptr;
    uint32_t size = 0;
    uint16_t locks = 0;
    bool used = false;
};

// Handles are even, from 2 up, so that 0 stays "no block" and a stray small number is no handle.
std::vector<Block> &Blocks() {
    static std::vector<Block> blocks;
    return blocks;
}
int gBlockCount = 0;

Block *Find(HGLOBAL handle) {
    if (handle == 0 || (handle & 1) != 0) return nullptr;
    size_t index = handle / 2 - 1;
    if (index >= Blocks().size() || !Blocks()[index].used) return nullptr;
    return &Blocks()[index];
}

bool Injected() {
    if (uint16_t e = detail::InjectedFailure(fault::Op::Alloc)) {
        detail::FailDos(e);
        return true;
    }
    return false;
}

// Large blocks (an index build's pages) are worked on at random places: backing them with huge
// pages where the system offers them spares a translation miss on nearly every access. Only
// the whole huge pages inside the block are marked; the advice is a hint and may be refused.
void AskForHugePages(void *data, size_t size) {
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (size < 2 * kHuge) return;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

// What the system can give without swapping: MemAvailable counts the file cache it would drop
// (a machine that has read big files shows little MemFree but much available); the free
// pages where that line is missing. 0 when neither can be told.
uint64_t AvailableMemory() {
    if (std::FILE *f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        unsigned long long kib = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
        std::fclose(f);
        if (found) return uint64_t(kib) * 1024;
    }
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return uint64_t(pages) * uint64_t(pageSize);
}

}  // namespace

HGLOBAL GlobalAlloc(uint16_t flags, uint32_t size) {
    if (Injected()) return 0;
    auto &blocks = Blocks();
    size_t index = 0;
    while (index < blocks.size() && blocks[index].used) ++index;
    if (index >= 0x7FFF) {
        detail::FailDos(kDosNotEnoughMemory);
        return 0;
    }
    // The table's room first: its growth may throw, and then no block is lost.
    if (index == blocks.size()) blocks.push_back({});
    // One byte at least, so that a block of size 0 still has an address to lock.
    void *data = (flags & kGmemZeroInit) ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
    if (data == nullptr) {
        detail::FailDos(kDosNotEnoughMemory);
        return 0;
    }
    AskForHugePages(data, size);
    blocks[index] = {data, size, 0, true};
    ++gBlockCount;
    return static_cast<HGLOBAL>((index + 1) * 2);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, uint32_t size, uint16_t flags) {
    Block *b = Find(handle);
    if (b == nullptr) {
        detail::FailDos(kDosInvalidBlock);
        return 0;
    }
    if (Injected()) return 0;
    void *data = std::realloc(b->data, size ? size : 1);
    if (data == nullptr) {
        detail::FailDos(kDosNotEnoughMemory);
        return 0;
    }
    if ((flags & kGmemZeroInit) && size > b->size) std::memset(static_cast<char *>(data) + b->size, 0, size - b->size);
    b->data = data;
    b->size = size;
    return handle;
}

void *GlobalLock(HGLOBAL handle) {
    Block *b = Find(handle);
    if (b == nullptr) return nullptr;
    ++b->locks;
    return b->data;
}

bool GlobalUnlock(HGLOBAL handle) {
    Block *b = Find(handle);
    if (b == nullptr || b->locks == 0) return false;
    return --b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Block *b = Find(handle);
    if (b == nullptr) return handle;
    std::free(b->data);
    *b = {};
    --gBlockCount;
    return 0;
}

uint32_t GlobalSize(HGLOBAL handle) {
    Block *b = Find(handle);
    return b ? b->size : 0;
}

uint16_t GlobalLockCount(HGLOBAL handle) {
    Block *b = Find(handle);
    return b ? b->locks : 0;
}

uint32_t GlobalLargestFree() {
    uint32_t value = 0;
    if (detail::LargestFreeOverride(&value)) return value;
    uint64_t available = AvailableMemory();
    if (available == 0) return kLargestFreeBlockCap;
    return available > kLargestFreeBlockCap ? kLargestFreeBlockCap : static_cast<uint32_t>(available);
}

int GlobalBlockCount() { return gBlockCount; }

}  // namespace plat
