// The JAX command engine: one command line in, one result code out.
//
//   jaxapi.h        the exports and the result block, for callers (no other dependency)
//   commandwords.h  splitting a line into words
//   commandtable.h  the 29 command names and their fewest words
//   commandforms.h  the accepted word forms and name checks of each command
//   names.h         default extensions, upper case, numeric words
//   channelpool.h   channels 1 to 3
//   commands.h      the command routines
//   condition.h     conditions of record selection;  match.h  matching them
//   enginestate.h   what the engine keeps between and during commands
//   reports.h       completion texts and progress counts for registered hooks
#pragma once
#include "jax/channelpool.h"
#include "jax/commandforms.h"
#include "jax/commands.h"
#include "jax/commandtable.h"
#include "jax/commandwords.h"
#include "jax/condition.h"
#include "jax/enginestate.h"
#include "jax/jaxapi.h"
#include "jax/match.h"
#include "jax/names.h"
#include "jax/reports.h"
