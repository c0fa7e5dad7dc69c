// Inserting a key: descend to the leaf, put the entry in its place, split full pages on the way
// back up and grow a new root when the old one splits.
//
// Before anything is written the insert knows how many pages it will add (one per full page on
// its path, one more when the root splits), so that a full disk (46) stops it with the file as
// it was. Each split writes the new right page before the shortened left one, so that a failed
// write leaves every key reachable.
#include <cstring>

#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_insert.h"
#include "tablestore/index_internal.h"

namespace ts {
using detail::Page;

namespace {

// The insertion place of the new key in a page: the first entry that goes after it, found by
// testing the first and last entries and halving the range between them. 164 when an equal key
// is met and duplicates are off.
bool FindPlace(const OpenIndex &index, const Page &p, const detail::Probe &key, KeyOrder order,
               uint32_t *place) {
    const IndexSettings &s = index.settings();
    bool ascending = order == KeyOrder::Ascending;
    bool duplicateFound = false;
    auto goesAfter = [&](uint32_t i) {
        CompareResult r = detail::CompareStored(index, p.key(i), key);
        if (r.equal && !s.duplicates) duplicateFound = true;
        if (ascending) return s.afterEqual ? r.greater() : !r.less();
        return s.afterEqual ? r.less() : r.lessOrEqual;
    };
    uint32_t count = p.count();
    if (count == 0) {
        *place = 0;
        return true;
    }
    uint32_t result;
    if (goesAfter(0)) {
        result = 0;
    } else if (!goesAfter(count - 1)) {
        result = count;
    } else {
        uint32_t lo = 0, hi = count - 1;
        while (hi - lo >= 2) {
            uint32_t mid = (lo + hi) / 2;
            if (goesAfter(mid)) hi = mid;
            else lo = mid;
            if (duplicateFound) break;
        }
        result = hi;
    }
    if (duplicateFound) {
        SetErrorCell(kErrDuplicateKey);
        return false;
    }
    *place = result;
    return true;
}

// Puts (child kept, recno, key) at `place` and `rightChild` into the entry after it; the page
// may hold one entry more than keysPerPage afterwards (a split follows then).
void PutEntry(Page &p, uint32_t place, uint32_t recno, const uint8_t *key, uint32_t rightChild,
              bool leaf) {
    uint32_t count = p.count();
    p.move(place, count + 1 - place, +1);
    p.setRecno(place, leaf ? recno : 0);
    p.setKey(place, key);
    p.setChild(place + 1, rightChild);
    p.setCount(count + 1);
}

}  // namespace

namespace detail {

template <class Pages>
bool InsertKey(OpenIndex &index, Pages &pages, uint32_t recno, std::string_view keyText) {
    IndexHeader &h = index.header();
    const uint32_t es = h.entrySize;
    const uint32_t k = h.keysPerPage;
    KeyOrder order = KeyOrder::Ascending;
    if (!index.empty() && !DetectOrder(index, &order)) return false;

    detail::Probe probe = detail::MakeProbe(index, keyText);
    uint8_t key[kPageWork];
    detail::StoreProbe(index, probe, key);

    // Descent: every page on the way to the leaf, with the place taken in it.
    int levels = 0;
    for (uint32_t page = h.root; page != 0; ++levels) {
        uint8_t *data = pages.Level(levels, page);
        if (data == nullptr) return false;
        Page p(data, es);
        uint32_t place;
        if (!FindPlace(index, p, probe, order, &place)) return false;
        index.EnterLevel(levels, page, place + 1, p.count());
        if (p.leaf()) {
            if (p.count() == 0) {
                SetErrorCell(kErrIndexDamaged);
                return false;
            }
            page = 0;
        } else {
            page = p.child(place);
            if (page == 0) {
                SetErrorCell(kErrIndexDamaged);
                return false;
            }
        }
    }
    index.SetDepth(levels > 0 ? levels - 1 : 0);

    // Pages the insert adds: a split at each full page from the leaf up, and a new root when
    // every page on the path splits (or the index is empty).
    int newPages = 0;
    while (newPages < levels && index.level(levels - 1 - newPages).keyCount >= k) ++newPages;
    if (newPages == levels) ++newPages;
    if (int64_t(index.growthCounter() + uint64_t(newPages) * kPageSize) >= index.measuredFreeSpace()) {
        SetErrorCell(kErrDiskFull);
        return false;
    }
    if (!pages.Reserve(h.nextFree + uint32_t(newPages))) return false;

    // Ascent: hand (separator, right child) up until a page absorbs it.
    uint8_t separator[kPageWork];
    std::memcpy(separator, key, es - 8);
    uint32_t rightChild = 0;
    for (int lvl = levels - 1; lvl >= 0; --lvl) {
        const PathLevel &at = index.level(lvl);
        uint8_t *data = pages.Level(lvl, at.page);
        if (data == nullptr) return false;
        Page p(data, es);
        bool leaf = p.leaf();
        if (p.count() < k) {
            PutEntry(p, at.position - 1u, recno, separator, rightChild, leaf);
            return pages.Store(at.page, data, false);
        }
        // Split: the k + 1 entries, the middle one's key goes up. Only the page's own bytes
        // take part: every entry the split keeps lies within them once the new one is in.
        uint8_t work[kPageWork];
        std::memcpy(work, data, kPageSize);
        std::memset(work + kPageSize, 0, kPageWork - kPageSize);
        Page all(work, es);
        PutEntry(all, at.position - 1u, recno, separator, rightChild, leaf);
        uint32_t h2 = k / 2;
        uint8_t right[kPageWork] = {};
        Page r(right, es);
        uint32_t rightCount = k - h2;  // entries h + 1 to k
        std::memcpy(r.entry(0), all.entry(h2 + 1), size_t(rightCount) * es);
        r.setChild(rightCount, all.child(k + 1));
        r.setCount(rightCount);
        std::memcpy(separator, all.key(h2), es - 8);

        uint8_t left[kPageWork] = {};
        Page l(left, es);
        if (leaf) {
            std::memcpy(l.entry(0), all.entry(0), size_t(h2 + 1) * es);
            l.setCount(h2 + 1);
        } else {
            std::memcpy(l.entry(0), all.entry(0), size_t(h2) * es);
            l.setChild(h2, all.child(h2));
            l.setCount(h2);
        }
        uint32_t newPage = h.nextFree;
        if (!index.GrowByOnePage()) return false;
        if (!pages.Store(newPage, right, true)) return false;
        if (!pages.Store(at.page, left, false)) return false;
        h.nextFree = newPage + 1;
        rightChild = newPage;
    }

    // The root split, or the index was empty: a new root of one separator and two children.
    uint8_t root[kPageWork] = {};
    Page r(root, es);
    bool wasEmpty = levels == 0;
    r.setCount(1);
    r.setChild(0, wasEmpty ? 0 : h.root);
    r.setRecno(0, wasEmpty ? recno : 0);
    r.setKey(0, separator);
    r.setChild(1, rightChild);
    uint32_t newPage = h.nextFree;
    if (!index.GrowByOnePage()) return false;
    if (!pages.Store(newPage, root, true)) return false;
    h.root = newPage;
    h.nextFree = newPage + 1;
    if (wasEmpty) {
        index.LearnOrder(KeyOrder::Ascending);
    }
    return true;
}

template bool InsertKey<FilePages>(OpenIndex &, FilePages &, uint32_t, std::string_view);
template bool InsertKey<BuildPages>(OpenIndex &, BuildPages &, uint32_t, std::string_view);

}  // namespace detail

bool IndexInsert(OpenIndex &index, uint32_t recno, std::string_view keyText) {
    detail::FilePages pages(index);
    return detail::InsertKey(index, pages, recno, keyText);
}

}  // namespace ts
