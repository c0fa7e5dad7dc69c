#include "jax/channel_pool.h"

#include <cstdlib>

#include "jax/store_bridge.h"
#include "platform/memory.h"

namespace jax {

namespace {

constexpr int kChannels = 3;
constexpr uint32_t kChannelStateBytes = 140;
constexpr int16_t kFileSlots = 6;

struct ChannelPool {
    int inUse = 0;
    int16_t slots[kChannels] = {};
    plat::HGLOBAL stateBlocks[kChannels] = {};
};

ChannelPool g_pool;

void FreeStateBlocks() {
    for (int i = 0; i < kChannels; ++i) {
        if (g_pool.stateBlocks[i] != 0) plat::GlobalFree(g_pool.stateBlocks[i]);
        g_pool.stateBlocks[i] = 0;
    }
}

// Everything the engine holds, let go when the module is unloaded (or the process ends) with
// channels still out: a host that never gives its channels back leaks nothing past the library.
// Registered with atexit from inside the module, the handler runs when the module is unloaded,
// before the state it frees (made before it was registered) is torn down.
void ReleaseAtUnload() { ReleaseEngine(); }

// The first channel starts the engine: the slots, a 140-byte block per channel for the state
// the record interface saves, and the record interface's file slots.
bool StartEngine() {
    static bool releaseRegistered = false;
    if (!releaseRegistered) releaseRegistered = std::atexit(ReleaseAtUnload) == 0;
    for (int i = 0; i < kChannels; ++i) g_pool.slots[i] = static_cast<int16_t>(i + 1);
    for (int i = 0; i < kChannels; ++i) {
        g_pool.stateBlocks[i] =
            plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, kChannelStateBytes);
        if (g_pool.stateBlocks[i] == 0) {
            FreeStateBlocks();
            return false;
        }
    }
    if (!InitRecordInterface(kFileSlots)) {
        // Nothing is out: leave nothing allocated either.
        FreeStateBlocks();
        return false;
    }
    return true;
}

}  // namespace

int16_t TakeChannel() {
    if (g_pool.inUse == 0 && !StartEngine()) return 0;
    if (g_pool.inUse == kChannels) return 0;
    for (int16_t &slot : g_pool.slots) {
        if (slot != 0) {
            int16_t channel = slot;
            slot = 0;
            ++g_pool.inUse;
            return channel;
        }
    }
    return 0;
}

void GiveBackChannel(int16_t channel) {
    if (g_pool.inUse == 0) return;
    if (--g_pool.inUse == 0) {
        FreeStateBlocks();
        ShutDownStore();
    }
    for (int16_t &slot : g_pool.slots) {
        if (slot == 0) {
            slot = channel;
            return;
        }
    }
}

int ChannelsInUse() { return g_pool.inUse; }

void ReleaseEngine() {
    g_pool.inUse = 0;
    for (int i = 0; i < kChannels; ++i) g_pool.slots[i] = 0;
    FreeStateBlocks();
    ShutDownStore();
}

}  // namespace jax
