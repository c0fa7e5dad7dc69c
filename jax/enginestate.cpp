/*
 * Keeps one state object, built on first use, and its per-command reset.
 */
#include "jax/enginestate.h"

namespace jax {

EngineState &Engine() {
    static EngineState state;
    return state;
}

void ResetCommandState() {
    EngineState &e = Engine();
    e.cachePages = 0;
    e.totals = Accumulators{};
}

}  // namespace jax
