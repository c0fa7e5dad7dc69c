// Building an index from a table: INDEX itself, and the step REINDEX and SORT by a field share.
#pragma once
#include <cstdint>
#include <string>

#include "jax/replacement.h"
#include "tablestore/tablestore.h"

namespace jax {

// Builds `index` over `table` on `keyField` in the engine's current order, in a file without a
// name that then becomes `index`: a new file (87 when the name exists) or, for REINDEX, the
// existing index's replacement in one step. The table is open read-shared throughout, so that
// nobody writes it while its keys are read. Leaves a complete index or none. Gives 0 or the code.
int16_t BuildIndexFile(const char *table, const char *keyField, const char *index,
                       plat::Placement placement);
// The same over a table the caller holds open, into `out`, created in the directory of `index`
// and left unplaced: SORT's temporary index, which goes when closed.
int16_t BuildUnplacedIndex(plat::HFILE table, const char *keyField, const char *index,
                           Replacement *out);

// The order of SORT by a field: the order an index on the field built in the engine's current
// order gives the records. Where the keys allow it (ts::KeySort) and fit the memory the tree
// would be given, they are sorted in memory and no index is written; otherwise the index is
// built as BuildUnplacedIndex builds it.
struct FieldOrder {
    std::string expression;  // the key field's name, upper-cased
    bool sorted = false;     // the keys were sorted: their record numbers in `recnos`
    uint32_t count = 0;
    ts::WorkBlock recnos;
    Replacement tree;        // otherwise the index, open and unplaced
};
int16_t OrderByField(plat::HFILE table, const char *keyField, const char *index, FieldOrder *out);

// The page cache capacity for a build: twice the estimated tree, at most `maxPages`, within
// what memory allows (largest free block / 522 - 2), or the command line's page count when that
// is smaller (below 3: off). The classic rule holds at most 120 pages; INDEX takes up to
// kMaxBuildCachePages for a tree that outgrows its memory pages (below). How many pages are held
// changes no byte of the index, only the time.
inline constexpr int kClassicCachePages = 120;
// 64 MiB of pages (the directory adds 20 bytes a page).
inline constexpr int kMaxBuildCachePages = (64 << 20) / 512;
int BuildCacheCapacity(uint32_t recordCount, uint16_t keysPerPage, int16_t givenPages,
                       uint32_t largestFree, int maxPages = kClassicCachePages);

// The pages INDEX holds in memory while it builds (the tree grows there and is written when the
// build ends): at most kMaxBuildMemory bytes of them and what memory allows (largest free block),
// or the command line's page count when one is given (below 3: none). A tree that outgrows them
// goes on in the file with the page cache above.
inline constexpr uint32_t kMaxBuildMemory = 1u << 30;
uint32_t BuildMemoryPages(uint16_t keyLength, int16_t givenPages, uint32_t largestFree);

}  // namespace jax
