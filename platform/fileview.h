// Read-only views of open files, for reading many small pieces at scattered places (a table
// copied in the order of an index): the file's bytes are mapped in from the system's file cache
// when the view is made, and each read copies from them instead of asking the system again.
//
// The pages a view has touched stay mapped in only for a while: after every kViewTrimReads reads
// the view lets them go (they stay in the file cache and come back on the next touch), so that
// the process's resident memory stays near kViewTrimReads times the system's fault-around
// (64 KiB) whatever the file's size.
//
// A view holds the file as long as it was when it was made: a read past that end comes short,
// as at the end of a file. The file must not be cut shorter while a view of it exists (the
// engine holds the files it views deny-write). Reads count and fail under fault injection as
// ReadFileAt does, so a view changes nothing a caller can see but the time.
#pragma once
#include <cstdint>

#include "platform/api.h"

namespace plat {

struct FileView {
    const uint8_t *bytes = nullptr;  // nullptr for an empty file
    uint64_t size = 0;
    bool valid = false;
    uint32_t readsSinceTrim = 0;
    uint64_t touchedFrom = UINT64_MAX, touchedTo = 0;  // the range read since the last trim
};
inline constexpr uint32_t kViewTrimReads = 1024;

// Maps the whole file. false with the DOS error set when it cannot be mapped; the caller
// then reads with ReadFileAt.
VELPLAT_API bool MapFileView(HFILE file, FileView *view);
VELPLAT_API void UnmapFileView(FileView *view);
// As ReadFileAt: the bytes copied (fewer past the view's end, 0 at or beyond it), or -1.
VELPLAT_API int32_t ReadFileView(FileView &view, int64_t offset, void *buffer, uint32_t count);

// Unmaps a view when it goes out of scope.
class FileViewGuard {
public:
    FileViewGuard() = default;
    FileViewGuard(const FileViewGuard &) = delete;
    FileViewGuard &operator=(const FileViewGuard &) = delete;
    ~FileViewGuard() { UnmapFileView(&view_); }

    bool Map(HFILE file) { return MapFileView(file, &view_); }
    bool valid() const { return view_.valid; }
    FileView &view() { return view_; }

private:
    FileView view_;
};

}  // namespace plat
