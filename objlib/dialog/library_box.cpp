#include "objlib/dialog/library_box.h"

#include "objlib/dialog/dialog_codes.h"
#include "objlib/dialog/library_templates.h"
#include "objlib/dialog/sub_boxes.h"
#include "objlib/dialog/window_place.h"
#include "objlib/library_messages.h"

namespace objlib {

using namespace plat;

namespace {

// Posted by the box to itself once it exists, so that creating and listing the library (and
// any box they show) happen over the box on the screen.
constexpr uint16_t kStartMessage = WM_USER + 100;

}  // namespace

int16_t LibraryBox::Handle(HWND box, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // Nothing the controls say while the box is being made concerns it yet.
    if (!started_ && message != WM_INITDIALOG) return 0;
    switch (message) {
    case WM_INITDIALOG:
        window_ = box;
        started_ = true;
        SendDlgItemMessage(box, kIdNameBox, EM_LIMITTEXT, kNameBoxLimit, 0);
        SetStates(Situation::Nothing);
        EnablePack(false);
        CentreOnScreen(box);
        PostMessage(box, kStartMessage, 0, 0);
        return 1;
    case kStartMessage:
        Start();
        return 1;
    case WM_COMMAND:
        Command(wParam, HIWORD(lParam));
        return 1;
    default:
        return 0;
    }
}

void LibraryBox::Start() {
    if (create_) {
        create_ = false;
        SendMessage(window_, WM_COMMAND, kCmdCreate, 0);
        if (ended_) return;
    }
    if (LibraryConfigPresent()) {
        // While VelLib.cnf is there the library is not shown.
        MessageBeep(0);
        SelectionChanged();
        return;
    }
    Handled(ListObjects(*this, paths_));
}

void LibraryBox::Command(uint16_t id, uint16_t notification) {
    switch (id) {
    case kIdNameBox:
        if (notification == EN_CHANGE && !settingName_) NameTyped();
        break;
    case kIdObjectList:
        if (notification == LBN_SELCHANGE) {
            if (!SelectionChanged()) {
                ShowLibraryError(*this, kCodeSelectedItemText);
                EndFailed();
            }
        } else if (notification == LBN_DBLCLK) {
            if (SelectedItem() < 0) {
                ShowLibraryError(*this, kCodeDoubleClick);
                EndFailed();
            } else {
                Open();
            }
        }
        break;
    case kCmdEnter:
    case kIdOpenButton: Open(); break;
    case kCmdCancel:
    case kCmdExit: Leave(); break;
    case kCmdCreate: {
        LibStatus created = CreateLibrary(*this, paths_);
        if (created.result == LibResult::Failed) {
            ShowLibraryError(*this, kCodeCreateFailed);
            EndFailed();
        }
        break;
    }
    case kCmdPack: Pack(); break;
    case kCmdAdd: Add(); break;
    case kCmdReplace: Replace(); break;
    case kCmdRename: Rename(); break;
    case kCmdDelete: Mark(MarkAction::Delete); break;
    case kCmdUndelete: Mark(MarkAction::Undelete); break;
    case kCmdAbout: About(); break;
    case kIdHelpButton: ShowLibraryHelp(window_, kHelpContents); break;
    default: break;
    }
}

void LibraryBox::SetStates(Situation situation) {
    states_ = StatesFor(situation);
    ApplyCommandStates(window_, states_);
}

// Typing selects the first live item that begins with the typed text, else the first marked
// one; the name box keeps what was typed.
void LibraryBox::NameTyped() {
    const std::string typed = NameText();
    HWND list = GetDlgItem(window_, kIdObjectList);
    if (typed.empty()) {
        SendMessage(list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>(""));
        SetStates(Situation::Nothing);
        return;
    }
    int found = LB_ERR;
    for (char mark : {kLiveMark, kDeletedMark}) {
        const std::string prefix = mark + typed;
        found = int(SendMessage(list, LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>(prefix.c_str())));
        if (found != LB_ERR) break;
    }
    if (found == LB_ERR) {
        SetStates(Situation::NoMatch);
        return;
    }
    std::string text;
    if (!ItemText(found, &text) || text.empty()) {
        ShowLibraryError(*this, kCodeTypedItemText);
        EndFailed();
        return;
    }
    SetStates(SituationOfItem(text));
}

bool LibraryBox::Handled(const LibStatus &status) {
    if (status.result != LibResult::Failed) return true;
    EndFailed();
    return false;
}

void LibraryBox::End(int16_t result) {
    ended_ = true;
    EndDialog(window_, result);
}

void LibraryBox::EndFailed() {
    file_.reset();
    End(kEndFailed);
}

void LibraryBox::Open() {
    // Enter reaches here too; it opens only what the Open button would.
    if (!states_.open) return;
    if (!Handled(OpenObject(*this, paths_, &file_))) return;
    mode_ = kModeOpened;
    End(kEndOpened);
}

void LibraryBox::Add() {
    if (states_.add) AddNamed();
}

void LibraryBox::AddNamed() {
    if (!Handled(AddObject(*this, paths_, &file_))) return;
    mode_ = kModeAdded;
    End(kEndOpened);
}

void LibraryBox::Replace() {
    if (!states_.replace) return;
    // The new object takes the old one's name, whatever part of it was typed.
    const std::string name = SelectedName();
    // Replace is a mark in place and an Add. The room the Add may need is made first, by the
    // rewrite that grows the directory, so that a full disk stops the command before anything
    // has changed; not for an object replaced before, which the mark refuses.
    if (FindReplacedCopy(*this, name) == ListSearch::NotFound && !Handled(ReserveSlot(*this, paths_)))
        return;
    LibStatus marked = MarkObject(*this, paths_, MarkAction::Replace);
    if (marked.result == LibResult::Refused || !Handled(marked)) return;
    SetNameText(name);
    LibStatus added = AddObject(*this, paths_, &file_);
    if (added.ok()) {
        mode_ = kModeAdded;
        End(kEndOpened);
        return;
    }
    // The new object has no entry: the old one takes its name back, so that the library is as
    // it was (Undelete clears the mark and its flag, Rename restores the name and its sum).
    if (MarkObject(*this, paths_, MarkAction::Undelete).ok())
        MarkObject(*this, paths_, MarkAction::Rename, name);
    EndFailed();
}

void LibraryBox::Mark(MarkAction action) {
    if (action == MarkAction::Delete ? !states_.remove : !states_.undelete) return;
    Handled(MarkObject(*this, paths_, action));
}

void LibraryBox::Pack() {
    if (marked_ <= 0) return;
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    bool ok = Handled(PackLibrary(*this, paths_));
    if (ok && !ClearList()) {
        ShowLibraryError(*this, kCodePackListReset);
        EndFailed();
        ok = false;
    }
    if (ok) Handled(ListObjects(*this, paths_));
    SetCursor(previous);
}

void LibraryBox::Rename() {
    if (!states_.rename) return;
    int16_t result = RunRenameBox(*this);
    if (result != kEndOpened && result != kEndCancelled) EndFailed();
}

void LibraryBox::About() {
    if (RunAboutBox(window_) != kEndOpened) EndFailed();
}

void LibraryBox::Leave() {
    if (!Handled(SaveSelection(*this, paths_))) return;
    End(kEndCancelled);
}

std::string LibraryBox::SelectedName() {
    std::string text;
    int position = SelectedItem();
    if (position < 0 || !ItemText(position, &text) || text.empty()) return {};
    return text.substr(1);
}

// ---- LibraryDialog ------------------------------------------------------------------------------

bool LibraryBox::ClearList() {
    HWND list = GetDlgItem(window_, kIdObjectList);
    if (!list) return false;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    return true;
}

int LibraryBox::AddItem(std::string_view text) {
    const std::string item(text);
    LRESULT at = SendDlgItemMessage(window_, kIdObjectList, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(item.c_str()));
    return at < 0 ? -1 : int(at);
}

bool LibraryBox::RemoveItem(int position) {
    return position >= 0 &&
           SendDlgItemMessage(window_, kIdObjectList, LB_DELETESTRING, WPARAM(position), 0) >= 0;
}

int LibraryBox::ItemCount() {
    LRESULT n = SendDlgItemMessage(window_, kIdObjectList, LB_GETCOUNT, 0, 0);
    return n < 0 ? -1 : int(n);
}

int LibraryBox::SelectedItem() {
    LRESULT at = SendDlgItemMessage(window_, kIdObjectList, LB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : int(at);
}

bool LibraryBox::SelectItem(int position) {
    if (position < 0 || position >= ItemCount()) return false;
    return SendDlgItemMessage(window_, kIdObjectList, LB_SETCURSEL, WPARAM(position), 0) >= 0;
}

bool LibraryBox::ItemText(int position, std::string *text) {
    HWND list = GetDlgItem(window_, kIdObjectList);
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(position), 0);
    if (position < 0 || length < 0) return false;
    std::string buffer(size_t(length) + 1, '\0');
    LRESULT got = SendMessage(list, LB_GETTEXT, WPARAM(position), reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0) return false;
    buffer.resize(size_t(got));
    *text = std::move(buffer);
    return true;
}

// The list box's own prefix search; it leaves the selection where it is.
ListSearch LibraryBox::FindItemPrefix(std::string_view prefix) {
    const std::string text(prefix);
    LRESULT at = SendDlgItemMessage(window_, kIdObjectList, LB_FINDSTRING, 0xFFFF,
                                    reinterpret_cast<LPARAM>(text.c_str()));
    return at == LB_ERR ? ListSearch::NotFound : ListSearch::Found;
}

bool LibraryBox::SelectionChanged() {
    int position = SelectedItem();
    if (position < 0) {
        SetNameText("");
        SetStates(Situation::Nothing);
        return true;
    }
    std::string text;
    if (!ItemText(position, &text) || text.empty()) return false;
    SetStates(SituationOfItem(text));
    SetNameText(std::string_view(text).substr(1));
    return true;
}

std::string LibraryBox::NameText() {
    char buffer[kNameBoxRead] = {};
    int n = GetDlgItemText(window_, kIdNameBox, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

void LibraryBox::SetNameText(std::string_view text) {
    settingName_ = true;
    SetDlgItemText(window_, kIdNameBox, std::string(text).c_str());
    settingName_ = false;
}

void LibraryBox::SetMarkedCount(int count) {
    marked_ = count;
    SetDlgItemInt(window_, kIdMarkedCount, count, true);
}

void LibraryBox::ShowTotal(int count) { SetDlgItemInt(window_, kIdTotal, count, true); }

void LibraryBox::EnablePack(bool enabled) {
    EnableMenuItem(GetMenu(window_), kCmdPack, enabled ? MF_ENABLED : MF_GRAYED);
    DrawMenuBar(window_);
}

void LibraryBox::SetCaption(std::string_view text) { SetWindowText(window_, std::string(text).c_str()); }

}  // namespace objlib
