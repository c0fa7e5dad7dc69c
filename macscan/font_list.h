// The list of distinct font lines a macro selects, kept in the work area's 99 font records in
// the order the lines first occurred.
#pragma once
#include <cstddef>

#include "macscan/work_area.h"

namespace macscan {

class FontList {
public:
    // Uses `records` (kMaxFonts of them) as its storage; starts empty.
    explicit FontList(FontRecord *records) : records_(records) {}
    FontList(const FontList &) = delete;
    FontList &operator=(const FontList &) = delete;

    // Counts a line already listed again, or appends a new one while there is room. A new line
    // with the list full is dropped and remembered as overflow. `line` must be NUL-terminated
    // and at most kFontLineChars long.
    void Add(const char *line);

    size_t count() const { return count_; }
    const FontRecord &record(size_t i) const { return records_[i]; }
    // Whether a distinct line had to be dropped because all records were taken.
    bool overflowed() const { return overflowed_; }

private:
    FontRecord *records_;
    size_t count_ = 0;
    bool overflowed_ = false;
};

}  // namespace macscan
