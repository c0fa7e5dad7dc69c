// PackLibrary: rewrites the library without the entries marked for deletion and their data,
// through a new file that then takes the library's name.
//   0x30b0 open  0x30b1 header read  0x30b2 the new file (also: the packed file does not take
//   the library's place)  0x30b3 first entry  0x30b4 next entry  0x30b5 seek to the end
//   0x30b6 an entry's data lies outside the data area or before the previous entry's
//   0x30b8 no memory  0x30b9 lock  0x30ba seek to the data  0x30bb seek to the new data
//   position  0x30bd data read  0x30be data write  0x30c0 seek to the slot  0x30c1 entry write
//   0x30c2 seek to 0  0x30c3 header write (also: more entries kept than the header can count)
// (0x30b7, 0x30bc and 0x30bf, the seeks of a walk that went back and forth between the
// directory and the data, have no step here: the directory is read once, before any data is
// copied.)
#include <vector>

#include "objlib/lbx_io.h"

namespace objlib {
namespace {

// The directory as read, with the end of the file, where the last entry's data ends.
struct Directory {
    std::vector<LbxEntry> entries;
    uint64_t end = 0;
    uint32_t kept = 0;  // entries not marked for deletion
};

// Reads and checks the directory; 0, or the code of the step that failed. Everything that can
// refuse the pack is found here, before anything is written.
uint16_t ReadDirectory(plat::HFILE library, const LbxHeader &header, Directory *directory) {
    const uint32_t count = header.entryCount.get();
    directory->entries.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadExact(library, &directory->entries[i], kEntrySize)) return i == 0 ? 0x30b3 : 0x30b4;
    int64_t end = SeekToEnd(library);
    if (end < 0) return 0x30b5;
    directory->end = uint64_t(end);

    // Each entry's data runs to the next entry's offset, the last one's to the end of the file;
    // offsets that run backwards or outside the data area mean a damaged directory.
    uint64_t floor = DataStart(header.slotCount.get());
    for (const LbxEntry &entry : directory->entries) {
        uint64_t offset = entry.dataOffset.get();
        if (offset < floor || offset > directory->end) return 0x30b6;
        floor = offset;
    }

    // The entries kept are counted here rather than taken from the dialog's count, so that a
    // stale count cannot put data over the directory. A library another program wrote may
    // keep more than the header can count the bytes of; packing it would wrap directoryBytes.
    directory->kept = 0;
    for (const LbxEntry &entry : directory->entries) directory->kept += entry.mark != kDeletedMark;
    if (directory->kept > kMostSlots) return 0x30c3;
    return 0;
}

// Writes the packed copy into `packed`; 0, or the code of the step that failed.
uint16_t WritePackedCopy(plat::HFILE library, plat::HFILE packed, const LbxHeader &header,
                         const Directory &directory) {
    const std::vector<LbxEntry> &entries = directory.entries;
    const uint32_t count = uint32_t(entries.size());
    uint64_t dataPosition = DataStart(directory.kept);
    uint32_t slot = 0;
    for (uint32_t i = 0; i < count; ++i) {
        LbxEntry entry = entries[i];
        if (entry.mark == kDeletedMark) continue;
        uint64_t from = entry.dataOffset.get();
        uint64_t to = i + 1 < count ? entries[i + 1].dataOffset.get() : directory.end;
        if (!SeekTo(library, from)) return 0x30ba;
        if (!SeekTo(packed, dataPosition)) return 0x30bb;
        if (uint16_t code = CopyBytes(library, packed, to - from, {0x30b8, 0x30b9, 0x30bd, 0x30be}))
            return code;
        entry.dataOffset.set(uint32_t(dataPosition));
        dataPosition += to - from;
        ++slot;
        if (!SeekTo(packed, EntryOffset(slot))) return 0x30c0;
        if (!WriteExact(packed, &entry, kEntrySize)) return 0x30c1;
    }

    LbxHeader out = header;
    out.entryCount.set(uint16_t(directory.kept));
    out.slotCount.set(uint16_t(directory.kept));
    out.directoryBytes.set(uint16_t(directory.kept * kEntrySize));
    out.lastSelection.set(-1);
    out.markedCount.set(0);
    if (!SeekTo(packed, 0)) return 0x30c2;
    if (!WriteExact(packed, &out, sizeof out)) return 0x30c3;
    return 0;
}

}  // namespace

LibStatus PackLibrary(LibraryDialog &dialog, const LibraryPaths &paths) {
    plat::FileGuard library(
        plat::OpenFile(paths.libraryPath, plat::Access::Read, plat::Share::Compat));
    if (!library.valid()) return Fail(dialog, 0x30b0);
    LbxHeader header;
    if (!ReadHeader(library.get(), &header)) return Fail(dialog, 0x30b1);
    Directory directory;
    if (uint16_t code = ReadDirectory(library.get(), header, &directory)) return Fail(dialog, code);

    // Until it is placed the packed copy has no name; closing it on a failure leaves nothing.
    plat::FileGuard packed(CreateRewrite(paths));
    if (!packed.valid()) return Fail(dialog, 0x30b2);
    if (uint16_t code = WritePackedCopy(library.get(), packed.get(), header, directory))
        return Fail(dialog, code);
    if (!PlaceRewrite(packed.get(), paths)) return Fail(dialog, 0x30b2);
    // The packed library is in place and on the disk; what its close says changes nothing.
    return {};
}

}  // namespace objlib
