// The record numbers of a whole index in its order, for a command that copies a table in that
// order (SORT through an index). The file is read front to back in megabyte pieces and each
// page kept in a compact form (a leaf's record numbers, a branch's children); the tree is then
// walked where it lies in memory. So an index costs a few hundred reads in whatever order its
// pages lie in the file, instead of one read a page in key order, and no key is turned into
// text. Memory: 8 bytes a page and 4 bytes an entry or child.
//
// The walk meets damage where IndexFirst and IndexNext would and gives their codes: a page at
// or beyond nextFree, a count above keysPerPage, a branch child of 0, an empty leaf or a tree
// deeper than kPathLevels (117), a page the file does not hold whole (150). A walk that visits
// more leaves than the file has pages (a page reached twice) is damage too (117): stepping
// would copy such a tree's entries again and again.
#pragma once
#include <cstdint>

#include "tablestore/index.h"
#include "tablestore/work_blocks.h"

namespace ts {

class IndexOrderReader {
public:
    // Memory a reader takes for this index's pages.
    static uint64_t BytesFor(const IndexHeader &header);

    // Reads every page of the attached index. false with the error cell: 48 without memory,
    // the code of a failed read.
    bool Load(const OpenIndex &index);
    // The record numbers of the next entries in index order: up to `max` into `out`, *got of
    // them (0 once every entry was given). false with 117 or 150.
    bool Next(uint32_t *out, uint32_t max, uint32_t *got);

private:
    // Goes down from `page` at level `lvl` through first children to a leaf.
    bool Descend(int lvl, uint32_t page);
    // Moves to the leaf after the current one; false at the end (done_) or with the error cell.
    bool NextLeaf();

    struct Level {
        uint32_t page = 0;
        uint32_t next = 0;  // the child to take next
    };

    IndexHeader header_;
    WorkBlock pagesBlock_, dataBlock_;
    uint32_t *pageWord_ = nullptr;   // per page: kPresent | kLeaf | kDamaged | count
    uint32_t *pageStart_ = nullptr;  // per page: where its numbers start in data_
    uint32_t *data_ = nullptr;
    Level path_[kPathLevels];
    int depth_ = -1;            // the level of the current leaf; -1 before the first
    uint32_t leafPage_ = 0, leafAt_ = 0, leafCount_ = 0;
    uint64_t leavesVisited_ = 0;
    bool done_ = false;
};

}  // namespace ts
