// Read-only views of open files, for reading many small pieces at scattered places (a table
// copied in the order of an index): the file's bytes are mapped in from the system's file cache
// when the view is made, and each read copies from them instead of asking the system again.
//
// The pages a view has touched stay mapped in only for a while. The view keeps the stretches of
// the file its reads touched, in whole windows of 2 MiB, the most a read's fault maps in around
// it (the system's fault-around, or a whole large folio of the file cache), and joins a read to the stretch before it where the two meet, so
// that reads going forward through the file make one stretch. When the stretches hold
// kViewHeldBytes, or there are kViewStretches of them, the view lets exactly those go (they stay
// in the file cache and come back on the next touch). So the process's resident memory stays
// below kViewHeldBytes and a few windows whatever the file's size, and a trim neither drops what
// was not touched nor comes after every few reads of a forward pass.
//
// A view holds the file as long as it was when it was made: a read past that end comes short,
// as at the end of a file. The file must not be cut shorter while a view of it exists (the
// engine holds the files it views deny-write). Reads count and fail under fault injection as
// ReadFileAt does, so a view changes nothing a caller can see but the time.
#pragma once
#include <cstdint>

#include "platform/api.h"

namespace plat {

inline constexpr uint64_t kViewWindow = 2u << 20;
inline constexpr uint64_t kViewHeldBytes = 16u << 20;
inline constexpr uint32_t kViewStretches = uint32_t(kViewHeldBytes / kViewWindow);

struct FileView {
    struct Stretch {
        uint64_t from = 0, to = 0;  // whole windows
    };
    const uint8_t *bytes = nullptr;  // nullptr for an empty file
    uint64_t size = 0;
    bool valid = false;
    // What the reads touched since the last trim: heldBytes counts a window read again after
    // other stretches twice, which only brings the trim forward.
    Stretch stretches[kViewStretches];
    uint32_t stretchCount = 0;
    uint64_t heldBytes = 0;
    uint32_t trims = 0;  // how many times the view let its stretches go
};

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
