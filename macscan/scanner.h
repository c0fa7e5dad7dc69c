// The escape sequence scanner. It is not a PCL interpreter: it looks for escape sequences
// anywhere in the bytes it is given, data that commands carry included, and keeps the last value
// seen for each item of the macro and every distinct font the macro selects.
//
// A step is one byte that is not ESC, or one escape sequence:
//   ESC P [G] [value] T [value] T ...
// P is the byte after ESC. The byte after P is the group character G unless it is a digit.
// Each value is an optional sign and a run of digits and dots; the byte after it is the
// terminator T. A lower-case T lets the sequence go on with another value.
//
// A font command makes the font pending; the first step after it that applies no font command
// records the font line. The state carries over from one block to the next.
#pragma once
#include <cstddef>
#include <cstdint>

#include "macscan/font_list.h"
#include "macscan/macro_state.h"
#include "macscan/parameter.h"

namespace macscan {

inline constexpr uint8_t kEsc = 27;

class MacroScanner {
public:
    // Records fonts into `fonts`, formatting each line in `lineBuffer` (kLineBufferSize bytes).
    MacroScanner(FontList &fonts, char *lineBuffer) : fonts_(fonts), lineBuffer_(lineBuffer) {}
    MacroScanner(const MacroScanner &) = delete;
    MacroScanner &operator=(const MacroScanner &) = delete;

    // Scans one block. The block is taken as ending with a NUL: a sequence cut by the end of the
    // block reads NUL bytes there and ends, and nothing past the block is touched.
    void ScanBlock(const uint8_t *data, size_t size);

    const MacroState &macro() const { return macro_; }
    const FontState &font() const { return font_; }
    bool fontPending() const { return fontPending_; }

private:
    uint8_t At(size_t i) const { return i < size_ ? data_[i] : 0; }
    // Reads the sequence whose ESC is at `pos`; gives the position behind it.
    size_t ScanSequence(size_t pos);
    // Reads the value at `pos` (none: F = V = 0) and moves `pos` behind it.
    Parameter ReadParameter(size_t &pos) const;
    void Apply(uint8_t p, int group, uint8_t terminator, const Parameter &value);
    void ApplyFontCommand(int group, uint8_t terminator, const Parameter &value);
    void EndStep();
    void RecordFont();

    FontList &fonts_;
    char *lineBuffer_;
    MacroState macro_;
    FontState font_;
    bool fontChanged_ = false;  // a font command was applied in the current step
    bool fontPending_ = false;  // a font was selected and is not recorded yet
    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace macscan
