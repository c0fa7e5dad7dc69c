// How a command leaves its result code: the table store's error cell holds the code of a failure
// (the command entry gives back what the command routine returns, which is the same number).
// The cell holds 16-bit codes without sign, the commands give them with the export's sign; the
// two meet only here.
#pragma once
#include <cstdint>

#include "jax/result_codes.h"
#include "tablestore/error_cell.h"

namespace jax {

// Stores a command's failure code in the error cell and gives it back: `return Fail(kErr...)`.
inline int16_t Fail(int16_t code) {
    ts::SetErrorCell(static_cast<uint16_t>(code));
    return code;
}

// The code a failed table-store call left in the error cell (149, a failure to open or read
// of no known kind, should it have left none: a failure is never given back as success).
inline int16_t StoreCode() {
    uint16_t code = ts::ErrorCell();
    return static_cast<int16_t>(code != 0 ? code : uint16_t{ts::kErrOpenOther});
}

}  // namespace jax
