/*
 * Acts as a sorted list box held in a vector, with at most one selected position. Adding and
 * removing items keep that position on the same item, and removing the selected one clears it.
 * Selecting an item leaves the name box alone until SelectionChanged copies the item's text there.
 * Positions count from 0, and -1 means no selection.
 */
#include "fake_dialog.h"

#include <algorithm>
#include <cctype>

namespace objlibtest {
namespace {

int CompareNoCase(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool FakeDialog::ClearList() {
    items.clear();
    selected = -1;
    return true;
}

int FakeDialog::AddItem(std::string_view text) {
    if (items.size() >= capacity) return -1;
    // upper_bound puts an item after those that equal it but for case. The mark is part of the
    // text, so " chair" comes before "*Bench", as a space sorts below an asterisk.
    auto at = std::upper_bound(items.begin(), items.end(), text,
                               [](std::string_view a, const std::string &b) {
                                   return CompareNoCase(a, b) < 0;
                               });
    int position = int(at - items.begin());
    items.insert(at, std::string(text));
    // An insert at or before the selected position pushes the selected item down: with 1 selected,
    // an insert at 1 makes it 2.
    if (selected >= position) ++selected;
    return position;
}

bool FakeDialog::RemoveItem(int position) {
    if (position < 0 || position >= int(items.size())) return false;
    items.erase(items.begin() + position);
    if (selected == position) selected = -1;
    else if (selected > position) --selected;
    return true;
}

bool FakeDialog::SelectItem(int position) {
    if (position < -1 || position >= int(items.size())) return false;
    selected = position;
    return true;
}

bool FakeDialog::ItemText(int position, std::string *text) {
    if (position < 0 || position >= int(items.size())) return false;
    *text = items[size_t(position)];
    return true;
}

objlib::ListSearch FakeDialog::FindItemPrefix(std::string_view prefix) {
    for (const std::string &item : items)
        if (item.size() >= prefix.size() && CompareNoCase(item.substr(0, prefix.size()), prefix) == 0)
            return objlib::ListSearch::Found;
    return objlib::ListSearch::NotFound;
}

bool FakeDialog::SelectionChanged() {
    ++selectionNotices;
    // The first character is the mark, so "*Desk" gives "Desk". An item must not be empty, or
    // substr(1) throws.
    name = selected >= 0 ? items[size_t(selected)].substr(1) : std::string();
    return true;
}

bool FakeDialog::SelectText(const std::string &text) {
    auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end()) return false;
    selected = int(it - items.begin());
    return true;
}

}  // namespace objlibtest
