// Private stand-in until the record interface lands in the table store: the bracket keeps the
// caller's channel as it is, and there is no table-store working state to reset or release.
#include "jax/storebridge.h"

namespace jax {

int32_t SendRecordMessage(int16_t channel, int16_t) { return channel; }
bool InitRecordInterface(int16_t) { return true; }
void SetChannelStateBlock(int16_t, plat::HGLOBAL) {}
void BeginStoreCommand() {}
void EndStoreCommand() {}
void ShutDownStore() {}

}  // namespace jax
