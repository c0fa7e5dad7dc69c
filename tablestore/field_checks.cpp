/*
 * Checks a field definition: one function tests the name, the other the type with its width and
 * decimals given as text. Both stop at the first failure, returning its code and leaving it in the
 * error cell; success returns 0 without clearing an earlier code.
 */
#include <cstring>

#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/values.h"

namespace ts {

uint16_t CheckFieldName(char *name) {
    // Changes the caller's buffer, which stays upper-cased even when a check below fails.
    UpperInPlace(name);
    if (name[0] >= '0' && name[0] <= '9') return SetErrorCell(kErrFieldNameDigit);
    if (name[0] == '_') return SetErrorCell(kErrFieldNameUnderscore);
    for (size_t i = 0; name[i] != '\0'; ++i) {
        // An eleventh character is too many whatever it is.
        if (i == 10) return SetErrorCell(kErrFieldNameLong);
        char c = name[i];
        bool valid = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!valid) return SetErrorCell(kErrFieldNameChar);
    }
    return kOk;
}

uint16_t CheckFieldDefinition(char type, std::string_view widthText, std::string_view decimalsText) {
    int32_t width = TextToInteger(widthText);
    int32_t decimals = TextToInteger(decimalsText);
    switch (type) {
    case 'C':
        if (width < 1 || width > 254) return SetErrorCell(kErrFieldWidth);
        if (decimals != 0) return SetErrorCell(kErrFieldDecimals);
        return kOk;
    case 'N':
        if (width < 1 || width > 19) return SetErrorCell(kErrFieldWidth);
        // The point and one digit before it take two places: width 5 allows 3 decimals, width 12
        // stops at 9, and widths 1 and 2 allow none.
        if (width <= 2) {
            if (decimals != 0) return SetErrorCell(kErrFieldDecimals);
        } else if (decimals > width - 2 || decimals > 9) {
            // A negative count passes, as it always has; the descriptor keeps its low 8 bits.
            return SetErrorCell(kErrFieldDecimals);
        }
        return kOk;
    case 'D':
        if (width != 8) return SetErrorCell(kErrFieldWidth);
        if (decimals != 0) return SetErrorCell(kErrFieldDecimals);
        return kOk;
    default:
        return SetErrorCell(kErrFieldType);
    }
}

}  // namespace ts
