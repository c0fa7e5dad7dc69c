// Group files of the @file condition: a first line naming "set" or "range", then one group a
// line, NAME=a,b,..., at most eight, ended by CR LF (the last line may lack it).
#pragma once
#include <cstdint>

#include "jax/condition.h"

namespace jax {

// Reads the groups of condition->groupFile into condition->groups and sets its kind to
// SetFile or RangeFile. Gives 0 or 135, 60, the group codes (129, 130, 133, 134, 48) or the
// file's open code (role SecondFile).
int16_t ReadGroupFile(Condition *condition);

}  // namespace jax
