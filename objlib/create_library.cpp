// CreateLibrary: a new, empty library file.
//   0x3050 create (also: the new file does not take the library's name)  0x3051 header write
//   0x3052 list reset
#include <cstring>

#include "objlib/lbx_io.h"
#include "objlib/library_messages.h"

namespace objlib {

LibStatus CreateLibrary(LibraryDialog &dialog, const LibraryPaths &paths) {
    const bool exists = plat::DosFileExists(paths.libraryPath);
    if (exists && !ShowLibraryMessage(dialog.window(), kMsgAlreadyExists)) return {LibResult::Declined, 0};

    LbxHeader header;
    std::memset(&header, 0, sizeof header);
    header.fileKind.set(kFileKind);
    header.version.set(kLibraryVersion);
    header.lastSelection.set(-1);
    header.directoryOffset.set(kHeaderSize);

    // The new library is written whole before it takes the name: a failure leaves the library
    // the user agreed to overwrite as it was (or still none), never one without its header. It
    // replaces only the library the user was asked about; one that appeared since is kept.
    plat::FileGuard file(CreateRewrite(paths));
    if (!file.valid()) return Fail(dialog, 0x3050);
    if (!WriteExact(file.get(), &header, sizeof header)) return Fail(dialog, 0x3051);
    if (!PlaceRewrite(file.get(), paths, exists ? plat::Placement::Replace : plat::Placement::New))
        return Fail(dialog, 0x3050);
    file.reset();

    if (!dialog.ClearList()) return Fail(dialog, 0x3052);
    dialog.SetNameText("");
    dialog.SetCaption(std::string("Object Library - ") + kLibraryFileName);
    dialog.ShowTotal(0);
    dialog.SetMarkedCount(0);
    dialog.EnablePack(false);
    return {};
}

}  // namespace objlib
