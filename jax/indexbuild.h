// Building an index from a table: INDEX itself, and the step REINDEX and SORT by a field share.
#pragma once
#include <cstdint>

namespace jax {

// Builds `index` over `table` on `keyField` in the engine's current order. Leaves either a
// complete index or no index file. Gives 0 or the code.
int16_t BuildIndexFile(const char *table, const char *keyField, const char *index);

// The page cache capacity for a build. How many pages are held changes no byte of the index,
// only the time: the pages are written once at the end instead of after every change. The
// table store's cache finds a page by scanning its directory, which costs more than the reads it
// saves (a million C50 keys: 21.4 s with 120 pages, 14.6 s without), so a build runs without it
// unless the command line names a page count; then the classic rule applies: that count, within
// twice the estimated tree, what memory allows and kMaxBuildCachePages (below 3: off).
int BuildCacheCapacity(uint32_t recordCount, uint16_t keysPerPage, int16_t givenPages,
                       uint32_t largestFree);
inline constexpr int kMaxBuildCachePages = 120;

}  // namespace jax
