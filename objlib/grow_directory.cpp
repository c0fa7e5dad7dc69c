// GrowDirectory: rewrites the library with 8 more directory slots, through a new file that then
// takes the library's name.
//   0x3033 the new file  0x3034 header write (also: the directory would outgrow what the header
//   can count)  0x3035 entry read  0x3036 entry write  0x3037 empty slot write  0x3038 seek to
//   the end  0x3039 the file ends inside its directory  0x303a seek to the data  0x303b ..
//   0x303e copying the data (memory, lock, read, write)  0x303f the new library does not take
//   the old one's place  0x3040 header read of the new library
#include <cstring>

#include "objlib/lbx_io.h"

namespace objlib {
namespace {

constexpr uint32_t kGrowthBytes = kGrowthSlots * kEntrySize;  // 528

// Writes the grown copy into `grown`; 0, or the code of the step that failed.
uint16_t WriteGrownCopy(plat::HFILE library, plat::HFILE grown, const LbxHeader &header) {
    const uint32_t slots = header.slotCount.get(), used = header.entryCount.get();
    LbxHeader out = header;
    out.slotCount.set(uint16_t(slots + kGrowthSlots));
    out.directoryBytes.set(uint16_t(header.directoryBytes.get() + kGrowthBytes));
    if (!WriteExact(grown, &out, sizeof out)) return 0x3034;

    if (!SeekTo(library, kHeaderSize)) return 0x3035;
    for (uint32_t i = 1; i <= used; ++i) {
        LbxEntry entry;
        if (!ReadExact(library, &entry, sizeof entry)) return 0x3035;
        entry.dataOffset.set(entry.dataOffset.get() + kGrowthBytes);
        if (!WriteExact(grown, &entry, sizeof entry)) return 0x3036;
    }
    // Free slots the directory had stay free, and 8 more follow.
    LbxEntry empty;
    std::memset(&empty, 0, sizeof empty);
    for (uint32_t i = used; i < slots + kGrowthSlots; ++i)
        if (!WriteExact(grown, &empty, sizeof empty)) return 0x3037;

    int64_t end = SeekToEnd(library);
    if (end < 0) return 0x3038;
    const uint64_t dataStart = DataStart(slots);
    if (uint64_t(end) < dataStart) return 0x3039;
    if (!SeekTo(library, dataStart)) return 0x303a;
    return CopyBytes(library, grown, uint64_t(end) - dataStart, {0x303b, 0x303c, 0x303d, 0x303e});
}

}  // namespace

LibStatus GrowDirectory(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *library,
                        LbxHeader *header) {
    if (header->slotCount.get() + uint32_t(kGrowthSlots) > kMostSlots) return Fail(dialog, 0x3034);

    // Until it is placed the grown copy has no name; closing it on a failure leaves nothing.
    plat::FileGuard grown(CreateRewrite(paths));
    if (!grown.valid()) return Fail(dialog, 0x3033);
    if (uint16_t code = WriteGrownCopy(library->get(), grown.get(), *header)) return Fail(dialog, code);
    if (!PlaceRewrite(grown.get(), paths)) return Fail(dialog, 0x303f);

    // The placed file is the library from now on, open for reading and writing as the caller
    // had it; the old one, no longer named, goes.
    *library = std::move(grown);
    if (!SeekTo(library->get(), 0) || !ReadHeader(library->get(), header)) return Fail(dialog, 0x3040);
    return {};
}

}  // namespace objlib
