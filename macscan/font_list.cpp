/*
 * Keeps one record per distinct text, found by linear search, in storage the caller owns.
 */
#include "macscan/font_list.h"

#include <cstring>

namespace macscan {

void FontList::Add(const char *line) {
    for (size_t i = 0; i < count_; ++i) {
        if (std::strcmp(records_[i].line, line) == 0) {
            if (records_[i].repeats < 255) ++records_[i].repeats;
            return;
        }
    }
    if (count_ == kMaxFonts) {
        overflowed_ = true;
        return;
    }
    FontRecord &record = records_[count_++];
    record.repeats = 1;
    // strncpy writes no NUL when the line fills all 79 characters.
    std::strncpy(record.line, line, kFontLineChars);
    record.line[kFontLineChars] = '\0';
}

}  // namespace macscan
