// The record interface inside the library: what DB3MSGPROC does, callable by the command engine
// of the same library without going through the export.
//
// Channels 0 to 3 each hold at most one open index and one open table. Every channel keeps its
// own index position (path and end flag), key decimals, dateKey flag and growth counter, so
// calls on different channels never disturb one another; DBM_SAVE_CHANNEL and
// DBM_SELECT_CHANNEL keep the current-channel number the caller sees. Channels outside 0 to 3
// have no files and take none: their index messages give 63, their closes 97, their opens 96.
#pragma once
#include <cstdint>

namespace ts {

int32_t RecordInterface(int16_t channel, int16_t message, void *parm, void *name);

// When the last engine id is given back: closes every file still open through the interface,
// frees the file slot table and the header buffers, so that DBM_INIT starts afresh.
void ReleaseRecordInterface();

// Files open through the interface on all channels (the open count).
int RecordInterfaceOpenCount();

}  // namespace ts
