// Building an index from a table: INDEX itself, and the step REINDEX and SORT by a field share.
#pragma once
#include <cstdint>

namespace jax {

// Builds `index` over `table` on `keyField` in the engine's current order. Leaves either a
// complete index or no index file. Gives 0 or the code.
int16_t BuildIndexFile(const char *table, const char *keyField, const char *index);

// The page cache capacity for a build: the command line's page count when given (so that 2
// turns the cache off), else room for the whole estimated tree; always within what memory
// allows and never above the estimate. Holding more pages than the classic 120 changes no byte
// of the index (the pages are written once, at the end, either way) and spares the re-reads
// of evicted pages. The cache takes at most kMaxBuildCacheBytes.
int BuildCacheCapacity(uint32_t recordCount, uint16_t keysPerPage, int16_t givenPages,
                       uint32_t largestFree);
inline constexpr uint32_t kMaxBuildCacheBytes = 64u << 20;

}  // namespace jax
