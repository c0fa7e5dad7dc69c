// Fault injection for tests: make a chosen platform call fail or come short, and set what the
// platform reports for free space and free memory, without touching the libraries' code.
//
// Counting starts at Reset() (or at the first arming). FailNth(op, n, e) makes the n-th call of
// `op` from then on fail with DOS error e; ShortNth(op, n, b) makes the n-th read or write move
// at most b bytes. Several faults may be armed at once. A fault loop arms call 1, 2, 3, ... until
// Fired() stays false, checking the outcome each time.
#pragma once
#include <cstdint>

#include "platform/api.h"

namespace plat::fault {

enum class Op : uint8_t {
    Open,    // OpenFile and CreateFile
    Read,
    Write,
    Seek,
    Close,
    Alloc,   // GlobalAlloc and GlobalReAlloc
    Delete,
    Rename,
    Map,     // MapFileView
    Count_,
};

VELPLAT_API void FailNth(Op op, int n, uint16_t dosError);
VELPLAT_API void ShortNth(Op op, int n, uint32_t bytes);
// Reports this many free bytes for every drive (GetDiskSpace) until ClearFreeSpace.
VELPLAT_API void SetFreeSpace(uint64_t bytes);
VELPLAT_API void ClearFreeSpace();
// A full disk: once this many more bytes have been written, every write comes short.
VELPLAT_API void SetWriteBudget(uint64_t bytes);
// Reports this value from GlobalLargestFree until Reset.
VELPLAT_API void SetLargestFree(uint32_t bytes);
// Calls of `op` since the last Reset.
VELPLAT_API int Calls(Op op);
// Whether any armed fault has fired since the last Reset.
VELPLAT_API bool Fired();
// Disarms everything and restarts the counts.
VELPLAT_API void Reset();

}  // namespace plat::fault
