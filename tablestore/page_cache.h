// The page cache of an index build: C places of one page each, a directory of {page, place}
// kept in least-recently-used order, and a table from page number to place. Finding a page,
// marking it used and choosing the page to evict each take constant time, whatever C is, so a
// build may hold the whole tree. Changed pages are written when they are evicted or the build
// ends; which pages are held at any time changes no byte of the finished file, because every
// page ends up written with its last contents.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "platform/memory.h"

namespace ts {

class PageCache {
public:
    // Takes the memory for `capacity` pages and its directory; check ok() (false: 112).
    explicit PageCache(int capacity);
    ~PageCache();
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

    bool ok() const { return pages_ != nullptr && places_ != nullptr && table_ != nullptr; }
    int capacity() const { return capacity_; }

    // The page's 512 bytes in the cache, reading it (and evicting the least recently used
    // page, which is written back) on a miss. nullptr with 150 or 55 in the error cell.
    uint8_t *Fetch(plat::HFILE file, uint32_t page);
    // The cached copy of a page, or nullptr when the cache does not hold it (order unchanged).
    uint8_t *Held(uint32_t page);
    // Marks a held page the most recently used (a page used again from a path buffer).
    void Touch(uint32_t page);
    // Takes in a page just written to the file (a page a split or a new root made), so that the
    // next access finds it without reading; a held page is only brought up to date. false with
    // 55 when the evicted page cannot be written back.
    bool Adopt(plat::HFILE file, uint32_t page, const uint8_t *data);
    // Writes every held page back, in the order of their places.
    bool WriteAll(plat::HFILE file);

private:
    // One place: the page it holds (0: none) and its neighbours in the use order.
    struct Place {
        uint32_t page;
        int32_t newer;  // -1 at the most recently used end
        int32_t older;  // -1 at the least recently used end
    };
    uint8_t *Data(int32_t place) const;
    // A place for a page not held: a fresh one while there are, else the least recently used,
    // written back first. -1 with 55.
    int32_t TakePlace(plat::HFILE file);
    void Unlink(int32_t place);
    void LinkNewest(int32_t place);
    // The table from page number to place: open addressing, linear probing, 2^k slots of at
    // least twice the capacity; an empty slot holds -1.
    uint32_t Slot(uint32_t page) const;
    int32_t Find(uint32_t page) const;
    void Map(uint32_t page, int32_t place);
    void Unmap(uint32_t page);

    int capacity_ = 0;
    int32_t used_ = 0;  // places handed out so far
    int32_t newest_ = -1, oldest_ = -1;
    uint32_t tableMask_ = 0;
    plat::HGLOBAL pagesBlock_ = 0, placesBlock_ = 0, tableBlock_ = 0;
    uint8_t *pages_ = nullptr;
    Place *places_ = nullptr;
    int32_t *table_ = nullptr;
};

}  // namespace ts
