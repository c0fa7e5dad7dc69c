/*
 * Keeps the code in one global; each store replaces whatever was there before.
 */
#include "tablestore/error_cell.h"

namespace ts {
namespace {
uint16_t g_errorCell = 0;
}

uint16_t ErrorCell() { return g_errorCell; }
uint16_t SetErrorCell(uint16_t code) {
    g_errorCell = code;
    return code;
}
void ClearErrorCell() { g_errorCell = 0; }

}  // namespace ts
