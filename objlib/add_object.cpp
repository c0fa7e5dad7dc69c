// AddObject: a new entry at the end of the directory; the caller appends the data.
//   0x3030 empty name  0x3031 open  0x3032 header read
//   0x3041 seek to the end  0x3042 the file ends inside its directory  0x3043 the end lies
//   beyond what an entry's offset can hold  0x3044 seek to the slot  0x3045 entry write
//   0x3046 seek to 0  0x3047 header write  0x3048 seek to the data
#include <cstring>

#include "objlib/lbx_io.h"

namespace objlib {

LibStatus AddObject(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *out) {
    out->reset();
    std::string name = dialog.NameText();
    if (name.empty()) return Fail(dialog, 0x3030);

    plat::FileGuard file(
        plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3031);
    LbxHeader header;
    if (!ReadHeader(file.get(), &header)) return Fail(dialog, 0x3032);
    if (header.entryCount.get() == header.slotCount.get()) {
        LibStatus grown = GrowDirectory(dialog, paths, &file, &header);
        if (!grown.ok()) return grown;
    }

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
    if (!SeekTo(file.get(), 0)) return Fail(dialog, 0x3046);
    if (!WriteExact(file.get(), &header, sizeof header)) return Fail(dialog, 0x3047);
    if (!SeekTo(file.get(), uint64_t(end))) return Fail(dialog, 0x3048);
    *out = std::move(file);
    return {};
}

}  // namespace objlib
