// The two families of error numbers the libraries read after a failed platform call.
//
// Every failing file, path, directory, memory or module service stores both before it returns:
// the DOS function error number (what the table store maps to its result codes) and the C
// runtime's errno number (what the catalogue shows through its DOS error text table). A
// successful call leaves both as they were.
#pragma once
#include "platform/api.h"

namespace plat {

// DOS function error numbers.
enum DosError : uint16_t {
    kDosOk = 0,
    kDosInvalidFunction = 1,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosNotEnoughMemory = 8,
    kDosInvalidBlock = 9,
    kDosInvalidAccess = 12,
    kDosInvalidDrive = 15,
    kDosNotSameDevice = 17,
    kDosNoMoreFiles = 18,
    kDosWriteFault = 29,
    kDosReadFault = 30,
    kDosGeneralFailure = 31,
    kDosSharingViolation = 32,
    kDosLockViolation = 33,
    kDosDiskFull = 39,
    kDosFileExists = 80,
    kDosInvalidParameter = 87,
};

// C runtime errno numbers of the DOS C library (not Linux's numbering).
enum CrtError : int16_t {
    kCrtOk = 0,
    kCrtNoEnt = 2,       // No such file or directory
    kCrtNoPath = 3,      // Path not found
    kCrtTooBig = 7,      // Arg list too long
    kCrtNoExec = 8,      // Exec format error
    kCrtBadF = 9,        // Bad file number
    kCrtNoMem = 12,      // Not enough core
    kCrtAccess = 13,     // Permission denied
    kCrtExist = 17,      // File exists
    kCrtXDev = 18,       // Cross-device link
    kCrtInval = 22,      // Invalid argument
    kCrtMFile = 24,      // Too many open files
    kCrtNoSpc = 28,      // No space left on device
    kCrtDom = 33,        // Math argument
    kCrtRange = 34,      // Result too large
    kCrtDeadlock = 36,   // Resource deadlock would occur
};

// The DOS error number of the last failed call (0 before any failure).
VELPLAT_API uint16_t DosLastError();
// The C runtime errno number of the last failed call (0 before any failure).
VELPLAT_API int16_t CrtLastError();
// Sets both numbers; used by the platform itself and by tests.
VELPLAT_API void SetLastErrors(uint16_t dosError, int16_t crtError);
// Clears both numbers to 0.
VELPLAT_API void ClearLastErrors();

// Maps a Linux errno to the two families (ENOENT on a missing directory component is the
// caller's to turn into "path not found").
VELPLAT_API uint16_t DosErrorFromErrno(int linuxErrno);
VELPLAT_API int16_t CrtErrorFromErrno(int linuxErrno);

}  // namespace plat
