#include "tablestore/page_cache.h"

#include <cstring>

#include "tablestore/error_cell.h"
#include "tablestore/index.h"

namespace ts {

PageCache::PageCache(int capacity) : capacity_(capacity) {
    // Each place holds a page with room for the split work (kPageWork); the directory 10 bytes a
    // page in the file's original form, here a small struct.
    pagesBlock_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                                    uint32_t(capacity) * kPageWork);
    directoryBlock_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                                        uint32_t(capacity) * sizeof(Entry));
    if (pagesBlock_ == 0 || directoryBlock_ == 0) return;
    pages_ = static_cast<uint8_t *>(plat::GlobalLock(pagesBlock_));
    directory_ = static_cast<Entry *>(plat::GlobalLock(directoryBlock_));
}

PageCache::~PageCache() {
    if (pagesBlock_) plat::GlobalFree(pagesBlock_);
    if (directoryBlock_) plat::GlobalFree(directoryBlock_);
}

void PageCache::Touch(int hit) {
    uint16_t age = directory_[hit].age;
    for (int i = 0; i < held_; ++i)
        if (directory_[i].age < age) ++directory_[i].age;
    directory_[hit].age = 1;
}

uint8_t *PageCache::Held(uint32_t page) {
    for (int i = 0; i < held_; ++i)
        if (directory_[i].page == page) return pages_ + size_t(directory_[i].place) * kPageWork;
    return nullptr;
}

uint8_t *PageCache::Fetch(plat::HFILE file, uint32_t page) {
    for (int i = 0; i < held_; ++i) {
        if (directory_[i].page == page) {
            Touch(i);
            return pages_ + size_t(directory_[i].place) * kPageWork;
        }
    }
    int slot;
    if (held_ < capacity_) {
        slot = held_;
        directory_[slot].place = uint16_t(slot);
        for (int i = 0; i < held_; ++i) ++directory_[i].age;
        ++held_;
    } else {
        slot = 0;
        for (int i = 0; i < held_; ++i)
            if (directory_[i].age == capacity_) slot = i;
        uint8_t *victim = pages_ + size_t(directory_[slot].place) * kPageWork;
        if (!WritePage(file, victim, directory_[slot].page)) return nullptr;
        for (int i = 0; i < held_; ++i)
            if (i != slot) ++directory_[i].age;
    }
    directory_[slot].page = page;
    directory_[slot].age = 1;
    uint8_t *place = pages_ + size_t(directory_[slot].place) * kPageWork;
    if (!ReadPage(file, page, place)) {
        // The place holds nothing usable now; drop it from the directory.
        directory_[slot] = directory_[held_ - 1];
        --held_;
        for (int i = 0; i < held_; ++i) directory_[i].age = uint16_t(i + 1);
        return nullptr;
    }
    return place;
}

bool PageCache::WriteAll(plat::HFILE file) {
    for (int i = 0; i < held_; ++i)
        if (!WritePage(file, pages_ + size_t(directory_[i].place) * kPageWork, directory_[i].page))
            return false;
    return true;
}

}  // namespace ts
