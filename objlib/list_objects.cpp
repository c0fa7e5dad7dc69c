// ListObjects: fills the object list from the directory.
//   0x3010 open  0x3011 header read  0x3012 entry read  0x3013 list full
//   0x3014 restoring the selection  0x3015 selection notice  0x3016 counting
#include "objlib/lbx_io.h"
#include "objlib/library_messages.h"

namespace objlib {

LibStatus ListObjects(LibraryDialog &dialog, const LibraryPaths &paths) {
    plat::FileGuard file(plat::OpenFile(paths.libraryPath, plat::Access::Read, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3010);
    LbxHeader header;
    if (!ReadHeader(file.get(), &header)) return Fail(dialog, 0x3011);
    if (header.version.get() <= 10) {
        ShowLibraryMessage(dialog.window(), kMsgBadVersion);
        return {LibResult::Failed, 0};
    }

    // The marked count shown is counted from the entries themselves: the header's count is
    // only brought up to date by the next Open, Add, Exit or Pack, and a run that ended
    // between a Delete and those leaves it stale.
    int marked = 0;
    for (uint32_t i = 1; i <= header.entryCount.get(); ++i) {
        LbxEntry entry;
        if (!ReadExact(file.get(), &entry, sizeof entry)) return Fail(dialog, 0x3012);
        if (entry.mark == kDeletedMark) ++marked;
        if (dialog.AddItem(EntryText(entry)) < 0) return Fail(dialog, 0x3013);
    }
    file.reset();

    // A remembered position the list does not have (the file was changed by another program,
    // or is damaged) is forgotten rather than refused, so that the library stays usable.
    int last = header.lastSelection.get();
    if (last >= 0 && last < dialog.ItemCount() && !dialog.SelectItem(last)) return Fail(dialog, 0x3014);
    if (!dialog.SelectionChanged()) return Fail(dialog, 0x3015);

    int total = dialog.ItemCount();
    if (total < 0) return Fail(dialog, 0x3016);
    dialog.ShowTotal(total);
    dialog.SetMarkedCount(marked);
    dialog.EnablePack(marked > 0);
    return {};
}

}  // namespace objlib
