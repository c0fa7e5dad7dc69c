// GrowDirectory: rewrites the library with 8 more directory slots, through the temporary file.
//   0x3033 temporary file  0x3034 header write  0x3035 entry read  0x3036 entry write
//   0x3037 empty slot write  0x3038 seek to the end  0x3039 the file ends inside its
//   directory  0x303a seek to the data  0x303b .. 0x303e copying the data (memory, lock,
//   read, write; also a temporary file that cannot be closed)  0x303f the new library does
//   not take the old one's place, or cannot be opened again  0x3040 header read after
//   reopening
#include <cstring>

#include "objlib/lbx_io.h"

namespace objlib {
namespace {

constexpr uint32_t kGrowthBytes = kGrowthSlots * kEntrySize;  // 528

// Writes the grown copy into `temp`; 0, or the code of the step that failed.
uint16_t WriteGrownCopy(plat::HFILE library, plat::HFILE temp, const LbxHeader &header) {
    const uint32_t slots = header.slotCount.get(), used = header.entryCount.get();
    LbxHeader grown = header;
    grown.slotCount.set(uint16_t(slots + kGrowthSlots));
    grown.directoryBytes.set(uint16_t(header.directoryBytes.get() + kGrowthBytes));
    if (!WriteExact(temp, &grown, sizeof grown)) return 0x3034;

    if (!SeekTo(library, kHeaderSize)) return 0x3035;
    for (uint32_t i = 1; i <= used; ++i) {
        LbxEntry entry;
        if (!ReadExact(library, &entry, sizeof entry)) return 0x3035;
        entry.dataOffset.set(entry.dataOffset.get() + kGrowthBytes);
        if (!WriteExact(temp, &entry, sizeof entry)) return 0x3036;
    }
    // Free slots the directory had stay free, and 8 more follow.
    LbxEntry empty;
    std::memset(&empty, 0, sizeof empty);
    for (uint32_t i = used; i < slots + kGrowthSlots; ++i)
        if (!WriteExact(temp, &empty, sizeof empty)) return 0x3037;

    int64_t end = SeekToEnd(library);
    if (end < 0) return 0x3038;
    const uint64_t dataStart = DataStart(slots);
    if (uint64_t(end) < dataStart) return 0x3039;
    if (!SeekTo(library, dataStart)) return 0x303a;
    return CopyBytes(library, temp, uint64_t(end) - dataStart, {0x303b, 0x303c, 0x303d, 0x303e});
}

}  // namespace

LibStatus GrowDirectory(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *library,
                        LbxHeader *header) {
    // The header gives the directory's size in bytes as a 16-bit number: 992 slots of 66 bytes
    // at most, or directoryBytes would wrap.
    constexpr uint32_t kMostSlots = 0xFFFF / kEntrySize;
    if (header->slotCount.get() + uint32_t(kGrowthSlots) > kMostSlots) return Fail(dialog, 0x3034);

    plat::FileGuard temp(plat::CreateFile(paths.tempPath, plat::Share::Exclusive));
    if (!temp.valid()) return Fail(dialog, 0x3033);
    uint16_t code = WriteGrownCopy(library->get(), temp.get(), *header);
    if (code == 0 && !temp.reset()) code = 0x303e;  // the last bytes may not have reached the disk
    if (code != 0) {
        DiscardTempFile(&temp, paths);
        return Fail(dialog, code);
    }

    library->reset();
    if (!CommitTempFile(paths)) return Fail(dialog, 0x303f);
    library->reset(plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!library->valid()) return Fail(dialog, 0x303f);
    if (!ReadHeader(library->get(), header)) return Fail(dialog, 0x3040);
    return {};
}

}  // namespace objlib
