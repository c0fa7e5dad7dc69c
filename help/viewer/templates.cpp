// The templates of the help window, its menu and its two dialogs, and the ordinals of the
// library's exports.
#include "help/viewer/help_window.h"

using namespace plat;

namespace help {
namespace {

constexpr uint32_t kButton = BS_PUSHBUTTON | WS_TABSTOP;

const DialogItem kHelpItems[] = {
    {kIdTextArea, "STATIC", "Text", 0, 0, 270, 133, SS_BLACKFRAME},
    {kIdScrollBar, "SCROLLBAR", "", 270, 0, 10, 133, SBS_VERT},
    {kIdLogo, "STATIC", "", 10, 137, 22, 20, SS_WHITERECT},
    {kIdContents, "BUTTON", "&Contents", 40, 140, 50, 14, kButton | WS_GROUP},
    {kIdDescription, "BUTTON", "&Description", 100, 140, 60, 14, kButton},
    {kIdIndex, "BUTTON", "&Index", 170, 140, 40, 14, kButton},
    {kIdExit, "BUTTON", "E&xit", 220, 140, 40, 14, kButton},
};
// The window is as wide as the text area and its scroll bar, and reaches just below the logo.
const DialogTemplate kHelpBox{"VELHELPBOX", "Help", WS_POPUP | WS_CAPTION | WS_VISIBLE, "VELHELP",
                              30, 20, 280, 160, kHelpItems,
                              uint16_t(sizeof kHelpItems / sizeof kHelpItems[0])};

const MenuItem kFileMenu[] = {
    {"O&pen...", kCmdOpen, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", kIdExit, 0, nullptr, 0},
    {"In&fo", kCmdInfo, 0, nullptr, 0},
};
const MenuItem kMenuBar[] = {{"Help &File", 0, MF_POPUP, kFileMenu, 4}};
const MenuTemplate kHelpMenu{"VELHELP", kMenuBar, 1};

// Labels at the left, values beside them.
const DialogItem kInfoItems[] = {
    {1400, "STATIC", "Full Title:", 10, 10, 65, 10, SS_LEFT},
    {kIdInfoFullTitle, "STATIC", "", 80, 10, 185, 10, SS_LEFT | SS_NOPREFIX},
    {1402, "STATIC", "Sub Title:", 10, 25, 65, 10, SS_LEFT},
    {kIdInfoSubTitle, "STATIC", "", 80, 25, 185, 10, SS_LEFT | SS_NOPREFIX},
    {1404, "STATIC", "Short Title:", 10, 40, 65, 10, SS_LEFT},
    {kIdInfoShortTitle, "STATIC", "", 80, 40, 185, 10, SS_LEFT | SS_NOPREFIX},
    {1406, "STATIC", "Contacts:", 10, 55, 65, 10, SS_LEFT},
    {kIdInfoContact1, "STATIC", "", 80, 55, 185, 10, SS_LEFT | SS_NOPREFIX},
    {kIdInfoContact2, "STATIC", "", 80, 67, 185, 10, SS_LEFT | SS_NOPREFIX},
    {kIdInfoContact3, "STATIC", "", 80, 79, 185, 10, SS_LEFT | SS_NOPREFIX},
    {1410, "STATIC", "Created On:", 10, 100, 65, 10, SS_LEFT},
    {kIdInfoCreated, "STATIC", "", 80, 100, 100, 10, SS_LEFT},
    {1412, "STATIC", "Last Revised On:", 10, 115, 65, 10, SS_LEFT},
    {kIdInfoRevised, "STATIC", "", 80, 115, 100, 10, SS_LEFT},
    {IDOK, "BUTTON", "&Ok", 117, 143, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kInfoBox{"INFOBOX", "INFO", WS_POPUP | WS_CAPTION | DS_MODALFRAME, nullptr,
                              0, 0, 275, 167, kInfoItems,
                              uint16_t(sizeof kInfoItems / sizeof kInfoItems[0])};

// The list takes the dialog's whole width, the buttons a row below it: an entry holds a short
// title of up to 31 characters and the file name behind it, and the name must not be cut off.
const DialogItem kOpenItems[] = {
    {1501, "STATIC", "Files:", 10, 6, 60, 10, SS_LEFT},
    {kIdOpenList, "LISTBOX", "", 10, 17, 190, 92,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDOK, "BUTTON", "&Open", 25, 115, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 80, 115, 50, 14, kButton},
    {kIdOpenHelp, "BUTTON", "Help", 135, 115, 50, 14, kButton},
};
const DialogTemplate kOpenBox{"OPENBOX", "Help - Open", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                              nullptr, 0, 0, 210, 135, kOpenItems,
                              uint16_t(sizeof kOpenItems / sizeof kOpenItems[0])};

}  // namespace
}  // namespace help

extern "C" {
VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&help::kHelpBox, &help::kInfoBox,
                                                        &help::kOpenBox, nullptr};
VEL_EXPORT const MenuTemplate *const VEL_MENUS[] = {&help::kHelpMenu, nullptr};
VEL_EXPORT const ModuleOrdinal VEL_ORDINALS[] = {{1, "VELHELP"},
                                                 {2, "VELHELPDLGPROC"},
                                                 {3, "VELHELPINFODLGPROC"},
                                                 {4, "VELHELPOPENDLGPROC"},
                                                 {5, "VELHELPDLGSUBCLASS"},
                                                 {0, nullptr}};
}
