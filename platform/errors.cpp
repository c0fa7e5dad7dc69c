/*
 * Keeps the last DOS and C runtime error numbers and translates Linux errno values into both
 * families. The two switches are separate because one errno can be coarse in one family and exact
 * in the other. Translating stores nothing; the numbers change only through SetLastErrors, which
 * takes them as a pair so that they describe the same failure.
 */
#include "platform/errors.h"

#include <cerrno>

namespace plat {
namespace {
// One process, one thread: the last errors are plain process-wide values.
uint16_t gDosError = 0;
int16_t gCrtError = 0;
}  // namespace

uint16_t DosLastError() { return gDosError; }
int16_t CrtLastError() { return gCrtError; }

void SetLastErrors(uint16_t dosError, int16_t crtError) {
    gDosError = dosError;
    gCrtError = crtError;
}

void ClearLastErrors() { SetLastErrors(0, 0); }

// An errno with no case of its own, such as E2BIG, becomes general failure (31), so an unknown
// failure never reads as success.
uint16_t DosErrorFromErrno(int linuxErrno) {
    switch (linuxErrno) {
    case 0: return kDosOk;
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY: return kDosAccessDenied;
    // This is what a non-blocking flock gives when another opener holds the lock, hence a sharing
    // violation (32); the C runtime family has just access denied (13) for it.
    case EWOULDBLOCK: return kDosSharingViolation;
    case EBADF: return kDosInvalidHandle;
    case ENOMEM: return kDosNotEnoughMemory;
    case EXDEV: return kDosNotSameDevice;
    case ENOSPC:
    case EDQUOT: return kDosDiskFull;
    case EINVAL: return kDosInvalidParameter;
    case EIO: return kDosGeneralFailure;
    default: return kDosGeneralFailure;
    }
}

int16_t CrtErrorFromErrno(int linuxErrno) {
    switch (linuxErrno) {
    case 0: return kCrtOk;
    case ENOENT: return kCrtNoEnt;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kCrtNoPath;
    case E2BIG: return kCrtTooBig;
    case ENOEXEC: return kCrtNoExec;
    case EBADF: return kCrtBadF;
    case ENOMEM: return kCrtNoMem;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EWOULDBLOCK:
    case ENOTEMPTY:
    case EBUSY: return kCrtAccess;
    // Kept apart from the access group here, while the DOS switch folds it in: EEXIST gives the
    // pair 5 and 17.
    case EEXIST: return kCrtExist;
    case EXDEV: return kCrtXDev;
    case EINVAL: return kCrtInval;
    case EMFILE:
    case ENFILE: return kCrtMFile;
    case ENOSPC:
    case EDQUOT: return kCrtNoSpc;
    case EDOM: return kCrtDom;
    case ERANGE: return kCrtRange;
    case EDEADLK: return kCrtDeadlock;
    default: return kCrtInval;
    }
}

}  // namespace plat
