#include "jax/store_bridge.h"

#include <cstdint>

namespace jax {

int32_t SendRecordMessage(int16_t channel, Db3Message message) {
    return ts::RecordInterface(channel, message, nullptr, nullptr);
}

bool InitRecordInterface(int16_t slots) {
    // The slot count travels as the value of the name pointer.
    void *count = reinterpret_cast<void *>(static_cast<uintptr_t>(slots));
    return ts::RecordInterface(1, DBM_INIT, nullptr, count) != 0;
}

void BeginStoreCommand() { ts::ClearErrorCell(); }

void EndStoreCommand() { ts::FreeAllWorkBlocks(); }

void ShutDownStore() {
    ts::FreeAllWorkBlocks();
    ts::ReleaseRecordInterface();
}

}  // namespace jax
