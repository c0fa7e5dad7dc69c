// The one fixed work area of a run: everything MACSCAN holds while it reads a file lives in
// these 16384 bytes, whatever the size of the file.
//
//   offset  size  field
//   0       8192  readBuffer   the file name first, then each block of the file in turn
//   8192     128  lineBuffer   the font line being formatted
//   8320    8019  fonts        99 font records of 81 bytes, in the order they first occurred
//   16339     45  spare        unused, up to the size of the area
#pragma once
#include <cstddef>
#include <cstdint>

namespace macscan {

inline constexpr size_t kWorkAreaSize = 16384;
inline constexpr size_t kBlockSize = 8192;
inline constexpr size_t kLineBufferSize = 128;
inline constexpr size_t kMaxFonts = 99;
// A stored font line holds at most this many characters, then its NUL.
inline constexpr size_t kFontLineChars = 79;

// One distinct font line and how often it was selected (counted, never printed).
//
//   offset  size  field
//   0       1     repeats   saturates at 255
//   1       80    line      NUL-terminated
struct FontRecord {
    uint8_t repeats;
    char line[kFontLineChars + 1];
};
static_assert(sizeof(FontRecord) == 81);
static_assert(offsetof(FontRecord, repeats) == 0);
static_assert(offsetof(FontRecord, line) == 1);

struct WorkArea {
    uint8_t readBuffer[kBlockSize];
    char lineBuffer[kLineBufferSize];
    FontRecord fonts[kMaxFonts];
    uint8_t spare[kWorkAreaSize - kBlockSize - kLineBufferSize - kMaxFonts * sizeof(FontRecord)];
};
static_assert(sizeof(WorkArea) == kWorkAreaSize);
static_assert(offsetof(WorkArea, readBuffer) == 0);
static_assert(offsetof(WorkArea, lineBuffer) == 8192);
static_assert(offsetof(WorkArea, fonts) == 8320);
static_assert(offsetof(WorkArea, spare) == 16339);

}  // namespace macscan
