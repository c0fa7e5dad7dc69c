/*
 * Turns the bytes of each block into macro and font state. ScanBlock finds an ESC, ScanSequence
 * splits the sequence into values and terminators, and Apply sends each pair to a macro field or
 * to ApplyFontCommand. EndStep runs after every step and decides when a font is complete, so a run
 * of adjacent font commands yields one line.
 */
#include "macscan/scanner.h"

#include <cstring>

#include "macscan/font_line.h"
#include "macscan/work_area.h"

namespace macscan {
namespace {

constexpr int kNoGroup = -1;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLower(uint8_t c) { return c >= 'a' && c <= 'z'; }
// Group characters and terminators are letters matched in either case.
int Lower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

void MacroScanner::ScanBlock(const uint8_t *data, size_t size) {
    data_ = data;
    size_ = size;
    size_t pos = 0;
    while (pos < size) {
        if (data[pos] == kEsc) {
            pos = ScanSequence(pos);
            EndStep();
            continue;
        }
        ++pos;
        EndStep();
        // With no font pending, further plain bytes change nothing: go straight to the next ESC.
        const void *esc = std::memchr(data + pos, kEsc, size - pos);
        pos = esc ? static_cast<size_t>(static_cast<const uint8_t *>(esc) - data) : size;
    }
    // The block belongs to the caller, so no pointer to it is kept between calls.
    data_ = nullptr;
    size_ = 0;
}

size_t MacroScanner::ScanSequence(size_t pos) {
    const uint8_t p = At(pos + 1);
    pos += 2;
    int group = kNoGroup;
    // A digit is left unread because it starts the first value: ESC ( 8 U has no group, while ESC
    // ( s 3 B has group s.
    if (!IsDigit(At(pos))) group = At(pos++);
    for (;;) {
        const Parameter value = ReadParameter(pos);
        const uint8_t terminator = At(pos++);
        Apply(p, group, terminator, value);
        // In ESC & f 5 y 10 X the lower-case y sets id 5 and goes on, then X with 10 makes the
        // macro permanent. A NUL from the block's end is not lower-case, so the loop always ends.
        if (!IsLower(terminator)) return pos;
    }
}

Parameter MacroScanner::ReadParameter(size_t &pos) const {
    if (pos >= size_ || !BeginsValue(data_[pos])) return {};
    const size_t start = pos++;
    while (pos < size_ && (IsDigit(data_[pos]) || data_[pos] == '.')) ++pos;
    return ParameterValue(data_ + start, data_ + pos);
}

void MacroScanner::Apply(uint8_t p, int group, uint8_t terminator, const Parameter &value) {
    const int g = Lower(group);
    const int t = Lower(terminator);
    switch (p) {
    case '&':
        if (g == 'f' && t == 'y') {
            macro_.macroId = ClampToInt16(value.integer);
        } else if (g == 'f' && t == 'x') {
            if (value.integer == 10) macro_.permanent = true;
            if (value.integer == 9) macro_.permanent = false;
        } else if (g == 'l' && t == 'o') {
            macro_.orientation = static_cast<uint8_t>(value.integer);
        }
        break;
    case '*':
        if (g == 't' && t == 'r') macro_.resolution = ClampToInt16(value.integer);
        break;
    case '(':
        ApplyFontCommand(g, terminator, value);
        break;
    default:
        break;
    }
}

void MacroScanner::ApplyFontCommand(int group, uint8_t terminator, const Parameter &value) {
    const int t = Lower(terminator);
    if (group == kNoGroup) {
        // ESC ( 3 @ (default font) and ESC ( 10 X (font by id) select no symbol set.
        if (t == '@' || t == 'x') return;
        font_.symbolSetNumber = static_cast<uint8_t>(value.integer);
        // The letter is stored as sent, since names are looked up by its code: 8U gives 8 * 32 +
        // 85 - 64 = 277, HP Roman-8.
        font_.symbolSetLetter = static_cast<char>(terminator);
        fontChanged_ = true;
        return;
    }
    if (group != 's') return;
    switch (t) {
    // The low byte is reread as signed, so -3 stays -3 and 253 becomes -3 as well.
    case 'b': font_.strokeWeight = static_cast<int8_t>(static_cast<uint8_t>(value.integer)); break;
    case 'h': font_.pitch = ToSingle(value.number); break;
    case 'p': font_.spacing = static_cast<uint8_t>(value.integer); break;
    case 's': font_.style = static_cast<uint8_t>(value.integer); break;
    case 't': font_.typeface = ClampToInt16(value.integer); break;
    case 'v': font_.height = ToSingle(value.number); break;
    // Leaves fontChanged_ alone, so an unknown terminator does not hold back a pending font.
    default: return;
    }
    fontChanged_ = true;
}

void MacroScanner::EndStep() {
    // This test must come before the one below; swapped, each font command would be recorded at
    // once, half-built selections included.
    if (fontPending_ && !fontChanged_) {
        RecordFont();
        fontPending_ = false;
    }
    if (fontChanged_) {
        fontPending_ = true;
        fontChanged_ = false;
    }
}

void MacroScanner::RecordFont() {
    FormatFontLine(font_, lineBuffer_, kLineBufferSize);
    // Add copies the text, so the buffer is free for the next line.
    fonts_.Add(lineBuffer_);
}

}  // namespace macscan
