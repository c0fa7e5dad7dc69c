#include "macscan/names.h"

namespace macscan {
namespace {

struct SymbolSet {
    int value;      // number * 32 + letter - 64
    char name[20];  // names keep to 20-byte fields
};

// Searched in this order; the first equal value wins. The name of 11U holds a line feed, as
// the reporter has always printed it.
constexpr SymbolSet kSymbolSets[] = {
    {12, "HP Line Draw"},         // 0L
    {44, "HP Block"},             // 1L
    {13, "HP Math-7"},            // 0M
    {45, "Technical-7"},          // 1M
    {269, "HP Math-8"},           // 8M
    {14, "ECMA-94 Latin1"},       // 0N
    {21, "ISO 6:ASCII"},          // 0U
    {53, "HP Legal"},             // 1U
    {85, "ISO 2:Intnl Ref Ver"},  // 2U
    {181, "HP HPL Language Set"}, // 5U
    {245, "OEM-1"},               // 7U
    {277, "HP Roman-8"},          // 8U
    {309, "Windows"},             // 9U
    {341, "PC-8"},                // 10U
    {373, "PC-8 (Danish\norwe)"}, // 11U
    {405, "PC-850"},              // 12U
    {501, "HP PI Font"},          // 15U
};

}  // namespace

const char *TypefaceName(int16_t typeface) {
    switch (typeface) {
    case -1: return "Default";
    case 3: return "Courier";
    case 4: return "Helv";
    case 5: return "TmsRmn";
    default: return "Unknown";
    }
}

const char *StyleName(uint8_t style) { return style == 0 ? "Upright" : "Italic"; }

const char *WeightName(int8_t strokeWeight) {
    if (strokeWeight <= -2) return "Light";
    if (strokeWeight >= 2) return "Bold";
    return "Medium";
}

const char *SymbolSetName(uint8_t number, char letter) {
    const int value = number * 32 + static_cast<uint8_t>(letter) - 64;
    for (const SymbolSet &set : kSymbolSets)
        if (set.value == value) return set.name;
    return "Unknown";
}

}  // namespace macscan
