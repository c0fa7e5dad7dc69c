// The command entry behind the export VELDB3JAX.
#pragma once
#include <cstdint>

#include "jax/jaxapi.h"

namespace jax {

int16_t RunJax(int16_t channel, int16_t reserved, int16_t useBlock, void *text);

}  // namespace jax
