// MarkObject: Delete, Undelete, Replace or Rename the selected entry in place.
//   0x3080 no list text  0x3081 open  0x3082 header read  0x3083 entry read  0x3084 any other
//   action  0x3085 seek  0x3086 entry write  0x3087 .. 0x3089 list update (remove, add,
//   select)  0x308a selection notice  0x308b not found  0x30a0 the list search fails
#include <algorithm>
#include <string>

#include "objlib/lbx_io.h"
#include "objlib/library_messages.h"

namespace objlib {
std::string ReplacedName(std::string_view name) {
    std::string replaced(1, '~');
    replaced += name;
    replaced.resize(std::min(replaced.size(), kMaxName));
    return replaced;
}

ListSearch FindReplacedCopy(LibraryDialog &dialog, std::string_view name) {
    const std::string replaced = ReplacedName(name);
    for (char mark : {kDeletedMark, kLiveMark}) {
        std::string prefix(1, mark);
        prefix += replaced;
        ListSearch found = dialog.FindItemPrefix(prefix);
        if (found != ListSearch::NotFound) return found;
    }
    return ListSearch::NotFound;
}

LibStatus MarkObject(LibraryDialog &dialog, const LibraryPaths &paths, MarkAction action,
                     std::string_view newName) {
    int position = dialog.SelectedItem();
    std::string text;
    if (position < 0 || !dialog.ItemText(position, &text) || text.empty())
        return Fail(dialog, 0x3080);

    plat::FileGuard file(
        plat::OpenFile(paths.libraryPath, plat::Access::ReadWrite, plat::Share::Compat));
    if (!file.valid()) return Fail(dialog, 0x3081);
    LbxHeader header;
    if (!ReadHeader(file.get(), &header)) return Fail(dialog, 0x3082);
    uint32_t index = 0;
    LbxEntry entry;
    switch (FindEntry(file.get(), header, text, &index, &entry)) {
    case FindResult::ReadFailed: return Fail(dialog, 0x3083);
    case FindResult::NotFound: return Fail(dialog, 0x308b);
    case FindResult::Found: break;
    }

    const LbxEntry original = entry;
    int marked = dialog.MarkedCount();
    switch (action) {
    case MarkAction::Delete:
        entry.mark = kDeletedMark;
        entry.flags |= kFlagDeleted;
        ++marked;
        break;
    case MarkAction::Undelete:
        entry.mark = kLiveMark;
        entry.flags &= uint8_t(~kFlagDeleted);
        --marked;
        break;
    case MarkAction::Replace: {
        // The old copy keeps its data under "~" + its name, marked for deletion. The name is
        // cut to the field, and the check for an earlier copy looks for that cut name.
        const std::string replaced = ReplacedName(EntryName(entry));
        switch (FindReplacedCopy(dialog, EntryName(entry))) {
        case ListSearch::Failed: return Fail(dialog, 0x30a0);
        case ListSearch::Found:
            ShowLibraryMessage(dialog.window(), kMsgAlreadyReplaced);
            return {LibResult::Refused, 0};
        case ListSearch::NotFound: break;
        }
        entry.mark = kDeletedMark;
        SetEntryName(&entry, replaced);
        entry.flags |= kFlagDeleted;
        ++marked;
        break;
    }
    case MarkAction::Rename:
        entry.mark = kLiveMark;
        SetEntryName(&entry, newName);
        break;
    default:
        return Fail(dialog, 0x3084);
    }

    if (!SeekTo(file.get(), EntryOffset(index))) return Fail(dialog, 0x3085);
    if (!WriteExact(file.get(), &entry, sizeof entry)) {
        // A write that stopped part way would leave a torn entry: put the old one back.
        plat::WriteFileAt(file.get(), int64_t(EntryOffset(index)), &original, sizeof original);
        return Fail(dialog, 0x3086);
    }

    if (!dialog.RemoveItem(position)) return Fail(dialog, 0x3087);
    int added = dialog.AddItem(EntryText(entry));
    if (added < 0) return Fail(dialog, 0x3088);
    if (!dialog.SelectItem(added)) return Fail(dialog, 0x3089);
    if (action != MarkAction::Replace && !dialog.SelectionChanged()) return Fail(dialog, 0x308a);

    file.reset();
    dialog.SetMarkedCount(marked);
    dialog.EnablePack(marked > 0);
    return {};
}

}  // namespace objlib
