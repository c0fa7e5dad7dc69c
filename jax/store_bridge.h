// The few table-store services the command entry and the channel pool call around every
// command: the record interface's channel bracket, the working state of the table store, and
// the release of everything a command or the engine holds.
#pragma once
#include <cstdint>

#include "tablestore/tablestore.h"

namespace jax {

// Sends a message (DBM_SAVE_CHANNEL, DBM_SELECT_CHANNEL) to the record interface with no
// parameter block and no name.
int32_t SendRecordMessage(int16_t channel, Db3Message message);
// DBM_INIT on channel 1 with this many file slots; false when it failed.
bool InitRecordInterface(int16_t slots);

// The start of a command: the error cell cleared. (The command's files are held by the
// command itself and closed on every path before it returns.)
void BeginStoreCommand();
// The end of a command: every registered work block released.
void EndStoreCommand();
// The last channel given back: as EndStoreCommand, and the record interface's file slot table
// freed, so that the next channel starts the engine afresh.
void ShutDownStore();

}  // namespace jax
