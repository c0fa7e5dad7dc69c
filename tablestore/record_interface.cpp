#include "tablestore/record_interface.h"

namespace ts {

// The messages arrive with the index layer; until then every code does nothing.
int32_t RecordInterface(int16_t, int16_t, void *, void *) { return 0; }
void ReleaseRecordInterface() {}
int RecordInterfaceOpenCount() { return 0; }

}  // namespace ts
