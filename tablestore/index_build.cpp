/*
 * Feeds keys into a new index, growing the tree in memory while it fits and otherwise inserting
 * through the file. Whether memory_ is set picks the path in Insert and Finish; once released it
 * is not set again, so a build moves to the file at most once. Finish must follow the last insert,
 * since it writes the header.
 */
#include "tablestore/index_build.h"

#include <new>

#include "tablestore/build_pages.h"
#include "tablestore/error_cell.h"
#include "tablestore/index_insert.h"

namespace ts {

uint32_t IndexBuild::MemoryPageBytes(uint16_t keyLength) {
    return detail::BuildPages::PlaceBytes(EntrySizeFor(keyLength));
}

IndexBuild::IndexBuild(OpenIndex &index, KeyOrder order, uint32_t memoryPages, int cachePages)
    : index_(index), cachePages_(cachePages) {
    index_.SetFixedOrder(order);
    // Pages already in the file stay there: only an empty index is built in memory.
    if (memoryPages >= 3 && index_.empty()) {
        memory_.reset(new (std::nothrow) detail::BuildPages(index_.header().entrySize, memoryPages));
        if (memory_ == nullptr) SetErrorCell(kErrCacheMemory);
        if (memory_ == nullptr || !memory_->ok()) {
            memory_.reset();
            ok_ = false;
        }
        return;
    }
    ok_ = index_.EnablePageCache(cachePages_);
}

IndexBuild::~IndexBuild() { index_.DisablePageCache(); }

bool IndexBuild::Insert(uint32_t recno, std::string_view key) {
    if (memory_ != nullptr) {
        // When the memory pages are full, the tree is written out and this same key goes in
        // through the file; a failure for another reason ends here.
        if (detail::InsertKey(index_, *memory_, recno, key)) return true;
        // The insert changed nothing: it stopped before its first change.
        if (!memory_->full() || !MoveToFile()) return false;
    }
    return IndexInsert(index_, recno, key);
}

bool IndexBuild::WriteMemoryTree() {
    bool written = index_.WriteHeader() && memory_->WriteTo(index_.file(), index_.header().nextFree);
    memory_.reset();
    return written;
}

bool IndexBuild::MoveToFile() { return WriteMemoryTree() && index_.EnablePageCache(cachePages_); }

bool IndexBuild::Finish() {
    if (memory_ != nullptr) return WriteMemoryTree();
    // Below 3 the cache is off and pages went straight to the file, so only the header is left.
    return index_.pageCacheCapacity() >= 3 ? index_.FlushPageCache() : index_.WriteHeader();
}

}  // namespace ts
