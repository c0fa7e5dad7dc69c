// The JAX command engine: one command line in, one result code out.
//
//   jaxapi.h          the exports and the result block, for callers (no other dependency)
//   command_words.h   splitting a line into words
//   command_table.h   the 29 command names and their fewest words
//   command_forms.h   the accepted word forms and name checks of each command
//   names.h           default extensions, upper case, numeric words
//   channel_pool.h    channels 1 to 3
//   commands.h        the command routines
//   condition.h       conditions of record selection;  match.h  matching them
//   engine_state.h    what the engine keeps between and during commands
//   reports.h         completion texts and progress counts for registered hooks
//   result_codes.h    the result codes the commands add to the table store's
#pragma once
#include "jax/channel_pool.h"
#include "jax/command_forms.h"
#include "jax/commands.h"
#include "jax/command_table.h"
#include "jax/command_words.h"
#include "jax/condition.h"
#include "jax/engine_state.h"
#include "jax/jaxapi.h"
#include "jax/match.h"
#include "jax/names.h"
#include "jax/reports.h"
#include "jax/result_codes.h"
