// SaveSelection: on Cancel and Exit, records "no selection" and the marked count.
//   0x3060 open  0x3061 header read  0x3062 seek  0x3063 header write
#include "objlib/lbx_io.h"

namespace objlib {

LibStatus SaveSelection(LibraryDialog &dialog, const LibraryPaths &paths) {
    plat::FileGuard file(
        plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3060);
    LbxHeader header;
    if (!ReadHeader(file.get(), &header)) return Fail(dialog, 0x3061);
    header.lastSelection.set(-1);
    header.markedCount.set(int16_t(dialog.MarkedCount()));
    if (!SeekTo(file.get(), 0)) return Fail(dialog, 0x3062);
    if (!WriteExact(file.get(), &header, sizeof header)) return Fail(dialog, 0x3063);
    return {};
}

}  // namespace objlib
