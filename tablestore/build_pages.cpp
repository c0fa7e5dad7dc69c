/*
 * Keeps the pages of a growing index in memory and writes them to the file in large pieces.
 * Reserve takes blocks and records each one's address and handle at the same position in two
 * arrays that share one allocation; Level and Store then find a page by arithmetic. Pages must be
 * reserved before they are stored, and WriteTo must run before Release.
 */
#include "tablestore/build_pages.h"

#include <algorithm>
#include <cstring>

#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/index_format.h"
#include "tablestore/work_blocks.h"

namespace ts::detail {

namespace {
constexpr uint32_t kCacheLine = 64;
constexpr uint32_t kWriteBlock = 1u << 20;
}  // namespace

uint32_t BuildPages::PlaceBytes(uint32_t entrySize) {
    // Putting an entry into a page of fewer than keysPerPage entries moves entries up to
    // number keysPerPage; that one ends here.
    uint32_t keysPerPage = kPageBody / entrySize;
    // If five 100-byte entries fill a page, the moved one ends at 4 + 6 * 100 = 604, which the
    // next line rounds up to 640, ten cache lines.
    uint32_t end = std::max(kPageSize, 4 + (keysPerPage + 1) * entrySize);
    return (end + kCacheLine - 1) / kCacheLine * kCacheLine;
}

BuildPages::BuildPages(uint32_t entrySize, uint32_t maxPages)
    : placeBytes_(PlaceBytes(entrySize)), maxPages_(maxPages) {
    // The added one covers a partly used last block: 20000 pages need 2 blocks of 16384. Reserve
    // never goes past maxPages_, so the directory never has to grow.
    uint32_t blocks = maxPages / kPagesPerBlock + 1;
    size_t bytes = size_t(blocks) * (sizeof(uint8_t *) + sizeof(plat::HGLOBAL));
    directoryBlock_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, uint32_t(bytes));
    if (directoryBlock_ == 0) {
        SetErrorCell(kErrCacheMemory);
        return;
    }
    auto *base = static_cast<uint8_t *>(plat::GlobalLock(directoryBlock_));
    blocks_ = reinterpret_cast<uint8_t **>(base);
    directory_ = reinterpret_cast<plat::HGLOBAL *>(base + size_t(blocks) * sizeof(uint8_t *));
}

BuildPages::~BuildPages() {
    // Has to come first, as it reads the handles out of the directory block freed next.
    Release();
    if (directoryBlock_) plat::GlobalFree(directoryBlock_);
}

void BuildPages::Release() {
    for (uint32_t i = 0; i < blockCount_; ++i) plat::GlobalFree(directory_[i]);
    blockCount_ = 0;
}

uint8_t *BuildPages::Level(int, uint32_t page) {
    // The limit counts whole blocks, so with one block taken pages 1 to 16383 pass, even if fewer
    // were reserved.
    if (page == 0 || page >= blockCount_ * kPagesPerBlock) {
        SetErrorCell(kErrIndexDamaged);
        return nullptr;
    }
    uint8_t *place = Place(page);
    // The search in a page touches a few of its lines in an order it learns as it goes; asking
    // for all of them now lets their loads overlap.
    for (uint32_t offset = 0; offset < kPageSize; offset += kCacheLine)
        __builtin_prefetch(place + offset);
    return place;
}

bool BuildPages::Reserve(uint32_t pages) {
    if (pages > maxPages_) {
        full_ = true;
        return false;
    }
    // When a block cannot be had, those already taken stay counted, so Release still frees them.
    while (blockCount_ * kPagesPerBlock < pages) {
        plat::HGLOBAL block = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                                                kPagesPerBlock * placeBytes_);
        if (block == 0) {
            SetErrorCell(kErrCacheMemory);
            return false;
        }
        directory_[blockCount_] = block;
        blocks_[blockCount_] = static_cast<uint8_t *>(plat::GlobalLock(block));
        ++blockCount_;
    }
    return true;
}

bool BuildPages::Store(uint32_t page, const uint8_t *data, bool) {
    uint8_t *place = Place(page);
    // A page edited through Level's pointer already lies in its place, and memcpy must not be
    // given overlapping ranges.
    if (place != data) std::memcpy(place, data, kPageSize);
    return true;
}

bool BuildPages::WriteTo(plat::HFILE file, uint32_t count) const {
    WorkBlock out(kWriteBlock);
    if (!out.ok()) return false;
    constexpr uint32_t kPagesPerWrite = kWriteBlock / kPageSize;
    // Places are longer than pages, so pages are first packed together in the work block. With
    // 2048 pages to a write, a count of 5000 goes out as 2048, 2048 and 903 pages.
    for (uint32_t first = 1; first < count; first += kPagesPerWrite) {
        uint32_t n = std::min(kPagesPerWrite, count - first);
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(out.data() + size_t(i) * kPageSize, Place(first + i), kPageSize);
        if (!WriteAt(file, uint64_t(first) * kPageSize, out.data(), n * kPageSize, kErrWrite))
            return false;
    }
    return true;
}

}  // namespace ts::detail
