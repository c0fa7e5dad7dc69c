// The page cache of an index build: C pages and a directory of {page, place, age}; age 1 is the
// most recently used. Changed pages are written when they are evicted or the build ends.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "platform/memory.h"

namespace ts {

class PageCache {
public:
    // Takes the memory for `capacity` pages; check ok() (false: 112).
    explicit PageCache(int capacity);
    ~PageCache();
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

    bool ok() const { return pages_ != nullptr && directory_ != nullptr; }
    int capacity() const { return capacity_; }

    // Gives the page's place in the cache, reading it (and evicting the least recently used
    // page, which is written back) on a miss. nullptr with 150 or 55 in the error cell.
    uint8_t *Fetch(plat::HFILE file, uint32_t page);
    // The cached copy of a page, or nullptr when the cache does not hold it (ages unchanged).
    uint8_t *Held(uint32_t page);
    // Writes every held page back, in directory order.
    bool WriteAll(plat::HFILE file);

private:
    struct Entry {
        uint32_t page;
        uint16_t place;
        uint16_t age;
    };
    void Touch(int hit);

    int capacity_ = 0;
    int held_ = 0;
    plat::HGLOBAL pagesBlock_ = 0, directoryBlock_ = 0;
    uint8_t *pages_ = nullptr;
    Entry *directory_ = nullptr;
};

}  // namespace ts
