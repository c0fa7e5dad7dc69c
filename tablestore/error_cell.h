// The engine's one last-error value. 0 is success; any other value is a small positive result
// code. Every operation stores its code here at the first failure and returns; callers test the
// cell after each call and stop at the first nonzero value.
#pragma once
#include <cstdint>

namespace ts {

uint16_t ErrorCell();
// Stores `code` and gives it back, so that a failing path can `return Fail(99);`-style code.
uint16_t SetErrorCell(uint16_t code);
void ClearErrorCell();
inline bool Failed() { return ErrorCell() != 0; }

// Result codes shared across the table store (the commands have more of their own).
enum ResultCode : uint16_t {
    kOk = 0,
    kErrVersion = 5,
    kErrNoFields = 11,
    kErrNoSuchField = 34,
    kErrFieldNameChar = 37,
    kErrFieldNameLong = 38,
    kErrFieldType = 39,
    kErrFieldWidth = 40,
    kErrFieldDecimals = 41,
    kErrFieldNameDigit = 43,
    kErrTableRead = 44,
    kErrDiskFull = 46,
    kErrNoMemory = 48,
    kErrFieldNameUnderscore = 49,
    kErrWrite = 55,
    kErrTooManyFiles = 58,
    kErrNoEntry = 59,
    kErrSlotNotInUse = 62,
    kErrNoIndex = 63,
    kErrKeyText = 64,
    kErrFirstFailed = 65,
    kErrPrevFailed = 66,
    kErrNextFailed = 67,
    kErrLastFailed = 68,
    kErrCurrentFailed = 69,
    kErrAlreadyOpen = 95,
    kErrNoSlot = 96,
    kErrNothingOpen = 97,
    kErrIndexEmpty = 98,
    kErrRecordLength = 102,
    kErrNoRecno = 106,
    kErrCacheMemory = 112,
    kErrIndexDamaged = 117,
    kErrTooManyFields = 140,
    kErrTooManyFieldsLoose = 141,
    kErrOpenOther = 149,
    kErrIndexRead = 150,
    kErrIndexExists = 160,
    kErrExpressionLong = 161,
    kErrDuplicateKey = 164,
};

}  // namespace ts
