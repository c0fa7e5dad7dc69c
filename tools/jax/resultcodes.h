// Plain words for every result code of the table engine and the JAX commands. The engine
// itself holds no texts; this table is the tool's.
#pragma once
#include <cstdint>

namespace jaxtool {

// A short text for people; "unknown result code" for a number no command gives.
const char *ResultText(int code);

}  // namespace jaxtool
