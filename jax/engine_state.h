// What the engine keeps in its one data segment between and during commands.
#pragma once
#include <cstdint>

namespace jax {

// The per-command accumulators of the totals and the group-file conditions.
struct Accumulators {
    double grandTotal = 0;    // COUNT's count; the totals' sum
    double contributing = 0;  // records that added to the grand total
    double totalAll = 0;      // the total over all records (percent)
    int16_t groupResults[3][8] = {};
    int32_t groupCounts[8][8] = {};
    double groupTotals[8][8][8] = {};
};

struct EngineState {
    // The order of the last INDEX or SORT of this library instance; ascending after start-up.
    bool descending = false;
    // INDEX: the cache page count given on the command line, 0 when none.
    int16_t cachePages = 0;
    // Stored by every call and never read.
    int16_t reserved = 0;
    Accumulators totals;
};

EngineState &Engine();

// Clears the per-command working state (the order survives: it belongs to the instance).
void ResetCommandState();

}  // namespace jax
