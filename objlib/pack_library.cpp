// PackLibrary: rewrites the library without the entries marked for deletion and their data.
//   0x30b0 open  0x30b1 header read  0x30b2 temporary file (also: the packed file does not
//   take the library's place)  0x30b3 first entry  0x30b4 next entry  0x30b5 seek to the end
//   0x30b6 an entry's data lies outside the data area or before the previous entry's
//   0x30b8 no memory  0x30b9 lock  0x30ba seek to the
//   data  0x30bb seek to the new data position  0x30bd data read  0x30be data write (also a
//   temporary file that cannot be closed)  0x30c0 seek to the slot  0x30c1 entry write
//   0x30c2 seek to 0  0x30c3 header write
// (0x30b7, 0x30bc and 0x30bf, the seeks of a walk that went back and forth between the
// directory and the data, have no step here: the directory is read once, before any data is
// copied.)
#include <vector>

#include "objlib/lbx_io.h"

namespace objlib {
namespace {

// Writes the packed copy into `temp`; 0, or the code of the step that failed.
uint16_t WritePackedCopy(plat::HFILE library, plat::HFILE temp, const LbxHeader &header) {
    const uint32_t count = header.entryCount.get();
    std::vector<LbxEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadExact(library, &entries[i], kEntrySize)) return i == 0 ? 0x30b3 : 0x30b4;
    int64_t end = SeekToEnd(library);
    if (end < 0) return 0x30b5;

    // Each entry's data runs to the next entry's offset, the last one's to the end of the
    // file; offsets that run backwards or outside the data area mean a damaged directory.
    uint64_t floor = DataStart(header.slotCount.get());
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t offset = entries[i].dataOffset.get();
        if (offset < floor || offset > uint64_t(end)) return 0x30b6;
        floor = offset;
    }

    // The new data starts behind the entries kept, counted here rather than taken from the
    // dialog's count, so that a stale count cannot put data over the directory.
    uint32_t kept = 0;
    for (const LbxEntry &e : entries) kept += e.mark != kDeletedMark;
    uint64_t dataPosition = DataStart(kept);
    uint32_t slot = 0;
    for (uint32_t i = 0; i < count; ++i) {
        LbxEntry entry = entries[i];
        if (entry.mark == kDeletedMark) continue;
        uint64_t from = entry.dataOffset.get();
        uint64_t to = i + 1 < count ? entries[i + 1].dataOffset.get() : uint64_t(end);
        if (!SeekTo(library, from)) return 0x30ba;
        if (!SeekTo(temp, dataPosition)) return 0x30bb;
        if (uint16_t code = CopyBytes(library, temp, to - from, {0x30b8, 0x30b9, 0x30bd, 0x30be}))
            return code;
        entry.dataOffset.set(uint32_t(dataPosition));
        dataPosition += to - from;
        ++slot;
        if (!SeekTo(temp, EntryOffset(slot))) return 0x30c0;
        if (!WriteExact(temp, &entry, kEntrySize)) return 0x30c1;
    }

    LbxHeader packed = header;
    packed.entryCount.set(uint16_t(kept));
    packed.slotCount.set(uint16_t(kept));
    packed.directoryBytes.set(uint16_t(kept * kEntrySize));
    packed.lastSelection.set(-1);
    packed.markedCount.set(0);
    if (!SeekTo(temp, 0)) return 0x30c2;
    if (!WriteExact(temp, &packed, sizeof packed)) return 0x30c3;
    return 0;
}

}  // namespace

LibStatus PackLibrary(LibraryDialog &dialog, const LibraryPaths &paths) {
    plat::FileGuard library(
        plat::OpenFile(paths.libraryPath, plat::Access::Read, plat::Share::Compat));
    if (!library.valid()) return Fail(dialog, 0x30b0);
    LbxHeader header;
    if (!ReadHeader(library.get(), &header)) return Fail(dialog, 0x30b1);
    plat::FileGuard temp(plat::CreateFile(paths.tempPath, plat::Share::Exclusive));
    if (!temp.valid()) return Fail(dialog, 0x30b2);

    uint16_t code = WritePackedCopy(library.get(), temp.get(), header);
    if (code == 0 && !temp.reset()) code = 0x30be;
    if (code != 0) {
        DiscardTempFile(&temp, paths);
        return Fail(dialog, code);
    }
    library.reset();
    if (!CommitTempFile(paths)) return Fail(dialog, 0x30b2);
    return {};
}

}  // namespace objlib
