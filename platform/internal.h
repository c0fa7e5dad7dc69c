// Helpers shared by the platform's own sources; not part of its interface.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/errors.h"
#include "platform/fault.h"

namespace plat::detail {

// Records a failure from a Linux errno in both families; gives false for use in returns.
bool FailErrno(int linuxErrno);
// Records a failure with a DOS error number and the C runtime number that goes with it.
bool FailDos(uint16_t dosError);
// The C runtime number that matches a DOS error number.
int16_t CrtFromDos(uint16_t dosError);

// Fault injection hooks: called once by every service that can be made to fail.
// Gives the DOS error to fail with, or 0 to go on.
uint16_t InjectedFailure(fault::Op op);
// For reads and writes: the most bytes this call may move (count when no fault applies).
uint32_t InjectedLimit(fault::Op op, uint32_t count);
// The free-space override, when set.
bool FreeSpaceOverride(uint64_t *bytes);
// The largest-free-block override, when set.
bool LargestFreeOverride(uint32_t *bytes);

// A file time in the DOS packed date and time forms (dates before 1980 become 1 January 1980).
void DosStampOf(long long unixSeconds, uint16_t *dosDate, uint16_t *dosTime);

// ASCII case folding, as DOS compares names.
char FoldAscii(char c);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat::detail
