// Building a new index key by key, as fast as memory allows: the tree grows in memory (up to a
// bound in pages) and goes to the file in large writes when the build ends. A tree that outgrows
// the bound is written out as it stands and the build goes on through the file and the page
// cache. Either way each key is inserted exactly as IndexInsert inserts it, so the finished file
// is byte for byte the one the key-by-key insert writes; only the time and the memory differ.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "tablestore/index.h"

namespace ts {

namespace detail {
class BuildPages;
}

class IndexBuild {
public:
    // The bytes one page takes in memory during a build of this key length.
    static uint32_t MemoryPageBytes(uint16_t keyLength);

    // `index` is attached to a new, empty index file and keeps its settings. The build holds up
    // to `memoryPages` pages in memory (below 3: none), then goes on with a page cache of
    // `cachePages` (below 3: none). The keys go in `order`.
    IndexBuild(OpenIndex &index, KeyOrder order, uint32_t memoryPages, int cachePages);
    ~IndexBuild();
    IndexBuild(const IndexBuild &) = delete;
    IndexBuild &operator=(const IndexBuild &) = delete;

    // 112 in the error cell when the memory for the pages could not be had.
    bool ok() const { return ok_; }
    bool Insert(uint32_t recno, std::string_view key);
    // Writes the header, then every page not yet in the file.
    bool Finish();
    // Whether the tree is (still) held in memory whole.
    bool inMemory() const { return memory_ != nullptr; }

private:
    // Writes the header and the pages held in memory, and lets the memory go.
    bool WriteMemoryTree();
    // The same, then takes the page cache for the rest of the build.
    bool MoveToFile();

    OpenIndex &index_;
    int cachePages_;
    bool ok_ = true;
    std::unique_ptr<detail::BuildPages> memory_;
};

}  // namespace ts
