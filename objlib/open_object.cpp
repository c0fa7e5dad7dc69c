// OpenObject: positions the library at the selected object's data and hands it over open.
//   0x3070 no list text  0x3071 open  0x3072 header read  0x3073 seek  0x3074 header write
//   0x3075 entry read  0x3076 seek to the data  0x3077 not found
#include "objlib/lbx_io.h"

namespace objlib {

LibStatus OpenObject(LibraryDialog &dialog, const LibraryPaths &paths, plat::FileGuard *out) {
    out->reset();
    int position = dialog.SelectedItem();
    std::string text;
    if (position < 0 || !dialog.ItemText(position, &text) || text.empty())
        return Fail(dialog, 0x3070);

    plat::FileGuard file(
        plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3071);
    LbxHeader header;
    if (!ReadHeader(file.get(), &header)) return Fail(dialog, 0x3072);
    header.lastSelection.set(int16_t(position));
    header.markedCount.set(int16_t(dialog.MarkedCount()));
    if (!SeekTo(file.get(), 0)) return Fail(dialog, 0x3073);
    if (!WriteExact(file.get(), &header, sizeof header)) return Fail(dialog, 0x3074);

    uint32_t index = 0;
    LbxEntry entry;
    switch (FindEntry(file.get(), header, text, &index, &entry)) {
    case FindResult::ReadFailed: return Fail(dialog, 0x3075);
    case FindResult::NotFound: return Fail(dialog, 0x3077);
    case FindResult::Found: break;
    }
    // Data inside the directory or beyond the end of the file belongs to no object: the
    // directory is damaged, and the host must not be handed the directory as an object's data.
    int64_t length = SeekToEnd(file.get());
    if (length < 0 || entry.dataOffset.get() > uint64_t(length) ||
        entry.dataOffset.get() < DataStart(header.slotCount.get()) ||
        !SeekTo(file.get(), entry.dataOffset.get()))
        return Fail(dialog, 0x3076);
    *out = std::move(file);
    return {};
}

}  // namespace objlib
