// The object library dialog as the file operations see it, over plain containers: a sorted
// list that sorts and searches without regard to case as a list box does, the name box, the
// counters, and a count of selection notices.
#pragma once
#include <string>
#include <vector>

#include "objlib/objlib.h"

namespace objlibtest {

class FakeDialog : public objlib::LibraryDialog {
public:
    plat::HWND window() override { return 7; }
    bool ClearList() override;
    int AddItem(std::string_view text) override;
    bool RemoveItem(int position) override;
    int ItemCount() override { return int(items.size()); }
    int SelectedItem() override { return selected; }
    bool SelectItem(int position) override;
    bool ItemText(int position, std::string *text) override;
    objlib::ListSearch FindItemPrefix(std::string_view prefix) override;
    bool SelectionChanged() override;
    std::string NameText() override { return name; }
    void SetNameText(std::string_view text) override { name = std::string(text); }
    int MarkedCount() override { return marked; }
    void SetMarkedCount(int count) override { marked = count; }
    void ShowTotal(int count) override { total = count; }
    void EnablePack(bool enabled) override { packEnabled = enabled; }
    void SetCaption(std::string_view text) override { caption = std::string(text); }

    // Selects the item whose text is `text`; false when there is none.
    bool SelectText(const std::string &text);

    std::vector<std::string> items;
    int selected = -1;
    std::string name, caption;
    int marked = 0, total = -1;
    bool packEnabled = true;
    int selectionNotices = 0;
    size_t capacity = 1000;
};

}  // namespace objlibtest
