// The main box of the object library manager (VELLIBBOX): the object list, the name box, the
// counters and the commands over the library file. The file operations see it through
// LibraryDialog; its procedure VELLIBDLGPROC hands every message to one LibraryBox.
//
// States of one run:
//   starting   the box exists; the start message creates the library (when asked to) and lists it
//   open       the user types, selects and gives commands; refusals by message stay here
//   ended      1: an object opened or added, the file held in `file()` with `mode()`;
//              0: Cancel or Exit; kEndFailed: an error box was shown
#pragma once
#include <string>

#include "objlib/dialog/command_states.h"
#include "objlib/library_dialog.h"
#include "objlib/library_files.h"
#include "objlib/library_paths.h"
#include "platform/platform.h"

namespace objlib {

inline constexpr int16_t kEndOpened = 1;
inline constexpr int16_t kEndCancelled = 0;
inline constexpr int16_t kEndFailed = 3;

inline constexpr uint16_t kModeOpened = 0;
inline constexpr uint16_t kModeAdded = 1;

class LibraryBox : public LibraryDialog {
public:
    LibraryBox(plat::HWND owner, const LibraryPaths &paths, bool create)
        : window_(owner), paths_(paths), create_(create) {}
    LibraryBox(const LibraryBox &) = delete;
    LibraryBox &operator=(const LibraryBox &) = delete;

    // The procedure's one switch over the box's messages.
    int16_t Handle(plat::HWND box, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);

    bool started() const { return started_; }
    plat::FileGuard &file() { return file_; }
    uint16_t mode() const { return mode_; }
    const LibraryPaths &paths() const { return paths_; }

    // Ends the box with failure after an error box.
    void EndFailed();
    void End(int16_t result);
    bool ended() const { return ended_; }
    // The name of the selected item (its text without the mark); empty when none.
    std::string SelectedName();

    // LibraryDialog
    plat::HWND window() override { return window_; }
    bool ClearList() override;
    int AddItem(std::string_view text) override;
    bool RemoveItem(int position) override;
    int ItemCount() override;
    int SelectedItem() override;
    bool SelectItem(int position) override;
    bool ItemText(int position, std::string *text) override;
    ListSearch FindItemPrefix(std::string_view prefix) override;
    bool SelectionChanged() override;
    std::string NameText() override;
    void SetNameText(std::string_view text) override;
    int MarkedCount() override { return marked_; }
    void SetMarkedCount(int count) override;
    void ShowTotal(int count) override;
    void EnablePack(bool enabled) override;
    void SetCaption(std::string_view text) override;

private:
    void Start();
    void Command(uint16_t id, uint16_t notification);
    void NameTyped();
    void SetStates(Situation situation);
    void Open();
    void Add();
    void AddNamed();  // Add with the name box as it stands
    void Replace();
    void Mark(MarkAction action);
    void Pack();
    void Rename();
    void About();
    void Leave();
    bool Handled(const LibStatus &status);  // false (and the box ended) after a failure

    plat::HWND window_;
    const LibraryPaths &paths_;
    bool create_;
    bool started_ = false;
    bool ended_ = false;
    bool settingName_ = false;  // the name box changes by the program, not by typing
    int marked_ = 0;
    CommandStates states_;
    plat::FileGuard file_;
    uint16_t mode_ = kModeOpened;
};

}  // namespace objlib
