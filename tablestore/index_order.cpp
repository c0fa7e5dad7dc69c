/*
 * Loads the pages of an index into compact arrays, then hands out the leaves' record numbers in
 * tree order, a batch at a time. Load must succeed before Next is called: it fills the arrays and
 * resets the walk. Next copies from the current leaf; once that is used up, NextLeaf climbs to a
 * branch with a child left and Descend goes down from there. The path and leaf fields keep the
 * place between calls, and the file is not read again after Load.
 */
#include "tablestore/index_order.h"

#include <algorithm>
#include <cstring>

#include "platform/endian.h"
#include "tablestore/error_cell.h"

namespace ts {

namespace {

constexpr uint32_t kReadBytes = 1u << 20;
constexpr uint32_t kPagesPerRead = kReadBytes / kPageSize;

constexpr uint32_t kPresent = 1u << 31;  // the file holds the page whole
constexpr uint32_t kLeaf = 1u << 30;
constexpr uint32_t kDamaged = 1u << 29;  // its count is above keysPerPage
constexpr uint32_t kCountMask = 0xFFFF;

// A 4-byte field of a page; the bytes past the page's 512 read as zero, as they do in the
// engine's page buffers (the last child of a full branch may reach past the page).
uint32_t FieldAt(const uint8_t *page, uint32_t offset) {
    if (offset + 4 <= kPageSize) return plat::LoadU32(page + offset);
    uint8_t bytes[4] = {};
    if (offset < kPageSize) std::memcpy(bytes, page + offset, kPageSize - offset);
    return plat::LoadU32(bytes);
}

bool Damaged() {
    SetErrorCell(kErrIndexDamaged);
    return false;
}

}  // namespace

// The extra slot per page is for a branch, which has one child more than keys. With 1000 pages of
// 20 keys this gives 8000 + 84000 = 92000 bytes; Load's read buffer is not counted.
uint64_t IndexOrderReader::BytesFor(const IndexHeader &header) {
    uint64_t pages = header.nextFree;
    return pages * 2 * sizeof(uint32_t) + pages * (uint64_t(header.keysPerPage) + 1) * sizeof(uint32_t);
}

bool IndexOrderReader::Load(const OpenIndex &index) {
    header_ = index.header();
    const uint32_t pages = header_.nextFree, es = header_.entrySize;
    pagesBlock_ = WorkBlock(pages * 2 * uint32_t(sizeof(uint32_t)));
    dataBlock_ = WorkBlock(std::max<uint32_t>(1, pages * (header_.keysPerPage + 1u) * uint32_t(sizeof(uint32_t))));
    WorkBlock chunk(kReadBytes);
    if (!pagesBlock_.ok() || !dataBlock_.ok() || !chunk.ok()) return false;
    pageWord_ = reinterpret_cast<uint32_t *>(pagesBlock_.data());
    pageStart_ = pageWord_ + pages;
    data_ = reinterpret_cast<uint32_t *>(dataBlock_.data());
    uint32_t used = 0;
    // Starts at page 1 because 0 is never a tree page: as a root it means an empty index, as a
    // first child it marks a leaf.
    for (uint32_t first = 1; first < pages; first += kPagesPerRead) {
        uint32_t want = std::min(kPagesPerRead, pages - first);
        int32_t got = plat::ReadFileAt(index.file(), int64_t(first) * kPageSize, chunk.data(), want * kPageSize);
        if (got < 0) {
            SetErrorCell(kErrIndexRead);
            return false;
        }
        // A page cut off by the end of the file is dropped: with 512-byte pages, 1300 bytes read
        // give 2 whole pages.
        uint32_t whole = uint32_t(got) / kPageSize;
        for (uint32_t i = 0; i < whole; ++i) {
            const uint8_t *page = chunk.data() + size_t(i) * kPageSize;
            uint32_t count = plat::LoadU32(page), n = first + i;
            pageStart_[n] = used;
            if (count > header_.keysPerPage) {
                // Only noted here, so a bad page fails the walk if it is reached and does no harm
                // otherwise.
                pageWord_[n] = kPresent | kDamaged;
                continue;
            }
            bool leaf = plat::LoadU32(page + 4) == 0;
            pageWord_[n] = kPresent | (leaf ? kLeaf : 0) | count;
            if (leaf) {
                // The record number is the second 4-byte field of an entry, after the child.
                for (uint32_t e = 0; e < count; ++e) data_[used++] = FieldAt(page, 4 + e * es + 4);
            } else {
                for (uint32_t e = 0; e <= count; ++e) data_[used++] = FieldAt(page, 4 + e * es);
            }
        }
        if (whole < want) break;  // the file ends early: the pages beyond are not there
    }
    depth_ = -1;
    leafAt_ = leafCount_ = 0;
    leavesVisited_ = 0;
    done_ = header_.root == 0;
    return true;
}

bool IndexOrderReader::Descend(int lvl, uint32_t page) {
    for (;; ++lvl) {
        if (lvl >= kPathLevels || page == 0 || page >= header_.nextFree) return Damaged();
        uint32_t word = pageWord_[page];
        if ((word & kPresent) == 0) {
            SetErrorCell(kErrIndexRead);
            return false;
        }
        if (word & kDamaged) return Damaged();
        uint32_t count = word & kCountMask;
        if (word & kLeaf) {
            if (count == 0) return Damaged();  // only an empty index has no keys, and no root
            // Pages are numbered from 1, so at most nextFree - 1 leaves exist: with nextFree 4 the
            // fourth visit fails.
            if (++leavesVisited_ >= header_.nextFree) return Damaged();
            depth_ = lvl;
            leafPage_ = page;
            leafAt_ = 0;
            leafCount_ = count;
            return true;
        }
        // Child 0 is taken right below, so the next one to take is 1.
        path_[lvl] = {page, 1};
        page = data_[pageStart_[page]];
    }
}

bool IndexOrderReader::NextLeaf() {
    if (depth_ < 0) return Descend(0, header_.root);
    // A branch of 2 keys has children 0 to 2; once next is 3 the level is used up and the climb
    // goes on. A root that is a leaf has no level above it and ends the walk.
    for (int lvl = depth_ - 1; lvl >= 0; --lvl) {
        Level &at = path_[lvl];
        uint32_t children = (pageWord_[at.page] & kCountMask) + 1;
        if (at.next >= children) continue;
        uint32_t child = data_[pageStart_[at.page] + at.next++];
        if (child == 0) return Damaged();
        return Descend(lvl + 1, child);
    }
    done_ = true;
    return false;
}

bool IndexOrderReader::Next(uint32_t *out, uint32_t max, uint32_t *got) {
    *got = 0;
    while (*got < max && !done_) {
        // Also true before the first leaf, as both are 0 after Load.
        if (leafAt_ == leafCount_) {
            if (!NextLeaf()) {
                // NextLeaf returns false for the end and for damage alike; done_ tells them apart.
                if (done_) break;
                return false;
            }
            continue;
        }
        // A leaf may be split between calls: with max 5 and leaves of 3 and 4, this call takes 3
        // and 2, the next starts at the third entry of the second leaf.
        uint32_t n = std::min(leafCount_ - leafAt_, max - *got);
        std::memcpy(out + *got, data_ + pageStart_[leafPage_] + leafAt_, size_t(n) * sizeof(uint32_t));
        leafAt_ += n;
        *got += n;
    }
    return true;
}

}  // namespace ts
