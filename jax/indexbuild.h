// Building an index from a table: INDEX itself, and the step REINDEX and SORT by a field share.
#pragma once
#include <cstdint>

namespace jax {

// Builds `index` over `table` on `keyField` in the engine's current order. Leaves either a
// complete index or no index file. Gives 0 or the code.
int16_t BuildIndexFile(const char *table, const char *keyField, const char *index);

// The page cache capacity for a build, by the classic rule: twice the estimated tree, within
// what memory allows and kMaxBuildCachePages, or the command line's page count when that is
// smaller (below 3: off). How many pages are held changes no byte of the index, only the time:
// the table store's cache finds a page by scanning its directory, so it pays where the keys
// come in clusters and costs where they are spread, so without a count on the command line
// INDEX first looks at the table's first keys (see keysample.h).
int BuildCacheCapacity(uint32_t recordCount, uint16_t keysPerPage, int16_t givenPages,
                       uint32_t largestFree);
inline constexpr int kMaxBuildCachePages = 120;

}  // namespace jax
