#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dospath.h"
#include "platform/fileview.h"
#include "platform/internal.h"
#include "platform/replace.h"

namespace plat {
namespace {

// DOS keeps handles 0 to 4 for the standard devices; the platform hands out 5 and up.
constexpr HFILE kFirstHandle = 5;

struct OpenEntry {
    int fd = -1;
    bool unplaced = false;  // made by CreateUnplacedFile and not placed yet
    std::string hidden;     // the host name of an unplaced file where it has to have one
};

std::vector<OpenEntry> &Table() {
    static std::vector<OpenEntry> table;
    return table;
}

int gOpenCount = 0;

OpenEntry *EntryOf(HFILE file) {
    if (file < kFirstHandle) return nullptr;
    size_t index = file - kFirstHandle;
    if (index >= Table().size() || Table()[index].fd < 0) return nullptr;
    return &Table()[index];
}

int FdOf(HFILE file) {
    OpenEntry *entry = EntryOf(file);
    return entry == nullptr ? -1 : entry->fd;
}

HFILE Register(int fd) {
    auto &table = Table();
    size_t index = 0;
    while (index < table.size() && table[index].fd >= 0) ++index;
    if (index == table.size()) table.push_back({});
    table[index] = OpenEntry{};
    table[index].fd = fd;
    ++gOpenCount;
    return static_cast<HFILE>(index + kFirstHandle);
}

bool CheckInjected(fault::Op op) {
    if (uint16_t e = detail::InjectedFailure(op)) return detail::FailDos(e);
    return true;
}

// Takes the lock that the access and sharing ask for; false (fd closed) on a conflict.
bool TakeShareLock(int fd, Access access, Share share) {
    if (!CheckInjected(fault::Op::Lock)) {
        close(fd);
        return false;
    }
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

// Whether the name still leads to the file open on fd: a file that another process put in its
// place (PlaceFile) between the open and the lock is the old one, which nobody reads any more.
bool StillNamed(int fd, const std::string &hostPath) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && stat(hostPath.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Opens (or creates) the file and takes its sharing lock. A file this call created is removed
// again when a later step fails, so that a failed create leaves no empty file behind.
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
    const char *host = path.hostPath.c_str();
    for (int attempt = 0;; ++attempt) {
        bool created = false;
        int fd;
        if (create) {
            fd = open(host, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) created = true;
            else if (errno == EEXIST) fd = open(host, O_RDWR | O_CLOEXEC);
        } else {
            fd = open(host, flags | O_CLOEXEC);
        }
        if (fd < 0) {
            detail::FailErrno(errno);
            return kNoFile;
        }
        auto fail = [&](bool closeFirst) {
            if (closeFirst) close(fd);
            if (created) unlink(host);
            return kNoFile;
        };
        if (!CheckInjected(fault::Op::Stat)) return fail(true);
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            detail::FailDos(kDosAccessDenied);
            return fail(true);
        }
        if (!TakeShareLock(fd, access, share)) return fail(false);
        if (!StillNamed(fd, path.hostPath)) {
            close(fd);
            if (attempt < 8) continue;
            detail::FailDos(kDosSharingViolation);
            return kNoFile;
        }
        // Truncate only once the lock is held, so that a create never cuts a file someone else has.
        if (create && !created) {
            if (!CheckInjected(fault::Op::Truncate)) return fail(true);
            if (ftruncate(fd, 0) != 0) {
                detail::FailErrno(errno);
                return fail(true);
            }
        }
        return Register(fd);
    }
}

bool gFlushes = true;

bool FlushFd(int fd) {
    if (!CheckInjected(fault::Op::Flush)) return false;
    if (gFlushes && fsync(fd) != 0) return detail::FailErrno(errno);
    return true;
}

// The directory part of a host path ("." for a bare name).
std::string DirectoryOf(const std::string &hostPath) {
    size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Flushes a directory, so that a name given in it survives a power cut. The name is already
// given when this runs; a directory the host cannot flush stays as the host keeps it.
void FlushDirectory(const std::string &directory) {
    if (!gFlushes) return;
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A name of its own beside `hostPath` for a file on its way to that name.
std::string HiddenNameFor(const std::string &hostPath) {
    static unsigned counter = 0;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".~%x.%x", unsigned(getpid()), ++counter);
    return hostPath + suffix;
}

// Gives an unplaced file's DOS attributes and permissions those of the file it replaces.
void TakeAttributesOf(int fd, const std::string &hostPath, const struct stat &st) {
    fchmod(fd, st.st_mode & 07777);
    char value[64];
    ssize_t n = getxattr(hostPath.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (n > 0) fsetxattr(fd, "user.DOSATTRIB", value, size_t(n), 0);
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
    if (!CheckInjected(fault::Op::Truncate)) return false;
    if (ftruncate(fd, size) != 0) return detail::FailErrno(errno);
    return true;
}

bool CloseFile(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    // The handle is released even when the close is made to fail, as DOS does.
    OpenEntry &entry = Table()[file - kFirstHandle];
    if (entry.unplaced && !entry.hidden.empty()) unlink(entry.hidden.c_str());
    entry = OpenEntry{};
    --gOpenCount;
    bool injected = CheckInjected(fault::Op::Close);
    if (close(fd) != 0) return detail::FailErrno(errno);
    return injected;
}

int64_t FileSize(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle), -1;
    if (!CheckInjected(fault::Op::Stat)) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) return detail::FailErrno(errno), -1;
    return st.st_size;
}

bool GetFileDateTime(HFILE file, uint16_t *dosDate, uint16_t *dosTime) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    if (!CheckInjected(fault::Op::Stat)) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) return detail::FailErrno(errno);
    detail::DosStampOf(st.st_mtime, dosDate, dosTime);
    return true;
}

int OpenFileCount() { return gOpenCount; }

HFILE CreateUnplacedFile(std::string_view dosPath) {
    if (!CheckInjected(fault::Op::Open)) return kNoFile;
    if (gOpenCount >= kMaxOpenFiles) {
        detail::FailDos(kDosTooManyOpenFiles);
        return kNoFile;
    }
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return kNoFile;
    std::string hidden;
    int fd = open(DirectoryOf(path.hostPath).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files here: a hidden name of its own, made exclusively.
        for (int i = 0; fd < 0 && i < 64; ++i) {
            hidden = HiddenNameFor(path.hostPath);
            fd = open(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        detail::FailErrno(errno);
        return kNoFile;
    }
    if (!TakeShareLock(fd, Access::ReadWrite, Share::Exclusive)) {
        if (!hidden.empty()) unlink(hidden.c_str());
        return kNoFile;
    }
    HFILE file = Register(fd);
    OpenEntry *entry = EntryOf(file);
    entry->unplaced = true;
    entry->hidden = std::move(hidden);
    return file;
}

bool PlaceFile(HFILE file, std::string_view dosPath, Placement placement) {
    OpenEntry *entry = EntryOf(file);
    if (entry == nullptr) return detail::FailDos(kDosInvalidHandle);
    if (!entry->unplaced) return detail::FailDos(kDosAccessDenied);
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return false;
    const std::string &host = path.hostPath;
    if (path.exists) {
        if (placement == Placement::New) return detail::FailDos(kDosFileExists);
        struct stat st;
        if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return detail::FailDos(kDosAccessDenied);
        TakeAttributesOf(entry->fd, host, st);
    }
    // The data first, then the name: a power cut never finds the name on a file whose data
    // did not reach the disk.
    if (!FlushFd(entry->fd)) return false;
    if (!CheckInjected(fault::Op::Rename)) return false;
    std::string self = "/proc/self/fd/" + std::to_string(entry->fd);
    if (placement == Placement::New) {
        int linked = entry->hidden.empty()
                         ? linkat(AT_FDCWD, self.c_str(), AT_FDCWD, host.c_str(), AT_SYMLINK_FOLLOW)
                         : link(entry->hidden.c_str(), host.c_str());
        if (linked != 0) return errno == EEXIST ? detail::FailDos(kDosFileExists) : detail::FailErrno(errno);
        if (!entry->hidden.empty()) unlink(entry->hidden.c_str());
    } else {
        // rename() replaces in one step; an unnamed file gets a hidden name for it first.
        std::string from = entry->hidden;
        for (int i = 0; from.empty() && i < 64; ++i) {
            std::string name = HiddenNameFor(host);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                from = name;
            else if (errno != EEXIST)
                return detail::FailErrno(errno);
        }
        if (from.empty()) return detail::FailDos(kDosFileExists);
        if (rename(from.c_str(), host.c_str()) != 0) {
            int e = errno;
            if (entry->hidden.empty()) unlink(from.c_str());
            return detail::FailErrno(e);
        }
    }
    entry->unplaced = false;
    entry->hidden.clear();
    FlushDirectory(DirectoryOf(host));
    return true;
}

bool FlushFile(HFILE file) {
    int fd = FdOf(file);
    if (fd < 0) return detail::FailDos(kDosInvalidHandle);
    return FlushFd(fd);
}

void SetFileFlushes(bool on) { gFlushes = on; }

namespace {

// Stretches whose gap is below this go in one advice: the gap holds no page of the view's, and
// walking its entries costs less than another system call.
constexpr uint64_t kViewJoinGap = kViewWindow;

// Lets go of the stretches the reads touched; the advice only drops the mapping.
void TrimView(FileView &view) {
    FileView::Stretch *s = view.stretches;
    std::sort(s, s + view.stretchCount, [](const FileView::Stretch &a, const FileView::Stretch &b) {
        return a.from < b.from;
    });
    for (uint32_t i = 0; i < view.stretchCount;) {
        uint64_t from = s[i].from, to = s[i].to;
        for (++i; i < view.stretchCount && s[i].from <= to + kViewJoinGap; ++i) to = std::max(to, s[i].to);
        to = std::min(to, view.size);
        madvise(const_cast<uint8_t *>(view.bytes) + from, size_t(to - from), MADV_DONTNEED);
    }
    view.stretchCount = 0;
    view.heldBytes = 0;
    ++view.trims;
}

// Notes the windows of a read of [from, to), and trims when the view holds enough.
void HoldWindows(FileView &view, uint64_t from, uint64_t to) {
    from = from / kViewWindow * kViewWindow;
    to = (to + kViewWindow - 1) / kViewWindow * kViewWindow;
    if (view.stretchCount > 0) {
        FileView::Stretch &last = view.stretches[view.stretchCount - 1];
        if (from <= last.to && to >= last.from) {
            uint64_t before = last.to - last.from;
            last.from = std::min(last.from, from);
            last.to = std::max(last.to, to);
            view.heldBytes += (last.to - last.from) - before;
            if (view.heldBytes >= kViewHeldBytes) TrimView(view);
            return;
        }
    }
    if (view.stretchCount == kViewStretches) TrimView(view);
    view.stretches[view.stretchCount++] = {from, to};
    view.heldBytes += to - from;
    if (view.heldBytes >= kViewHeldBytes) TrimView(view);
}

}  // namespace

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
    if (n > 0) HoldWindows(view, uint64_t(offset), uint64_t(offset) + n);
    return static_cast<int32_t>(n);
}

}  // namespace plat
