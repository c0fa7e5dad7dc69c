/*
 * Keeps fixed-size file pages in one memory block and serves them by page number. A lookup goes
 * through a hash table to a place number, which indexes both the page bytes and the directory
 * entry. On a miss, a place is taken, filled, entered in the table and linked at the newest end of
 * the use order. No place is marked as changed, so eviction and the final write-out write each
 * page they meet, altered or not. Page number 0 marks an empty place and so cannot be cached.
 */
#include "tablestore/page_cache.h"

#include <cstring>

#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/index.h"

namespace ts {

namespace {
constexpr int32_t kNone = -1;

// Capacity 5 gives 16 slots: 8 is below 10, so it doubles once. At most half the slots are ever
// filled, so every probe meets an empty one and ends.
uint32_t TableSlotsFor(int capacity) {
    uint32_t slots = 8;
    while (slots < uint32_t(capacity) * 2u) slots *= 2;
    return slots;
}
}  // namespace

PageCache::PageCache(int capacity) : capacity_(capacity) {
    // Block sizes are 32-bit: a capacity whose pages would not fit one block gets no memory
    // (112) instead of a block of the wrapped size.
    if (capacity <= 0 || uint64_t(capacity) * kPageSize > UINT32_MAX) return;
    // The page check above bounds the other two blocks as well, since a directory entry and its
    // table slots take far fewer bytes than a page.
    uint32_t slots = TableSlotsFor(capacity);
    tableMask_ = slots - 1;
    pagesBlock_ = plat::GlobalAlloc(plat::kGmemMoveable, uint32_t(capacity) * kPageSize);
    placesBlock_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                                     uint32_t(capacity) * sizeof(Place));
    tableBlock_ = plat::GlobalAlloc(plat::kGmemMoveable, slots * sizeof(int32_t));
    // Returning here leaves the pointers null, so ok() is false; the destructor frees whichever
    // blocks were obtained.
    if (pagesBlock_ == 0 || placesBlock_ == 0 || tableBlock_ == 0) return;
    pages_ = static_cast<uint8_t *>(plat::GlobalLock(pagesBlock_));
    places_ = static_cast<Place *>(plat::GlobalLock(placesBlock_));
    table_ = static_cast<int32_t *>(plat::GlobalLock(tableBlock_));
    if (table_ != nullptr)
        for (uint32_t i = 0; i < slots; ++i) table_[i] = kNone;
}

PageCache::~PageCache() {
    if (pagesBlock_) plat::GlobalFree(pagesBlock_);
    if (placesBlock_) plat::GlobalFree(placesBlock_);
    if (tableBlock_) plat::GlobalFree(tableBlock_);
}

uint8_t *PageCache::Data(int32_t place) const { return pages_ + size_t(place) * kPageSize; }

// ---- the table from page number to place ----

uint32_t PageCache::Slot(uint32_t page) const { return (page * 0x9E3779B1u) & tableMask_; }

// Stopping at the first empty slot is right only because Unmap leaves no gap inside a run.
int32_t PageCache::Find(uint32_t page) const {
    for (uint32_t i = Slot(page);; i = (i + 1) & tableMask_) {
        int32_t place = table_[i];
        if (place == kNone) return kNone;
        if (places_[place].page == page) return place;
    }
}

void PageCache::Map(uint32_t page, int32_t place) {
    uint32_t i = Slot(page);
    while (table_[i] != kNone) i = (i + 1) & tableMask_;
    table_[i] = place;
}

// The table holds places, not page numbers, so the place must still carry its page number when
// this runs.
void PageCache::Unmap(uint32_t page) {
    uint32_t i = Slot(page);
    while (table_[i] != kNone && places_[table_[i]].page != page) i = (i + 1) & tableMask_;
    if (table_[i] == kNone) return;
    table_[i] = kNone;
    // Close the gap: a later entry of the run moves back unless its home slot lies cyclically
    // after the gap and at or before where it stands.
    for (uint32_t j = (i + 1) & tableMask_; table_[j] != kNone; j = (j + 1) & tableMask_) {
        uint32_t home = Slot(places_[table_[j]].page);
        // With 8 slots, a gap at 6 and an entry at 1, home 7 stays, as its probe never passes 6;
        // home 6 moves back, or Find would stop at the gap.
        bool staysPut = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (staysPut) continue;
        table_[i] = table_[j];
        table_[j] = kNone;
        i = j;
    }
}

// ---- the use order ----

void PageCache::Unlink(int32_t place) {
    Place &p = places_[place];
    if (p.newer != kNone) places_[p.newer].older = p.older;
    else newest_ = p.older;
    if (p.older != kNone) places_[p.older].newer = p.newer;
    else oldest_ = p.newer;
    p.newer = p.older = kNone;
}

void PageCache::LinkNewest(int32_t place) {
    Place &p = places_[place];
    p.newer = kNone;
    p.older = newest_;
    if (newest_ != kNone) places_[newest_].newer = place;
    newest_ = place;
    if (oldest_ == kNone) oldest_ = place;
}

// The place returned is in neither the table nor the use order; the caller must link it again, or
// it is never reused.
int32_t PageCache::TakePlace(plat::HFILE file) {
    int32_t place;
    if (used_ < capacity_) {
        place = used_++;
        places_[place] = {0, kNone, kNone};
        return place;
    }
    place = oldest_;
    Place &victim = places_[place];
    if (victim.page != 0) {
        // A failed write leaves the victim mapped and linked, so its contents are still held.
        if (!WritePage(file, Data(place), victim.page)) return kNone;
        Unmap(victim.page);
        victim.page = 0;
    }
    Unlink(place);
    return place;
}

// ---- the operations ----

uint8_t *PageCache::Held(uint32_t page) {
    int32_t place = Find(page);
    return place == kNone ? nullptr : Data(place);
}

void PageCache::Touch(uint32_t page) {
    int32_t place = Find(page);
    if (place != kNone && place != newest_) {
        Unlink(place);
        LinkNewest(place);
    }
}

// The pointer holds good only until a later Fetch or Adopt reuses the place.
uint8_t *PageCache::Fetch(plat::HFILE file, uint32_t page) {
    int32_t place = Find(page);
    if (place != kNone) {
        if (place != newest_) {
            Unlink(place);
            LinkNewest(place);
        }
        return Data(place);
    }
    place = TakePlace(file);
    if (place == kNone) return nullptr;
    if (!ReadAt(file, uint64_t(page) * kPageSize, Data(place), kPageSize, kErrIndexRead)) {
        // The place holds nothing usable; it is the first to be taken again.
        Place &p = places_[place];
        // Linked at the oldest end with page 0, the place is reused without a write or an
        // unmapping.
        p.page = 0;
        p.newer = oldest_;
        p.older = kNone;
        if (oldest_ != kNone) places_[oldest_].older = place;
        oldest_ = place;
        if (newest_ == kNone) newest_ = place;
        return nullptr;
    }
    places_[place].page = page;
    Map(page, place);
    LinkNewest(place);
    return Data(place);
}

bool PageCache::Adopt(plat::HFILE file, uint32_t page, const uint8_t *data) {
    if (uint8_t *held = Held(page)) {
        std::memcpy(held, data, kPageSize);
        return true;
    }
    int32_t place = TakePlace(file);
    if (place == kNone) return false;
    std::memcpy(Data(place), data, kPageSize);
    places_[place].page = page;
    Map(page, place);
    LinkNewest(place);
    return true;
}

// Stops at the first failed write; pages in lower places are already in the file by then.
bool PageCache::WriteAll(plat::HFILE file) {
    for (int32_t place = 0; place < used_; ++place)
        if (places_[place].page != 0 && !WritePage(file, Data(place), places_[place].page))
            return false;
    return true;
}

}  // namespace ts
