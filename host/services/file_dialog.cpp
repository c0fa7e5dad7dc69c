// The host's file-open dialog (ordinal 48): a name box, the files of the directory that match
// the request's patterns, OK, Cancel and Help; the caller's hook sees every message first.
#include <cstring>
#include <string>

#include "host_services.h"

using namespace plat;
using velhost::IconFileRequest;

namespace {

const DialogItem kItems[] = {
    {0xFFFF, "STATIC", "File &Name:", 6, 6, 60, 10, SS_LEFT},
    {velhost::kFileNameEdit, "EDIT", "", 6, 16, 150, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {0xFFFF, "STATIC", "&Files:", 6, 32, 60, 10, SS_LEFT},
    {velhost::kFileList, "LISTBOX", "", 6, 42, 100, 64, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {velhost::kFilterText, "STATIC", "", 6, 110, 150, 10, SS_LEFT | SS_NOPREFIX},
    {IDOK, "BUTTON", "OK", 116, 42, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "Cancel", 116, 60, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {velhost::kFileHelp, "BUTTON", "&Help", 116, 78, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kFileOpen{"HOSTFILEOPEN", "Open", WS_POPUP | WS_CAPTION | DS_MODALFRAME, nullptr, 20, 20,
                               162, 124, kItems, static_cast<uint16_t>(sizeof kItems / sizeof kItems[0])};

struct Session {
    IconFileRequest *request;
    std::string directory;  // with its closing backslash, or empty for the current one
};

std::string DirectoryOf(const std::string &path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void ListFiles(HWND dialog, const Session &s) {
    SendDlgItemMessage(dialog, velhost::kFileList, LB_RESETCONTENT, 0, 0);
    std::string filter = s.request->filter ? s.request->filter : "*.*";
    size_t start = 0;
    while (start <= filter.size()) {
        size_t comma = filter.find(',', start);
        std::string pattern = filter.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        FindData found;
        if (!pattern.empty() && FindFirstFile(s.directory + pattern, 0, &found)) {
            do SendDlgItemMessage(dialog, velhost::kFileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.name.c_str()));
            while (FindNextFile(&found));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

int16_t FileDialogProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    auto *s = reinterpret_cast<Session *>(GetWindowLong(dialog, DWL_USER));
    if (message == WM_INITDIALOG) {
        s = reinterpret_cast<Session *>(lParam);
        SetWindowLong(dialog, DWL_USER, lParam);
        // The hook hears of the start before anything is filled in.
        if (s->request->hook) s->request->hook(dialog, WM_COMMAND, velhost::kFileDialogStart, 0);
        if (s->request->title) SetWindowText(dialog, s->request->title);
        std::string current = s->request->fileName ? s->request->fileName : "";
        s->directory = DirectoryOf(current);
        SetDlgItemText(dialog, velhost::kFileNameEdit, current.c_str());
        SetDlgItemText(dialog, velhost::kFilterText, s->request->filter ? s->request->filter : "*.*");
        ListFiles(dialog, *s);
        return 1;
    }
    if (!s) return 0;
    if (s->request->hook && s->request->hook(dialog, message, wParam, lParam)) return 1;
    if (message != WM_COMMAND) return 0;
    switch (wParam) {
    case velhost::kFileList:
        if (HIWORD(lParam) == LBN_SELCHANGE || HIWORD(lParam) == LBN_DBLCLK) {
            char name[velhost::kFileNameBuffer] = {};
            int at = static_cast<int>(SendDlgItemMessage(dialog, velhost::kFileList, LB_GETCURSEL, 0, 0));
            if (at >= 0) {
                SendDlgItemMessage(dialog, velhost::kFileList, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
                SetDlgItemText(dialog, velhost::kFileNameEdit, (s->directory + name).c_str());
            }
            if (HIWORD(lParam) == LBN_DBLCLK) PostMessage(dialog, WM_COMMAND, IDOK, 0);
        }
        return 1;
    case IDOK: {
        char chosen[velhost::kFileNameBuffer] = {};
        GetDlgItemText(dialog, velhost::kFileNameEdit, chosen, sizeof chosen);
        if (!chosen[0]) return 1;
        std::string path = chosen;
        if (DirectoryOf(path).empty()) path = s->directory + path;
        if (s->request->fileName) {
            std::strncpy(s->request->fileName, path.c_str(), velhost::kFileNameBuffer - 1);
            s->request->fileName[velhost::kFileNameBuffer - 1] = 0;
        }
        EndDialog(dialog, 1);
        return 1;
    }
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

}  // namespace

int16_t VELHOSTFILEDIALOG(HWND owner, HINSTANCE, uint16_t, IconFileRequest *request) {
    if (!request || !request->fileName) return 0;
    Session session{request, {}};
    int16_t result = DialogBoxIndirectParam(0, &kFileOpen, owner, FileDialogProc, reinterpret_cast<LPARAM>(&session));
    return result > 0 ? 1 : 0;
}
