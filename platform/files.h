// Files by 16-bit handle, with DOS access and sharing modes.
//
// Sharing is enforced between processes and between two opens in one process: every open file
// description carries an flock. A writer or an exclusive opener holds an exclusive lock, a
// deny-write reader a shared one; a plain (compatibility or deny-none) reader only checks that
// nobody holds the file exclusively. A conflict fails with DOS error 32 (sharing violation).
//
// Every call that fails sets DosLastError() and CrtLastError() (platform/errors.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/api.h"

namespace plat {

enum class Access : uint8_t { Read, Write, ReadWrite };

enum class Share : uint8_t {
    Compat,     // the compatibility mode of a plain open
    DenyNone,   // others may read and write
    DenyWrite,  // others may read, nobody may write
    DenyRead,   // others may write, nobody may read (treated as exclusive)
    Exclusive,  // no other opener
};

enum class SeekFrom : uint8_t { Start, Current, End };

// Opens an existing file named by a DOS path (platform/dospath.h). kNoFile on failure.
// A directory where a file is expected gives DOS error 5.
VELPLAT_API HFILE OpenFile(std::string_view dosPath, Access access, Share share);
// Creates a file, or truncates an existing one to zero length, open for reading and writing.
// A new file gets the name as given; an existing one found without regard to case is reused.
VELPLAT_API HFILE CreateFile(std::string_view dosPath, Share share);
// Moves the file position; gives the new position, or -1.
VELPLAT_API int64_t SeekFile(HFILE file, int64_t offset, SeekFrom from);
// Reads up to count bytes at the file position; gives the bytes read (0 at the end), or -1.
VELPLAT_API int32_t ReadFile(HFILE file, void *buffer, uint32_t count);
// Writes count bytes at the file position; gives the bytes written, or -1. A full disk gives
// a short count, as DOS does.
VELPLAT_API int32_t WriteFile(HFILE file, const void *buffer, uint32_t count);
// Reads or writes at an explicit offset in one system call, leaving the file position as it
// was; otherwise as ReadFile and WriteFile (the same fault injection, short counts and errors).
VELPLAT_API int32_t ReadFileAt(HFILE file, int64_t offset, void *buffer, uint32_t count);
VELPLAT_API int32_t WriteFileAt(HFILE file, int64_t offset, const void *buffer, uint32_t count);
// Truncates or extends the file to size bytes (the DOS write of zero bytes at a position).
VELPLAT_API bool SetFileSize(HFILE file, int64_t size);
// Closes the file and releases its lock. false for a handle that is not open.
VELPLAT_API bool CloseFile(HFILE file);
// The size of an open file in bytes, or -1.
VELPLAT_API int64_t FileSize(HFILE file);
// The last-write date and time of an open file in DOS packed form.
VELPLAT_API bool GetFileDateTime(HFILE file, uint16_t *dosDate, uint16_t *dosTime);

// How many files this process has open through the platform (tests use it to show that no
// path leaks a handle).
VELPLAT_API int OpenFileCount();
// The most files one process may hold open at once; one more fails with DOS error 4.
inline constexpr int kMaxOpenFiles = 255;

// Closes a file when it goes out of scope.
class FileGuard {
public:
    FileGuard() = default;
    explicit FileGuard(HFILE file) : file_(file) {}
    FileGuard(const FileGuard &) = delete;
    FileGuard &operator=(const FileGuard &) = delete;
    FileGuard(FileGuard &&other) noexcept : file_(other.release()) {}
    FileGuard &operator=(FileGuard &&other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~FileGuard() { reset(); }

    HFILE get() const { return file_; }
    bool valid() const { return file_ != kNoFile; }
    HFILE release() {
        HFILE f = file_;
        file_ = kNoFile;
        return f;
    }
    // Closes the held file (if any) and takes the new one; false when the close failed.
    bool reset(HFILE file = kNoFile) {
        bool ok = true;
        if (file_ != kNoFile) ok = CloseFile(file_);
        file_ = file;
        return ok;
    }

private:
    HFILE file_ = kNoFile;
};

}  // namespace plat
