// Fault injection for tests: make a chosen platform call fail or come short, end the process at
// it, or hold it for a while, and set what the platform reports for free space and free memory,
// without touching the libraries' code.
//
// Counting starts at Reset() (or at the first arming). FailNth(op, n, e) makes the n-th call of
// `op` from then on fail with DOS error e; ShortNth(op, n, b) makes the n-th read or write move
// at most b bytes; CrashNth(op, n) ends the process at the n-th call before it does anything, as
// a kill would (SIGKILL: no clean-up, no flushing of anything the process holds); HoldNth(op, n,
// ms) makes the n-th call wait ms milliseconds before it goes on, so that another process can
// act in a window that is otherwise too short to hit. Several faults may be armed at once. A
// fault loop arms call 1, 2, 3, ... until Fired() stays false, checking the outcome each time.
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
    Stat,    // the size and times of an open file (fstat), also taken by every open
    Lock,    // the sharing lock every open takes
    Truncate,  // SetFileSize, and the cut to zero of CreateFile
    Flush,   // FlushFile, and the flush of PlaceFile before the file takes its name
    Spool,   // OpenJob, StartSpoolPage, WriteSpool, EndSpoolPage and CloseJob: each fails as
             // the spooler does (OpenJob 0, the others SP_ERROR), a write and a close as a
             // failed file write does (the job is spoiled, nothing printed)
    Count_,
};

VELPLAT_API void FailNth(Op op, int n, uint16_t dosError);
VELPLAT_API void ShortNth(Op op, int n, uint32_t bytes);
VELPLAT_API void CrashNth(Op op, int n);
// `reached`, when given, is called as the hold begins (a test tells the other process to go).
VELPLAT_API void HoldNth(Op op, int n, uint32_t milliseconds, void (*reached)() = nullptr);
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
