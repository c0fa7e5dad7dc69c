// Deleting an entry: take it out of its leaf, keep the separators above it true, and rebalance
// pages that fall below half full by borrowing from a sibling or merging with it. A freed page
// is refilled at once by the last page of the file, so that every page below nextFree stays in
// the tree.
#include <cstring>

#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_internal.h"

namespace ts {
using detail::Page;

namespace {

// Finds the branch entry that points to `target`, depth first from `page` at tree level `lvl`
// (leaves are at level `leafLevel` and are not read). Counts visited pages against `budget`.
bool FindParentEntry(OpenIndex &index, uint32_t page, int lvl, int leafLevel, uint32_t target,
                     uint32_t *parent, uint32_t *slot, uint64_t *budget) {
    if (lvl >= leafLevel) return false;
    if ((*budget)-- == 0) return false;
    uint8_t data[kPageWork];
    if (!index.ReadPageInto(page, data)) return false;
    Page p(data, index.header().entrySize);
    uint32_t count = p.count();
    for (uint32_t i = 0; i <= count; ++i) {
        if (p.child(i) == target) {
            *parent = page;
            *slot = i;
            return true;
        }
    }
    for (uint32_t i = 0; i <= count; ++i) {
        uint32_t child = p.child(i);
        if (child != 0 && FindParentEntry(index, child, lvl + 1, leafLevel, target, parent, slot, budget))
            return true;
        if (Failed()) return false;
    }
    return false;
}

// Finds the branch entry that points to `target` by the highest key of its subtree: down from
// the root as a seek for that key goes, looking at every child of each page on the way. Equal
// keys spread over several branches can hide it; the caller then walks the whole tree.
bool FindParentByKey(OpenIndex &index, uint32_t target, const uint8_t *targetData, uint32_t *parent,
                     uint32_t *slot) {
    const IndexHeader &h = index.header();
    if (!index.orderKnown()) return false;
    uint8_t data[kPageWork];
    std::memcpy(data, targetData, kPageWork);
    Page p(data, h.entrySize);
    for (int guard = 0; !p.leaf(); ++guard) {
        uint32_t child = p.child(p.count());
        if (child == 0 || guard > kPathLevels || !index.ReadPageInto(child, data)) return false;
    }
    if (p.count() == 0) return false;
    std::string highestText = KeyToText(index, p.key(p.count() - 1));
    detail::Probe highest = detail::MakeProbe(index, highestText);
    bool ascending = index.order() == KeyOrder::Ascending;
    uint32_t page = h.root;
    for (int lvl = 0; lvl < index.depth() && page != 0; ++lvl) {
        if (!index.ReadPageInto(page, data)) return false;
        uint32_t count = p.count();
        uint32_t taken = count;
        for (uint32_t i = 0; i <= count; ++i) {
            if (p.child(i) == target) {
                *parent = page;
                *slot = i;
                return true;
            }
            if (i < count && taken == count) {
                CompareResult r = detail::CompareStored(index, p.key(i), highest);
                if (ascending ? !r.less() : r.lessOrEqual) taken = i;
            }
        }
        page = p.child(taken);
    }
    return false;
}

// Frees page `freed`: the last page of the file moves into it (unless it is that page), the
// entry that pointed to the last page is changed, and nextFree drops by one.
bool FreePage(OpenIndex &index, uint32_t freed) {
    IndexHeader &h = index.header();
    uint32_t last = h.nextFree - 1;
    if (freed == last) {
        h.nextFree = last;
        return true;
    }
    uint8_t moving[kPageWork];
    if (!index.ReadPageInto(last, moving)) return false;
    if (h.root == last) {
        h.root = freed;
    } else {
        uint32_t parent = 0, slot = 0;
        uint64_t budget = h.nextFree;
        bool found = FindParentByKey(index, last, moving, &parent, &slot);
        if (!found && !Failed())
            found = FindParentEntry(index, h.root, 0, index.depth(), last, &parent, &slot, &budget);
        if (!found) {
            if (!Failed()) SetErrorCell(kErrIndexDamaged);
            return false;
        }
        uint8_t data[kPageWork];
        if (!index.ReadPageInto(parent, data)) return false;
        Page(data, h.entrySize).setChild(slot, freed);
        if (!index.StorePage(parent, data)) return false;
    }
    if (!index.StorePage(freed, moving)) return false;
    h.nextFree = last;
    index.RenamePathPage(last, freed);
    return true;
}

// Rebalances the page at path level `lvl` (not the root) when it holds fewer than half.
bool Rebalance(OpenIndex &index, int lvl) {
    IndexHeader &h = index.header();
    const uint32_t es = h.entrySize;
    const uint32_t half = h.keysPerPage / 2u;
    while (lvl > 0) {
        uint32_t pageNo = index.level(lvl).page;
        uint8_t page[kPageWork];
        if (!index.ReadPageInto(pageNo, page)) return false;
        Page p(page, es);
        if (p.count() >= half) return true;

        uint32_t parentNo = index.level(lvl - 1).page;
        uint8_t parentData[kPageWork];
        if (!index.ReadPageInto(parentNo, parentData)) return false;
        Page parent(parentData, es);
        uint32_t pcount = parent.count();
        uint32_t at = index.level(lvl - 1).position - 1u;  // the page's child slot in the parent
        if (at > pcount || parent.child(at) != pageNo || (at == 0 && pcount == 0)) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        bool partnerLeft = at > 0;
        uint32_t sep = partnerLeft ? at - 1 : at;  // separator between the pair
        uint32_t partnerNo = parent.child(partnerLeft ? at - 1 : at + 1);
        uint8_t partnerData[kPageWork];
        if (partnerNo == 0 || partnerNo == pageNo || !index.ReadPageInto(partnerNo, partnerData)) {
            if (!Failed()) SetErrorCell(kErrIndexDamaged);
            return false;
        }
        Page partner(partnerData, es);
        bool leaf = p.leaf();
        if (partner.leaf() != leaf) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        uint32_t count = p.count();
        uint32_t pc = partner.count();

        if (pc > half) {
            // Borrow one entry.
            if (partnerLeft) {
                p.move(0, count + 1, +1);
                if (leaf) {
                    std::memcpy(p.entry(0), partner.entry(pc - 1), es);
                    partner.zeroEntry(pc - 1);
                    partner.setCount(pc - 1);
                    parent.setKey(sep, partner.key(pc - 2));
                } else {
                    // The partner's trailing child comes over under the parent's separator; the
                    // partner's last separator goes up.
                    p.zeroEntry(0);
                    p.setChild(0, partner.child(pc));
                    p.setKey(0, parent.key(sep));
                    parent.setKey(sep, partner.key(pc - 1));
                    partner.setChild(pc - 1, partner.child(pc - 1));
                    std::memset(partner.key(pc - 1), 0, es - 8);
                    partner.setRecno(pc - 1, 0);
                    partner.zeroEntry(pc);
                    partner.setCount(pc - 1);
                }
                p.setCount(count + 1);
            } else {
                if (leaf) {
                    std::memcpy(p.entry(count), partner.entry(0), es);
                    parent.setKey(sep, partner.key(0));
                } else {
                    // The page's trailing child takes the parent's separator; the partner's
                    // first child becomes the trailing child and its key goes up.
                    p.setKey(count, parent.key(sep));
                    p.setRecno(count, 0);
                    p.setChild(count + 1, partner.child(0));
                    parent.setKey(sep, partner.key(0));
                }
                partner.move(1, pc, -1);  // the partner's trailing child moves too
                partner.zeroEntry(pc);
                partner.setCount(pc - 1);
                p.setCount(count + 1);
            }
            return index.StorePage(pageNo, page) && index.StorePage(partnerNo, partnerData) &&
                   index.StorePage(parentNo, parentData);
        }

        // Merge the right page of the pair into the left one.
        uint8_t *leftData = partnerLeft ? partnerData : page;
        uint8_t *rightData = partnerLeft ? page : partnerData;
        uint32_t leftNo = partnerLeft ? partnerNo : pageNo;
        uint32_t rightNo = partnerLeft ? pageNo : partnerNo;
        Page l(leftData, es), r(rightData, es);
        uint32_t lc = l.count(), rc = r.count();
        uint32_t merged = leaf ? lc + rc : lc + 1 + rc;
        if (merged > h.keysPerPage) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        if (leaf) {
            std::memcpy(l.entry(lc), r.entry(0), size_t(rc) * es);
        } else {
            l.setKey(lc, parent.key(sep));
            l.setRecno(lc, 0);
            std::memcpy(l.entry(lc + 1), r.entry(0), size_t(rc + 1) * es);
        }
        l.setCount(merged);
        l.zeroFrom(merged + 1);
        if (leaf) l.zeroEntry(merged);
        // The parent loses the separator between the two: the entry after it points to the
        // left page now and takes its place.
        parent.setChild(sep + 1, leftNo);
        parent.move(sep + 1, pcount - sep, -1);
        parent.setCount(pcount - 1);
        parent.zeroFrom(pcount);
        if (!index.StorePage(leftNo, leftData) || !index.StorePage(parentNo, parentData)) return false;

        index.SetLevelPage(lvl, leftNo);
        index.SetPosition(lvl - 1, sep + 1);
        index.SetKeyCount(lvl - 1, pcount - 1);
        if (!FreePage(index, rightNo)) return false;

        if (lvl - 1 == 0) {
            if (pcount - 1 == 0) {
                // The root holds one child only: that child becomes the root.
                // When that child is the last page, freeing moves it into the old root's page.
                uint32_t oldRoot = h.root;
                h.root = index.level(lvl).page;
                index.DropRootLevel();  // the tree is one level lower now
                if (!FreePage(index, oldRoot)) return false;
            }
            return true;
        }
        --lvl;
    }
    return true;
}

}  // namespace

bool IndexDelete(OpenIndex &index, uint32_t recno, std::string_view key, IndexEntryText *neighbour) {
    IndexHeader &h = index.header();
    const uint32_t es = h.entrySize;
    if (!IndexSeekEntry(index, key, recno)) return false;

    // The neighbour that is current afterwards: the next entry, or the previous one at the end.
    // The end is the end flag, not the record number coming back: two entries may carry one.
    IndexEntryText next;
    index.ClearEndFlag();
    if (!IndexNext(index, &next)) return false;
    if (index.endFlag() && !IndexPrev(index, &next)) return false;
    if (!IndexSeekEntry(index, key, recno)) return false;

    int leafLevel = index.depth();
    const PathLevel &at = index.level(leafLevel);
    uint8_t *data = index.LevelPage(leafLevel, at.page);
    if (data == nullptr) return false;
    Page leaf(data, es);
    uint32_t count = leaf.count();
    uint32_t cur = at.position - 1u;
    leaf.move(cur + 1, count - cur - 1, -1);
    leaf.zeroEntry(count - 1);
    leaf.setCount(count - 1);
    index.SetKeyCount(leafLevel, count - 1);
    // From here the first or last key may change. Removing keys from keys in ascending order
    // leaves them ascending; a descending index whose remaining keys are all equal reads as
    // ascending, so its order is found again at the next seek.
    struct ForgetOrder {
        OpenIndex &index;
        ~ForgetOrder() { Forget(index); }
        static void Forget(OpenIndex &ix) {
            if (ix.order() == KeyOrder::Descending) ix.ForgetOrder();
        }
    } forget{index};
    if (leafLevel > 0 && count - 1 == 0) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    if (!index.StorePage(at.page, data)) return false;

    if (leafLevel == 0) {
        if (count - 1 == 0) {
            h.nextFree -= 1;
            h.root = 0;
            if (neighbour) *neighbour = IndexEntryText{};
            return true;
        }
    } else {
        if (cur == count - 1) {
            // The leaf's highest key changed: the nearest ancestor that did not come down its last
            // child holds it as a separator.
            for (int lvl = leafLevel - 1; lvl >= 0; --lvl) {
                const PathLevel &up = index.level(lvl);
                if (up.position <= up.keyCount) {
                    uint8_t *updata = index.LevelPage(lvl, up.page);
                    if (updata == nullptr) return false;
                    // The leaf buffer may be the same one as an ancestor's only in a damaged file.
                    Page(updata, es).setKey(up.position - 1u, Page(data, es).key(count - 2));
                    if (!index.StorePage(up.page, updata)) return false;
                    break;
                }
            }
        }
        if (!Rebalance(index, leafLevel)) return false;
    }
    ForgetOrder::Forget(index);
    if (!IndexSeekEntry(index, next.key, next.recno)) return false;
    if (neighbour) *neighbour = next;
    return true;
}

}  // namespace ts
