// The exports of VELDB3.SYS that belong to the table store.
#include "platform/api.h"
#include "tablestore/db3msgproc.h"
#include "tablestore/record_interface.h"

VEL_EXPORT int32_t DB3MSGPROC(int16_t channel, int16_t message, void *parm, void *name) {
    return ts::RecordInterface(channel, message, parm, name);
}
