// What the file operations need of the object library dialog: its sorted object list, the name
// box, the counters, the caption and the Pack command. The dialog implements this; tests
// implement it over plain containers.
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace objlib {

enum class ListSearch { Found, NotFound, Failed };

class LibraryDialog {
public:
    virtual ~LibraryDialog() = default;

    // The window that owns the message boxes.
    virtual plat::HWND window() = 0;

    // The object list, sorted as a list box sorts (without regard to case).
    virtual bool ClearList() = 0;
    virtual int AddItem(std::string_view text) = 0;  // its position, or -1 when the list is full
    virtual bool RemoveItem(int position) = 0;
    virtual int ItemCount() = 0;                      // -1 when it cannot be read
    virtual int SelectedItem() = 0;                   // -1 when nothing is selected
    virtual bool SelectItem(int position) = 0;
    virtual bool ItemText(int position, std::string *text) = 0;
    // Whether an item begins with `prefix` (the list box's own search, without regard to case);
    // the user's selection is kept.
    virtual ListSearch FindItemPrefix(std::string_view prefix) = 0;
    // Acts as if the user had changed the selection: the name box and the commands follow it.
    virtual bool SelectionChanged() = 0;

    // The name box.
    virtual std::string NameText() = 0;
    virtual void SetNameText(std::string_view text) = 0;

    // The marked count the dialog keeps and shows, and the total shown beside it.
    virtual int MarkedCount() = 0;
    virtual void SetMarkedCount(int count) = 0;
    virtual void ShowTotal(int count) = 0;
    virtual void EnablePack(bool enabled) = 0;
    virtual void SetCaption(std::string_view text) = 0;
};

}  // namespace objlib
