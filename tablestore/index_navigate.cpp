// Moving through an index: first, last, next, previous, current, the order of the index and
// the count of its keys.
#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_internal.h"

namespace ts {
using detail::Page;

namespace detail {

bool DescendFirst(OpenIndex &index, int lvl, uint32_t page) {
    for (;; ++lvl) {
        uint8_t *data = index.LevelPage(lvl, page);
        if (data == nullptr) return false;
        Page p(data, index.header().entrySize);
        index.EnterLevel(lvl, page, 1, p.count());
        if (p.leaf()) {
            if (p.count() == 0) break;  // only the root may be empty, and then root is 0
            index.SetDepth(lvl);
            return true;
        }
        page = p.child(0);
    }
    SetErrorCell(kErrIndexDamaged);
    return false;
}

bool DescendLast(OpenIndex &index, int lvl, uint32_t page) {
    for (;; ++lvl) {
        uint8_t *data = index.LevelPage(lvl, page);
        if (data == nullptr) return false;
        Page p(data, index.header().entrySize);
        uint32_t count = p.count();
        if (p.leaf()) {
            if (count == 0) break;
            index.EnterLevel(lvl, page, count, count);
            index.SetDepth(lvl);
            return true;
        }
        index.EnterLevel(lvl, page, count + 1, count);
        page = p.child(count);
        if (page == 0) break;
    }
    SetErrorCell(kErrIndexDamaged);
    return false;
}

bool CurrentEntry(OpenIndex &index, IndexEntryText *entry) {
    const PathLevel &leafLevel = index.level(index.depth());
    uint8_t *data = index.LevelPage(index.depth(), leafLevel.page);
    if (data == nullptr) return false;
    Page leaf(data, index.header().entrySize);
    if (leafLevel.position < 1 || leafLevel.position > leafLevel.keyCount ||
        leafLevel.position > leaf.count()) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    TakeEntry(index, leaf, leafLevel.position - 1u, entry);
    return true;
}

}  // namespace detail

namespace {
bool RequireKeys(OpenIndex &index) {
    if (index.empty()) {
        SetErrorCell(kErrIndexEmpty);
        return false;
    }
    return true;
}
}  // namespace

bool IndexFirst(OpenIndex &index, IndexEntryText *entry) {
    if (!RequireKeys(index)) return false;
    return detail::DescendFirst(index, 0, index.header().root) && detail::CurrentEntry(index, entry);
}

bool IndexLast(OpenIndex &index, IndexEntryText *entry) {
    if (!RequireKeys(index)) return false;
    return detail::DescendLast(index, 0, index.header().root) && detail::CurrentEntry(index, entry);
}

bool IndexNext(OpenIndex &index, IndexEntryText *entry) {
    if (!RequireKeys(index)) return false;
    int leafLevel = index.depth();
    const PathLevel &leaf = index.level(leafLevel);
    if (leaf.position < leaf.keyCount) {
        index.StepForward(leafLevel);
        return detail::CurrentEntry(index, entry);
    }
    int lvl = leafLevel - 1;
    while (lvl > 0 && index.level(lvl).position == index.level(lvl).keyCount + 1) --lvl;
    if (lvl < 0 || index.level(lvl).position >= index.level(lvl).keyCount + 1) {
        index.RaiseEndFlag();
        return IndexLast(index, entry);
    }
    const PathLevel &branch = index.level(lvl);
    uint8_t *data = index.LevelPage(lvl, branch.page);
    if (data == nullptr) return false;
    uint32_t child = Page(data, index.header().entrySize).child(branch.position);
    index.StepForward(lvl);
    if (child == 0) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    return detail::DescendFirst(index, lvl + 1, child) && detail::CurrentEntry(index, entry);
}

bool IndexPrev(OpenIndex &index, IndexEntryText *entry) {
    if (!RequireKeys(index)) return false;
    int leafLevel = index.depth();
    const PathLevel &leaf = index.level(leafLevel);
    if (leaf.position > 1) {
        index.StepBack(leafLevel);
        return detail::CurrentEntry(index, entry);
    }
    int lvl = leafLevel - 1;
    while (lvl > 0 && index.level(lvl).position <= 1) --lvl;
    if (lvl < 0 || index.level(lvl).position <= 1) return IndexFirst(index, entry);
    const PathLevel &branch = index.level(lvl);
    uint8_t *data = index.LevelPage(lvl, branch.page);
    if (data == nullptr) return false;
    index.StepBack(lvl);
    uint32_t child = Page(data, index.header().entrySize).child(branch.position - 1u);
    if (child == 0) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    return detail::DescendLast(index, lvl + 1, child) && detail::CurrentEntry(index, entry);
}

bool IndexCurrent(OpenIndex &index, IndexEntryText *entry) {
    if (!RequireKeys(index)) return false;
    return detail::CurrentEntry(index, entry);
}

namespace {

// The order as the pages down one path of the tree tell it, when they can. Every page holds a
// run of the index's keys in index order, so two keys of one page that differ order the first
// and last keys of the index the same way: in a branch every separator is the highest key of its
// subtree, so the first key lies on one side of the first separator and the last key on the
// other side of the last one. A leaf root holds the index's first and last keys themselves.
//
// Below a page that cannot tell (one separator, or all its keys equal) the path goes to the
// first child, or, given a search value, to the child an ascending search for it takes. The
// pages are read into the level buffers a descent uses, so the search that follows reads them
// only once. false (with the error cell clear) when no page on the way can tell, or with case
// folding on (a folded comparison of the ends need not follow from the keys of an index ordered
// without it).
bool OrderFromPath(OpenIndex &index, const detail::Probe *toward, bool strict, KeyOrder *order, bool *told) {
    *told = false;
    const IndexHeader &h = index.header();
    if (index.settings().fold && h.keyType == 0) return true;
    uint32_t page = h.root;
    for (int lvl = 0; lvl < kPathLevels; ++lvl) {
        uint8_t *data = index.LevelPage(lvl, page);
        if (data == nullptr) return false;
        Page p(data, h.entrySize);
        uint32_t count = p.count();
        if (count == 0) return true;
        if (p.leaf() || count >= 2) {
            CompareResult r = CompareKeys(index, KeyToText(index, p.key(0)), KeyToText(index, p.key(count - 1)));
            if (!r.equal || (p.leaf() && lvl == 0)) {
                *order = r.greater() ? KeyOrder::Descending : KeyOrder::Ascending;
                *told = true;
                return true;
            }
        }
        if (p.leaf()) return true;
        // The separators are all one key: an ascending search stops at the first child when
        // that key is not below the value (above it, for a strict search), else at the last.
        uint32_t child = 0;
        if (toward != nullptr) {
            CompareResult r = detail::CompareStored(index, p.key(0), *toward);
            if (strict ? r.lessOrEqual : r.less()) child = count;
        }
        page = p.child(child);
        if (page == 0) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
    }
    return true;  // deeper than a path holds: the walk reports it
}

}  // namespace

namespace detail {

bool DetectOrderToward(OpenIndex &index, const Probe *toward, bool strict, KeyOrder *order) {
    if (index.empty()) {
        *order = KeyOrder::Ascending;
        return true;
    }
    // The order cannot change while the file is held and only this index changes it, except
    // by a delete (which forgets it); an insert keeps whatever order the index has.
    if (!index.orderKnown()) {
        bool told = false;
        KeyOrder found = KeyOrder::Ascending;
        if (!OrderFromPath(index, toward, strict, &found, &told)) return false;
        if (!told) {
            // The first key against the last, from the two ends of the tree.
            IndexEntryText first, last;
            if (!IndexFirst(index, &first) || !IndexLast(index, &last)) return false;
            found = CompareKeys(index, first.key, last.key).greater() ? KeyOrder::Descending
                                                                      : KeyOrder::Ascending;
        }
        index.LearnOrder(found);
    }
    *order = index.order();
    return true;
}

}  // namespace detail

bool DetectOrder(OpenIndex &index, KeyOrder *order) {
    return detail::DetectOrderToward(index, nullptr, false, order);
}

bool IndexCountKeys(OpenIndex &index, uint32_t *count) {
    if (!RequireKeys(index)) return false;
    if (!detail::DescendFirst(index, 0, index.header().root)) return false;
    uint64_t total = 0;
    uint64_t leaves = 0;
    for (;;) {
        total += index.level(index.depth()).keyCount;
        if (++leaves > index.header().nextFree) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        // Climb to the nearest level with a child still to visit, as IndexNext does between leaves.
        int lvl = index.depth() - 1;
        while (lvl >= 0 && index.level(lvl).position >= index.level(lvl).keyCount + 1) --lvl;
        if (lvl < 0) break;
        const PathLevel &branch = index.level(lvl);
        uint8_t *data = index.LevelPage(lvl, branch.page);
        if (data == nullptr) return false;
        uint32_t child = Page(data, index.header().entrySize).child(branch.position);
        index.StepForward(lvl);
        if (child == 0) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        if (!detail::DescendFirst(index, lvl + 1, child)) return false;
    }
    // The walk ends on the last leaf: its last entry is current.
    index.SetPosition(index.depth(), index.level(index.depth()).keyCount);
    *count = uint32_t(total);
    return true;
}

}  // namespace ts
