// What a scan keeps of a macro: the last value seen for each item, and the font being selected.
#pragma once
#include <cstdint>

namespace macscan {

inline constexpr int16_t kUnknownMacroId = -1;
inline constexpr int16_t kDefaultTypeface = -1;

struct MacroState {
    int16_t macroId = kUnknownMacroId;
    bool permanent = false;
    uint8_t orientation = 0;  // 0 portrait, anything else landscape
    int16_t resolution = 75;
};

struct FontState {
    int16_t typeface = kDefaultTypeface;
    uint8_t style = 0;
    int8_t strokeWeight = 0;
    float pitch = 0;   // kept, never printed
    float height = 0;  // in points
    uint8_t spacing = 0;  // kept, never printed
    uint8_t symbolSetNumber = 0;
    char symbolSetLetter = '\0';  // NUL until a symbol set is selected
};

}  // namespace macscan
