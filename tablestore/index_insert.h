// Inside the index layer: the insert, over either of the two places an index's pages can be
// while keys go in. Both run the same steps on the same bytes, so an index built in memory is
// the file the key-by-key insert writes.
//
// A page store gives:
//   uint8_t *Level(int lvl, uint32_t page)   the page for path level lvl (nullptr: error cell)
//   bool Reserve(uint32_t pages)             room for the pages numbered below `pages`
//   bool Store(uint32_t page, const uint8_t *data, bool isNew)
#pragma once
#include <cstdint>
#include <string_view>

#include "tablestore/build_pages.h"
#include "tablestore/index.h"

namespace ts::detail {

// The file's pages, through the path buffers and the page cache.
class FilePages {
public:
    explicit FilePages(OpenIndex &index) : index_(index) {}
    uint8_t *Level(int lvl, uint32_t page) { return index_.LevelPage(lvl, page); }
    bool Reserve(uint32_t) { return true; }
    // A page a split or a new root makes goes to the file at once.
    bool Store(uint32_t page, const uint8_t *data, bool isNew) {
        return index_.StorePage(page, data, !isNew);
    }

private:
    OpenIndex &index_;
};

// Inserts (recno, key text) as IndexInsert describes, taking the pages from `pages`; the
// header, path, settings and growth counter are the index's. Nothing is changed before
// `pages.Reserve` has agreed to every page the insert adds.
template <class Pages>
bool InsertKey(OpenIndex &index, Pages &pages, uint32_t recno, std::string_view keyText);

extern template bool InsertKey<FilePages>(OpenIndex &, FilePages &, uint32_t, std::string_view);
extern template bool InsertKey<BuildPages>(OpenIndex &, BuildPages &, uint32_t, std::string_view);

}  // namespace ts::detail
