// The accepted word forms of each command: word counts, name checks and numeric words, in the
// order the checks run, then the command routine.
#pragma once
#include <cstdint>

#include "jax/command_table.h"
#include "jax/command_words.h"
#include "jax/jaxapi.h"

namespace jax {

// Runs a command whose row was found and whose word count reached the row's fewest. block is
// null without a result block; LOCATE writes foundRecord and COUNT matchCount on success.
int16_t RunCommand(CommandRow row, CommandWords &words, JaxResultBlock *block);

// The format number of an EXPORT or IMPORT format word (by name or by number), 0 when unknown.
int FormatNumber(const char *word);

}  // namespace jax
