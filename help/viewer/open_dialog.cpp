// The Open dialog: every help file of the help directory, by its short title and file name.
#include <string>
#include <vector>

#include "help/viewer/help_window.h"

using namespace plat;
using namespace help;

namespace {

// The list entry of one help file: "Title {NAME}", or "{NAME}" when the title is blank; 0 or
// the code of the failure.
uint16_t EntryFor(const std::string &directory, const std::string &name, std::string *entry) {
    FileGuard file(OpenFile(directory + name, Access::Read, Share::Compat));
    if (!file.valid()) return kCodeOpenListedFile;
    HlxHeader header;
    if (ReadFile(file.get(), &header, sizeof header) != int32_t(sizeof header))
        return kCodeOpenHeaderRead;
    char title[sizeof(HlxInfo::shortTitle)] = {};
    if (uint32_t info = header.infoOffset.get(); info != 0) {
        if (SeekFile(file.get(), int64_t(info) + kInfoShortTitleOffset, SeekFrom::Start) < 0)
            return kCodeOpenTitleSeek;
        if (ReadFile(file.get(), title, sizeof title) != int32_t(sizeof title))
            return kCodeOpenTitleRead;
        title[sizeof title - 1] = '\0';
    }
    std::string_view text = FieldText(title);
    bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    *entry = blank ? "{" + name + "}" : std::string(text) + " {" + name + "}";
    return 0;
}

// Fills the list; 0 or the code of the failure. Each entry carries, as its item data, the
// place of its file name in `names`: the entry's text cannot tell the name apart from a title
// or a name that hold braces themselves.
uint16_t ListHelpFiles(HWND dialog, std::vector<std::string> *names) {
    const std::string &directory = Library().helpDirectory;
    names->clear();
    FindData found;
    if (FindFirstFile(directory + "*.HLX", kAttrNormal | kAttrReadOnly, &found)) {
        do {
            std::string entry;
            uint16_t code = EntryFor(directory, found.name, &entry);
            if (!code) {
                int16_t at = int16_t(SendDlgItemMessage(dialog, kIdOpenList, LB_ADDSTRING, 0,
                                                        reinterpret_cast<LPARAM>(entry.c_str())));
                if (at < 0 || SendDlgItemMessage(dialog, kIdOpenList, LB_SETITEMDATA, WPARAM(at),
                                                 LPARAM(names->size())) < 0)
                    code = kCodeOpenListFull;
                names->push_back(found.name);
            }
            if (code) {
                FindClose(&found);
                return code;
            }
        } while (FindNextFile(&found));
    }
    if (int16_t(SendDlgItemMessage(dialog, kIdOpenList, LB_SETCURSEL, 0, 0)) < 0) return kCodeOpenNoEntry;
    return 0;
}

void Fail(HWND dialog, uint16_t code) {
    ShowHelpErrorCode(dialog, code);
    EndDialog(dialog, -1);
}

// Opens the selected entry's file as the loaded one; ends the dialog with 1, or -1 when that
// failed (the loaded file is gone then, and the help window closes).
void OpenSelected(HWND dialog, HelpWindow &w, uint16_t failure) {
    int16_t at = int16_t(SendDlgItemMessage(dialog, kIdOpenList, LB_GETCURSEL, 0, 0));
    if (at < 0) return;
    LRESULT name = SendDlgItemMessage(dialog, kIdOpenList, LB_GETITEMDATA, WPARAM(at), 0);
    if (name < 0 || size_t(name) >= w.openNames.size()) return Fail(dialog, failure);
    std::string path = Library().helpDirectory + w.openNames[size_t(name)];
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    bool loaded = LoadHelpFile(dialog, path, &w.file);
    SetCursor(previous ? previous : LoadCursor(0, IDC_ARROW));
    EndDialog(dialog, loaded ? 1 : -1);
}

}  // namespace

int16_t VELHELPOPENDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    auto *w = reinterpret_cast<HelpWindow *>(message == WM_INITDIALOG ? lParam : GetWindowLong(dialog, DWL_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLong(dialog, DWL_USER, lParam);
        if (w) w->subDialogStarted = true;
        CentreOver(dialog, GetParent(dialog));
        std::vector<std::string> unused;
        if (uint16_t code = ListHelpFiles(dialog, w ? &w->openNames : &unused)) Fail(dialog, code);
        return 1;
    }
    case WM_COMMAND:
        if (!w) return 0;
        switch (wParam) {
        case IDOK: OpenSelected(dialog, *w, kCodeOpenEntryText); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        case kIdOpenHelp:
            MessageBox(dialog, "Select the filename you want and then click on the OPEN button.",
                       "Help Message", kMbOk | kMbIconInformation);
            break;
        case kIdOpenList:
            if (HIWORD(lParam) == LBN_SELCHANGE) {
                bool selected = int16_t(SendDlgItemMessage(dialog, kIdOpenList, LB_GETCURSEL, 0, 0)) >= 0;
                EnableWindow(GetDlgItem(dialog, IDOK), selected);
            } else if (HIWORD(lParam) == LBN_DBLCLK) {
                OpenSelected(dialog, *w, kCodeOpenDoubleClick);
            }
            break;
        default: break;
        }
        return 1;
    default: return 0;
    }
}
