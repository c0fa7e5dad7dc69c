// Runs the object library's operations on random bytes as the library file: list, open and
// mark each of the first entries, add, pack, and list again. Failures are fine; crashes,
// hangs and reads outside a record are not.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "objlib/objlib.h"
#include "platform/platform.h"
#include "fuzz/support/work_dir.h"

namespace {

// A list that keeps its items sorted; just enough of a dialog for the operations.
class ListDialog : public objlib::LibraryDialog {
public:
    plat::HWND window() override { return 1; }
    bool ClearList() override {
        items.clear();
        selected = -1;
        return true;
    }
    int AddItem(std::string_view text) override {
        if (items.size() >= 500) return -1;
        auto at = std::upper_bound(items.begin(), items.end(), std::string(text));
        int position = int(at - items.begin());
        items.insert(at, std::string(text));
        return position;
    }
    bool RemoveItem(int position) override {
        if (position < 0 || position >= int(items.size())) return false;
        items.erase(items.begin() + position);
        selected = -1;
        return true;
    }
    int ItemCount() override { return int(items.size()); }
    int SelectedItem() override { return selected; }
    bool SelectItem(int position) override {
        if (position < -1 || position >= int(items.size())) return false;
        selected = position;
        return true;
    }
    bool ItemText(int position, std::string *text) override {
        if (position < 0 || position >= int(items.size())) return false;
        *text = items[size_t(position)];
        return true;
    }
    objlib::ListSearch FindItemPrefix(std::string_view prefix) override {
        for (const std::string &item : items)
            if (item.compare(0, prefix.size(), prefix) == 0) return objlib::ListSearch::Found;
        return objlib::ListSearch::NotFound;
    }
    bool SelectionChanged() override { return true; }
    std::string NameText() override { return name; }
    void SetNameText(std::string_view text) override { name = std::string(text); }
    int MarkedCount() override { return marked; }
    void SetMarkedCount(int count) override { marked = count; }
    void ShowTotal(int) override {}
    void EnablePack(bool) override {}
    void SetCaption(std::string_view) override {}

    std::vector<std::string> items;
    int selected = -1, marked = 0;
    std::string name;
};

void EnterScratchDirectory() { velfuzz::EnterWorkDir(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    EnterScratchDirectory();
    const objlib::LibraryPaths paths = objlib::BuildLibraryPaths();
    velfuzz::WriteInputFile(paths.libraryPath.c_str(), data, size);
    plat::ClearMessageBoxLog();
    // Every error box offers help; the answer No keeps the help viewer out of the run.
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) -> int16_t { return plat::kIdNo; });
    ListDialog dialog;
    if (objlib::ListObjects(dialog, paths).ok()) {
        const int count = std::min(dialog.ItemCount(), 6);
        for (int i = 0; i < count; ++i) {
            dialog.selected = i;
            plat::FileGuard opened;
            objlib::OpenObject(dialog, paths, &opened);
            opened.reset();
            dialog.selected = i;
            objlib::MarkObject(dialog, paths, i % 2 ? objlib::MarkAction::Delete
                                                    : objlib::MarkAction::Replace);
        }
        dialog.name = "Fuzz";
        plat::FileGuard added;
        if (objlib::AddObject(dialog, paths, &added).ok()) plat::WriteFile(added.get(), "data", 4);
        added.reset();
        objlib::PackLibrary(dialog, paths);
        ListDialog again;
        objlib::ListObjects(again, paths);
        objlib::SaveSelection(again, paths);
    }
    return 0;
}
