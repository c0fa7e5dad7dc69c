// A look at the first keys of a table before an index is built, to choose the page cache.
#pragma once
#include <cstdint>

#include "jax/enginefile.h"

namespace jax {

enum class KeySpread : uint8_t { Clustered, Spread };

// Reads the keys of the first records (at most 2048 records or 1 MiB) and tells whether they
// cluster (many equal keys, or keys coming in order, so that the inserts keep meeting the same
// pages) or spread over the tree. Gives 0, or 44 when those records cannot be read in full
// (the build would meet the same short read).
int16_t SampleKeySpread(plat::HFILE table, const TableInfo &info, uint16_t keyOffset,
                        uint16_t keyTextLength, KeySpread *spread);

}  // namespace jax
