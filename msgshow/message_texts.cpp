/*
 * Maps ids to string literals, so the views returned need no freeing and are never empty.
 */
#include "msgshow/msgshow.h"

namespace msgshow {

std::string_view MessageText(uint16_t messageId) {
    switch (messageId) {
    case kNoticeMessage: return "VelMsg message display library v1.00";
    case kPositionMessage: return "At X = 1.0000, Y = 1.0000";
    default: return "Invalid Message ID";
    }
}

}  // namespace msgshow
