// CreateLibrary: a new, empty library file.
//   0x3050 create  0x3051 header write  0x3052 list reset
#include <cstring>

#include "objlib/lbx_io.h"
#include "objlib/library_messages.h"

namespace objlib {

LibStatus CreateLibrary(LibraryDialog &dialog, const LibraryPaths &paths) {
    if (plat::DosFileExists(paths.libraryPath) &&
        !ShowLibraryMessage(dialog.window(), kMsgAlreadyExists))
        return {LibResult::Declined, 0};

    LbxHeader header;
    std::memset(&header, 0, sizeof header);
    header.fileKind.set(kFileKind);
    header.version.set(kLibraryVersion);
    header.lastSelection.set(-1);
    header.directoryOffset.set(kHeaderSize);

    plat::FileGuard file(plat::CreateFile(paths.libraryPath, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3050);
    bool written = WriteExact(file.get(), &header, sizeof header);
    written = file.reset() && written;
    if (!written) {
        // A library without its whole header cannot be opened again: leave none.
        plat::DeleteFile(paths.libraryPath);
        return Fail(dialog, 0x3051);
    }

    if (!dialog.ClearList()) return Fail(dialog, 0x3052);
    dialog.SetNameText("");
    dialog.SetCaption(std::string("Object Library - ") + kLibraryFileName);
    dialog.ShowTotal(0);
    dialog.SetMarkedCount(0);
    dialog.EnablePack(false);
    return {};
}

}  // namespace objlib
