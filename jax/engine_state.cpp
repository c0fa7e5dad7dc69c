/*
 * Holds the engine's single state object and clears its per-command part, with the command output.
 */
#include "jax/engine_state.h"

#include "jax/command_output.h"

namespace jax {

EngineState &Engine() {
    static EngineState state;
    return state;
}

void ResetCommandState() {
    EngineState &e = Engine();
    e.cachePages = 0;
    e.totals = Accumulators{};
    ClearCommandOutput();
}

}  // namespace jax
