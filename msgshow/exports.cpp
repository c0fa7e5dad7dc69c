// VELMSG.SYS: the message display's one export.
#include "msgshow/msgshow.h"
#include "msgshow/velmsg.h"

extern "C" {
// The entry with ordinal 0 and a null name ends the table.
VEL_EXPORT const plat::ModuleOrdinal VEL_ORDINALS[] = {{kVelMsgShowOrdinal, "VELMSGSHOW"}, {0, nullptr}};
}

uint16_t VELMSGSHOW(plat::HWND window, uint16_t query, uint16_t messageId, int32_t) {
    // Any non-zero query leaves window and messageId unused.
    if (query != 0) return msgshow::LastDrawnLength();
    return msgshow::DrawMessage(window, messageId);
}
