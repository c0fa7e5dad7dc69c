// The channel pool: three channel numbers handed out and taken back in any order.
//
// Three slots, in order 1, 2, 3, each holding a channel number while it is free and 0 while it
// is out. A channel handed out is the number in the first slot that holds one; one given back
// goes into the first empty slot. So after returns in another order the next channel is not
// necessarily the smallest free number.
#pragma once
#include <cstdint>

namespace jax {

int16_t TakeChannel();
void GiveBackChannel(int16_t channel);
// Channels handed out now (0 to 3).
int ChannelsInUse();
// Takes every channel back at once and frees what the engine holds (the channel state blocks,
// the work blocks, the record interface's files and slot table), as when the last channel is
// given back. Runs by itself when the module is unloaded.
void ReleaseEngine();

}  // namespace jax
