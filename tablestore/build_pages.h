// The pages of an index being built, held in memory: page n lies at a fixed place, in blocks of
// kPagesPerBlock places taken from the platform as the tree grows, up to a bound fixed at the
// start. The tree's pages are worked on where they lie: no copy into path buffers and no lookup.
//
// A place is a little longer than a page: putting an entry into a page that is not full moves
// its trailing entry up by one whole entry, which may reach past byte 512 (in a path buffer
// those bytes fall into the buffer's spare room). Only the first 512 bytes of a place belong to
// the page, and only they go to the file.
#pragma once
#include <cstdint>

#include "platform/files.h"
#include "platform/memory.h"

namespace ts::detail {

class BuildPages {
public:
    static constexpr uint32_t kPagesPerBlock = 16384;  // 9 to 10 MiB

    // Places for pages of `entrySize`-byte entries, at most `maxPages` of them (page 0, the
    // header page, has none). The bytes one page takes in memory: PlaceBytes(entrySize).
    BuildPages(uint32_t entrySize, uint32_t maxPages);
    ~BuildPages();
    BuildPages(const BuildPages &) = delete;
    BuildPages &operator=(const BuildPages &) = delete;

    static uint32_t PlaceBytes(uint32_t entrySize);

    // Whether the directory of blocks could be had (false: 112 in the error cell).
    bool ok() const { return directory_ != nullptr; }

    // The page's place; its cache lines are asked for at once, ahead of the search in it.
    // nullptr with 117 for a page that has no place.
    uint8_t *Level(int lvl, uint32_t page);
    // Places for every page numbered below `pages`. false when that passes the bound (full()
    // then holds, and the error cell is untouched) or with 112 when a block cannot be had.
    bool Reserve(uint32_t pages);
    bool Store(uint32_t page, const uint8_t *data, bool isNew);
    bool full() const { return full_; }

    // Writes pages 1 to count - 1 after the header page, a megabyte at a time. false with 55
    // when a write comes short, 48 without a work block.
    bool WriteTo(plat::HFILE file, uint32_t count) const;
    // Gives every block back.
    void Release();

private:
    uint8_t *Place(uint32_t page) const {
        return blocks_[page / kPagesPerBlock] + size_t(page % kPagesPerBlock) * placeBytes_;
    }

    uint32_t placeBytes_;
    uint32_t maxPages_;
    uint32_t blockCount_ = 0;  // blocks taken
    bool full_ = false;
    plat::HGLOBAL directoryBlock_ = 0;
    plat::HGLOBAL *directory_ = nullptr;  // the blocks' handles
    uint8_t **blocks_ = nullptr;          // and their addresses
};

}  // namespace ts::detail
