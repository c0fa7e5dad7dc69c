#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dospath.h"
#include "platform/fileview.h"
#include "platform/internal.h"

namespace plat {
namespace {

// DOS keeps handles 0 to 4 for the standard devices; the platform hands out 5 and up.
constexpr HFILE kFirstHandle = 5;

struct OpenEntry {
    int fd = -1;
};

std::vector<OpenEntry> &Table() {
    static std::vector<OpenEntry> table;
    return table;
}

int gOpenCount = 0;

int FdOf(HFILE file) {
    if (file < kFirstHandle) return -1;
    size_t index = file - kFirstHandle;
    if (index >= Table().size()) return -1;
    return Table()[index].fd;
}

HFILE Register(int fd) {
    auto &table = Table();
    size_t index = 0;
    while (index < table.size() && table[index].fd >= 0) ++index;
    if (index == table.size()) table.push_back({});
    table[index].fd = fd;
    ++gOpenCount;
    return static_cast<HFILE>(index + kFirstHandle);
}

// Takes the lock that the access and sharing ask for; false (fd closed) on a conflict.
bool TakeShareLock(int fd, Access access, Share share) {
    bool writes = access != Access::Read;
    int wanted;
    bool keep = true;
    if (share == Share::Exclusive || share == Share::DenyRead || (writes && share != Share::DenyNone)) {
        wanted = LOCK_EX;
    } else if (share == Share::DenyWrite) {
        wanted = LOCK_SH;
    } else {
        // A plain or deny-none opener only has to find nobody holding the file exclusively.
        wanted = LOCK_SH;
        keep = false;
    }
    if (flock(fd, wanted | LOCK_NB) != 0) {
        int e = errno;
        close(fd);
        if (e == EWOULDBLOCK) return detail::FailDos(kDosSharingViolation);
        return detail::FailErrno(e);
    }
    if (!keep) flock(fd, LOCK_UN);
    return true;
}

bool CheckInjected(fault::Op op) {
    if (uint16_t e = detail::InjectedFailure(op)) return detail::FailDos(e);
    return true;
}

HFILE OpenResolved(std::string_view dosPath, int flags, Access access, Share share, bool create) {
    if (!CheckInjected(fault::Op::Open)) return kNoFile;
    if (gOpenCount >= kMaxOpenFiles) {
        detail::FailDos(kDosTooManyOpenFiles);
        return kNoFile;
    }
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return kNoFile;
    if (!path.exists && !create) {
        detail::FailDos(kDosFileNotFound);
        return kNoFile;
    }
    int fd = open(path.hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        detail::FailErrno(errno);
        return kNoFile;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        detail::FailDos(kDosAccessDenied);
        return kNoFile;
    }
    if (!TakeShareLock(fd, access, share)) return kNoFile;
    // Truncate only once the lock is held, so that a create never cuts a file someone else has.
    if (create && ftruncate(fd, 0) != 0) {
        int e = errno;
        close(fd);
        detail::FailErrno(e);
        return kNoFile;
    }
    return Register(fd);
}

}  // namespace

HFILE OpenFile(std::string_view dosPath, Access access, Share share) {
    int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    return OpenResolved(dosPath, flags, access, share, false);
}

HFILE CreateFile(std::string_view dosPath, Share share) {
    return OpenResolved(dosPath, O_RDWR | O_CREAT, Access::ReadWrite, share, true);
}

int64_t SeekFile(HFILE file, int64_t offset, SeekFrom from) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle), -1;
    if (!CheckInjected(fault::Op::Seek)) return -1;
    int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    off_t pos = lseek(fd, offset, whence);
    if (pos < 0) return detail::FailErrno(errno), -1;
    return pos;
}

namespace {

// Moves up to count bytes with `transfer` (read or pread), repeating on partial transfers.
// A transfer of nothing ends a read; a full disk ends a write with a short count.
template <typename Transfer>
int32_t ReadLoop(HFILE file, uint32_t count, Transfer transfer) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle), -1;
    if (!CheckInjected(fault::Op::Read)) return -1;
    count = detail::InjectedLimit(fault::Op::Read, count);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = transfer(fd, done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (done == 0) return detail::FailErrno(errno), -1;
            break;
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int32_t>(done);
}

template <typename Transfer>
int32_t WriteLoop(HFILE file, uint32_t count, Transfer transfer) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle), -1;
    if (!CheckInjected(fault::Op::Write)) return -1;
    uint32_t allowed = detail::InjectedLimit(fault::Op::Write, count);
    uint32_t done = 0;
    while (done < allowed) {
        ssize_t n = transfer(fd, done, allowed - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOSPC || errno == EDQUOT) break;  // a full disk is a short write
            if (done == 0) return detail::FailErrno(errno), -1;
            break;
        }
        done += static_cast<uint32_t>(n);
    }
    if (done < count) detail::FailDos(kDosDiskFull);
    return static_cast<int32_t>(done);
}

}  // namespace

int32_t ReadFile(HFILE file, void *buffer, uint32_t count) {
    auto *out = static_cast<char *>(buffer);
    return ReadLoop(file, count, [out](int fd, uint32_t done, uint32_t left) { return read(fd, out + done, left); });
}

int32_t ReadFileAt(HFILE file, int64_t offset, void *buffer, uint32_t count) {
    if (offset < 0) return detail::FailDos(kDosInvalidParameter), -1;
    auto *out = static_cast<char *>(buffer);
    return ReadLoop(file, count, [=](int fd, uint32_t done, uint32_t left) {
        return pread(fd, out + done, left, offset + done);
    });
}

int32_t WriteFile(HFILE file, const void *buffer, uint32_t count) {
    const auto *in = static_cast<const char *>(buffer);
    return WriteLoop(file, count, [in](int fd, uint32_t done, uint32_t left) { return write(fd, in + done, left); });
}

int32_t WriteFileAt(HFILE file, int64_t offset, const void *buffer, uint32_t count) {
    if (offset < 0) return detail::FailDos(kDosInvalidParameter), -1;
    const auto *in = static_cast<const char *>(buffer);
    return WriteLoop(file, count, [=](int fd, uint32_t done, uint32_t left) {
        return pwrite(fd, in + done, left, offset + done);
    });
}

bool SetFileSize(HFILE file, int64_t size) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    if (!CheckInjected(fault::Op::Write)) return false;
    if (ftruncate(fd, size) != 0) return detail::FailErrno(errno);
    return true;
}

bool CloseFile(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    // The handle is released even when the close is made to fail, as DOS does.
    Table()[file - kFirstHandle].fd = -1;
    --gOpenCount;
    bool injected = CheckInjected(fault::Op::Close);
    if (close(fd) != 0) return detail::FailErrno(errno);
    return injected;
}

int64_t FileSize(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle), -1;
    struct stat st;
    if (fstat(fd, &st) != 0) return detail::FailErrno(errno), -1;
    return st.st_size;
}

bool GetFileDateTime(HFILE file, uint16_t *dosDate, uint16_t *dosTime) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    struct stat st;
    if (fstat(fd, &st) != 0) return detail::FailErrno(errno);
    detail::DosStampOf(st.st_mtime, dosDate, dosTime);
    return true;
}

int OpenFileCount() { return gOpenCount; }

bool MapFileView(HFILE file, FileView *view) {
    UnmapFileView(view);
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    if (!CheckInjected(fault::Op::Map)) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) return detail::FailErrno(errno);
    if (st.st_size > 0) {
        void *bytes = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (bytes == MAP_FAILED) return detail::FailErrno(errno);
        view->bytes = static_cast<const uint8_t *>(bytes);
    }
    view->size = uint64_t(st.st_size);
    view->valid = true;
    return true;
}

void UnmapFileView(FileView *view) {
    if (view->bytes != nullptr) munmap(const_cast<uint8_t *>(view->bytes), size_t(view->size));
    *view = FileView{};
}

int32_t ReadFileView(FileView &view, int64_t offset, void *buffer, uint32_t count) {
    if (!view.valid) return detail::FailDos(kDosInvalidHandle), -1;
    if (offset < 0) return detail::FailDos(kDosInvalidParameter), -1;
    if (!CheckInjected(fault::Op::Read)) return -1;
    count = detail::InjectedLimit(fault::Op::Read, count);
    if (uint64_t(offset) >= view.size) return 0;
    uint64_t n = std::min<uint64_t>(count, view.size - uint64_t(offset));
    std::memcpy(buffer, view.bytes + offset, size_t(n));
    view.touchedFrom = std::min(view.touchedFrom, uint64_t(offset));
    view.touchedTo = std::max(view.touchedTo, uint64_t(offset) + n);
    if (++view.readsSinceTrim >= kViewTrimReads) {
        // Whole system pages around what was read; the advice only drops the mapping.
        uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
        uint64_t from = view.touchedFrom / page * page;
        madvise(const_cast<uint8_t *>(view.bytes) + from, size_t(view.touchedTo - from), MADV_DONTNEED);
        view.readsSinceTrim = 0;
        view.touchedFrom = UINT64_MAX;
        view.touchedTo = 0;
    }
    return static_cast<int32_t>(n);
}

}  // namespace plat
