// The host's file-open dialog (ordinal 48): a name box, the files of the dialog's directory that
// match the request's patterns, the directory and its subdirectories to move through, the
// patterns, OK, Cancel and Help. The caller's hook hears of the start (command 700) and then sees
// every message first.
//
// Moving through the directory list changes the current directory, as the user's file dialog of
// the system always has: the hook relies on it (it records the directory at the start and puts
// it back around its help). When the dialog ends, the directory that was current at its start is
// current again, so that a caller's relative paths mean what they meant before.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host_services.h"

using namespace plat;
using velhost::IconFileRequest;

namespace {

enum : uint16_t {
    kFileNameEdit = velhost::kFileNameEdit,
    kFileList = velhost::kFileList,
    kDirectoryList = velhost::kDirectoryList,
    kDirectoryText = velhost::kDirectoryText,
    kFilterText = velhost::kFilterText,
    kFileHelp = velhost::kFileHelp,
};

const DialogItem kItems[] = {
    {0xFFFF, "STATIC", "File &Name:", 6, 6, 76, 10, SS_LEFT},
    {kFileNameEdit, "EDIT", "", 6, 16, 200, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {0xFFFF, "STATIC", "&Files:", 6, 32, 76, 10, SS_LEFT},
    {kFileList, "LISTBOX", "", 6, 42, 90, 72, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {0xFFFF, "STATIC", "&Directories:", 104, 32, 76, 10, SS_LEFT},
    {kDirectoryText, "STATIC", "", 104, 42, 102, 10, SS_LEFT | SS_NOPREFIX},
    {kDirectoryList, "LISTBOX", "", 104, 54, 102, 60, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {0xFFFF, "STATIC", "List Files of &Type:", 6, 118, 90, 10, SS_LEFT},
    {kFilterText, "STATIC", "", 6, 128, 200, 10, SS_LEFT | SS_NOPREFIX},
    {IDOK, "BUTTON", "OK", 214, 16, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "Cancel", 214, 34, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kFileHelp, "BUTTON", "&Help", 214, 52, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kFileOpen{"HOSTFILEOPEN", "Open", WS_POPUP | WS_CAPTION | DS_MODALFRAME, nullptr, 20, 20,
                               264, 144, kItems, static_cast<uint16_t>(sizeof kItems / sizeof kItems[0])};

struct Session {
    IconFileRequest *request;
    std::string filter;  // the patterns listed, "," or ";" between them
};

std::string DirectoryOf(const std::string &path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool HasWildcard(const std::string &text) { return text.find_first_of("*?") != std::string::npos; }

std::vector<std::string> Patterns(const std::string &filter) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t end = filter.find_first_of(",;", start);
        std::string p = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (!p.empty()) patterns.push_back(p);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return patterns;
}

void AddItem(HWND dialog, uint16_t list, const std::string &text) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Fills both lists and the directory line from the current directory.
void ListDirectory(HWND dialog, const Session &s) {
    SendDlgItemMessage(dialog, kFileList, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dialog, kDirectoryList, LB_RESETCONTENT, 0, 0);
    std::set<std::string> files;  // a file two patterns match is listed once
    for (const std::string &pattern : Patterns(s.filter)) {
        FindData found;
        if (!FindFirstFile(pattern, 0, &found)) continue;
        do
            if (!(found.attributes & kAttrDirectory)) files.insert(found.name);
        while (FindNextFile(&found));
    }
    for (const std::string &name : files) AddItem(dialog, kFileList, name);
    std::string here = CurrentDirectory();
    if (here != "/") AddItem(dialog, kDirectoryList, "[..]");
    FindData found;
    if (FindFirstFile("*.*", kAttrDirectory, &found)) {
        do
            if ((found.attributes & kAttrDirectory) && found.name != "." && found.name != "..")
                AddItem(dialog, kDirectoryList, "[" + found.name + "]");
        while (FindNextFile(&found));
    }
    SetDlgItemText(dialog, kDirectoryText, here.c_str());
}

std::string ItemText(HWND dialog, uint16_t list, int at) {
    int n = static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0));
    if (n < 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// Moves into a directory (relative to the current one, or absolute); false when it cannot.
bool Enter(HWND dialog, const Session &s, const std::string &directory) {
    if (!SetCurrentDirectory(directory)) return false;
    ListDirectory(dialog, s);
    return true;
}

void Refuse(HWND dialog, const std::string &text) {
    char caption[128] = {};
    GetWindowText(dialog, caption, sizeof caption);
    MessageBox(dialog, text.c_str(), caption, kMbOk | kMbIconExclamation);
}

// OK with the name box's text: a pattern lists its files, a directory is entered, an existing
// file is chosen and its whole path goes into the request's buffer.
void Choose(HWND dialog, Session &s) {
    char typed[512] = {};
    GetDlgItemText(dialog, kFileNameEdit, typed, sizeof typed);
    std::string text = typed;
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) return;
    if (HasWildcard(text)) {
        std::string directory = DirectoryOf(text);
        if (!directory.empty() && !Enter(dialog, s, directory)) return Refuse(dialog, directory + "\nThe directory does not exist.");
        s.filter = text.substr(directory.size());
        SetDlgItemText(dialog, kFilterText, s.filter.c_str());
        ListDirectory(dialog, s);
        return;
    }
    uint8_t attributes = 0;
    if (!GetFileAttributes(text, &attributes)) return Refuse(dialog, text + "\nThe file does not exist.");
    if (attributes & kAttrDirectory) {
        if (Enter(dialog, s, text)) SetDlgItemText(dialog, kFileNameEdit, "");
        return;
    }
    std::error_code failed;
    std::string path = std::filesystem::absolute(ResolveDosPath(text).hostPath, failed).lexically_normal().string();
    // The catalogue keeps a picture's path in a field of 128 characters: a longer one would be
    // cut into another path.
    if (path.size() > velhost::kLongestChosenPath)
        return Refuse(dialog, path + "\nThe path is longer than " + std::to_string(velhost::kLongestChosenPath) +
                                  " characters. Choose a file in a shorter directory.");
    std::memcpy(s.request->fileName, path.c_str(), path.size() + 1);
    EndDialog(dialog, 1);
}

int16_t FileDialogProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    auto *s = reinterpret_cast<Session *>(GetWindowLong(dialog, DWL_USER));
    if (message == WM_INITDIALOG) {
        s = reinterpret_cast<Session *>(lParam);
        SetWindowLong(dialog, DWL_USER, lParam);
        // The hook hears of the start while the caller's directory is still current.
        if (s->request->hook) s->request->hook(dialog, WM_COMMAND, velhost::kFileDialogStart, 0);
        if (s->request->title) SetWindowText(dialog, s->request->title);
        std::string current(s->request->fileName, strnlen(s->request->fileName, velhost::kFileNameBuffer - 1));
        std::string directory = DirectoryOf(current);
        // The dialog starts in the directory of the current picture, when there is one.
        if (!directory.empty()) SetCurrentDirectory(directory);
        SetDlgItemText(dialog, kFileNameEdit, current.substr(directory.size()).c_str());
        SetDlgItemText(dialog, kFilterText, s->filter.c_str());
        ListDirectory(dialog, *s);
        return 1;
    }
    if (!s) return 0;
    if (s->request->hook && s->request->hook(dialog, message, wParam, lParam)) return 1;
    if (message != WM_COMMAND) return 0;
    uint16_t notification = HIWORD(lParam);
    switch (wParam) {
    case kFileList:
        if (notification == LBN_SELCHANGE || notification == LBN_DBLCLK) {
            int at = static_cast<int>(SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0));
            if (at >= 0) SetDlgItemText(dialog, kFileNameEdit, ItemText(dialog, kFileList, at).c_str());
            if (notification == LBN_DBLCLK && at >= 0) Choose(dialog, *s);
        }
        return 1;
    case kDirectoryList:
        if (notification == LBN_DBLCLK) {
            int at = static_cast<int>(SendDlgItemMessage(dialog, kDirectoryList, LB_GETCURSEL, 0, 0));
            std::string item = at >= 0 ? ItemText(dialog, kDirectoryList, at) : "";
            if (item.size() > 2) Enter(dialog, *s, item.substr(1, item.size() - 2));
        }
        return 1;
    case IDOK: Choose(dialog, *s); return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

}  // namespace

int16_t VELHOSTFILEDIALOG(HWND owner, HINSTANCE, uint16_t, IconFileRequest *request) {
    if (!request || !request->fileName) return 0;
    Session session{request, request->filter && *request->filter ? request->filter : "*.*"};
    std::string start = CurrentDirectory();
    int16_t result = DialogBoxIndirectParam(0, &kFileOpen, owner, FileDialogProc, reinterpret_cast<LPARAM>(&session));
    SetCurrentDirectory(start);
    return result > 0 ? 1 : 0;
}
