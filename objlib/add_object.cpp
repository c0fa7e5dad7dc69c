// AddObject: a new entry at the end of the directory; the caller appends the data.
//   0x3030 empty name  0x3031 open  0x3032 header read
//   0x3041 seek to the end  0x3042 the file ends inside its directory  0x3043 the end lies
//   beyond what an entry's offset can hold  0x3044 seek to the slot  0x3045 entry write
//   0x3047 header write  0x3048 seek to the data
// (0x3046, the seek to 0 before the header, has no step: the header is written in place.)
#include <cstring>

#include "objlib/lbx_io.h"

namespace objlib {

namespace {

// Opens the library and reads its header, growing the directory when it has no free slot.
LibStatus OpenWithFreeSlot(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *file,
                           LbxHeader *header) {
    file->reset(plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!file->valid()) return Fail(dialog, 0x3031);
    if (!ReadHeader(file->get(), header)) return Fail(dialog, 0x3032);
    if (header->entryCount.get() == header->slotCount.get())
        return GrowDirectory(dialog, paths, file, header);
    return {};
}

}  // namespace

LibStatus ReserveSlot(LibraryDialog &dialog, const LibraryPaths &paths) {
    plat::FileGuard file;
    LbxHeader header;
    return OpenWithFreeSlot(dialog, paths, &file, &header);
}

LibStatus AddObject(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *out) {
    out->reset();
    std::string name = dialog.NameText();
    if (name.empty()) return Fail(dialog, 0x3030);

    plat::FileGuard file;
    LbxHeader header;
    LibStatus opened = OpenWithFreeSlot(dialog, paths, &file, &header);
    if (!opened.ok()) return opened;

    int64_t end = SeekToEnd(file.get());
    if (end < 0) return Fail(dialog, 0x3041);
    if (uint64_t(end) < DataStart(header.slotCount.get())) return Fail(dialog, 0x3042);
    if (uint64_t(end) > 0xFFFFFFFFu) return Fail(dialog, 0x3043);

    LbxEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.mark = kLiveMark;
    SetEntryName(&entry, name);
    entry.dataOffset.set(uint32_t(end));
    plat::DosDate date = plat::Today();
    plat::DosTime time = plat::Now();
    entry.year = uint8_t((date.year - 1900) & 0xFF);
    entry.month = date.month;
    entry.day = date.day;
    entry.hour = time.hour;
    entry.minute = time.minute;
    entry.second = time.second;

    const uint16_t count = header.entryCount.get();
    if (!SeekTo(file.get(), EntryOffset(count + 1u))) return Fail(dialog, 0x3044);
    if (!WriteExact(file.get(), &entry, sizeof entry)) return Fail(dialog, 0x3045);
    header.entryCount.set(uint16_t(count + 1));
    header.lastSelection.set(-1);
    header.markedCount.set(int16_t(dialog.MarkedCount()));
    // The header's count takes the entry in, so it is written last, in place, with the file
    // already standing at the data: nothing can fail once the object is in the library, and a
    // failure before leaves the library as it was (an entry in a free slot is not read).
    if (!SeekTo(file.get(), uint64_t(end))) return Fail(dialog, 0x3048);
    if (plat::WriteFileAt(file.get(), 0, &header, sizeof header) != int32_t(sizeof header))
        return Fail(dialog, 0x3047);
    *out = std::move(file);
    return {};
}

}  // namespace objlib
