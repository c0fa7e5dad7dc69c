/*
 * Holds the manager's three dialog boxes and its menu as constant tables. Each template points at
 * its item table and carries that table's length, and VEL_DIALOGS and VEL_MENUS export the
 * templates' addresses. The ids in the tables come back in WM_COMMAND messages, which LibraryBox
 * and the rename and about procedures act on. The header's extern declarations give the const
 * templates external linkage, which they would otherwise lack.
 */
#include "objlib/dialog/library_templates.h"

namespace objlib {
namespace {

using namespace plat;

// Labels without an id of their own.
constexpr uint16_t kNoId = 0xFFFF;

// LibraryBox reaches the name box, the list and the counters by these ids. LBS_NOTIFY makes the
// list send the LBN_DBLCLK that opens an object.
const DialogItem kMainItems[] = {
    {kIdNameLabel, "STATIC", "Object/Group Name:", 10, 4, 160, 10, SS_LEFT},
    {kIdNameBox, "EDIT", "", 10, 15, 164, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {kIdObjectsLabel, "STATIC", "Objects:", 10, 33, 50, 10, SS_LEFT},
    {kIdObjectList, "LISTBOX", "", 10, 44, 172, 60,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {kNoId, "STATIC", "Total =", 10, 110, 34, 10, SS_LEFT},
    {kIdTotal, "STATIC", "0", 45, 110, 33, 10, SS_LEFT},
    {kNoId, "STATIC", "(", 80, 110, 5, 10, SS_LEFT},
    {kIdMarkedCount, "STATIC", "0", 85, 110, 18, 10, SS_RIGHT},
    {kNoId, "STATIC", "Marked For Deletion)", 105, 110, 90, 10, SS_LEFT},
    {kIdLogoBox, "STATIC", "", 10, 134, 22, 20, SS_WHITERECT},
    {kIdOpenButton, "BUTTON", "&Open", 40, 136, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 90, 136, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kIdHelpButton, "BUTTON", "&Help", 140, 136, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const MenuItem kFileMenu[] = {
    {"Pac&k", kCmdPack, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", kCmdExit, 0, nullptr, 0},
    {"A&bout", kCmdAbout, 0, nullptr, 0},
};
// No item is greyed here: LibraryBox greys all five at WM_INITDIALOG, through
// SetStates(Situation::Nothing).
const MenuItem kObjectMenu[] = {
    {"&Add", kCmdAdd, 0, nullptr, 0},
    {"&Replace", kCmdReplace, 0, nullptr, 0},
    {"Re&name...", kCmdRename, 0, nullptr, 0},
    {"&Delete", kCmdDelete, 0, nullptr, 0},
    {"&Undelete", kCmdUndelete, 0, nullptr, 0},
};
// The last number is the submenu's row count, separator included, kept by hand: a row added to
// kFileMenu turns its 4 into 5.
const MenuItem kMenuBar[] = {
    {"&File", 0, MF_POPUP, kFileMenu, 4},
    {"&Object", 0, MF_POPUP, kObjectMenu, 5},
};

// The read-only name has no WS_TABSTOP, so Tab passes over it.
const DialogItem kRenameItems[] = {
    {kNoId, "STATIC", "Rename:", 10, 10, 30, 10, SS_LEFT},
    // The current name is shown, not taken: the entry renamed is the one selected in the list.
    {kIdRenameFrom, "EDIT", "", 45, 8, 155, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {kNoId, "STATIC", "To:", 10, 30, 30, 10, SS_LEFT},
    {kIdRenameTo, "EDIT", "", 45, 28, 155, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {IDOK, "BUTTON", "&OK", 25, 56, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&CANCEL", 83, 56, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kIdRenameHelp, "BUTTON", "&HELP", 141, 56, 44, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The text rows are 184 wide, like the box, so SS_CENTER centres them in it.
const DialogItem kAboutItems[] = {
    {kNoId, "STATIC", "Object Library Manager", 0, 8, 184, 10, SS_CENTER},
    {kNoId, "STATIC", "for Windows", 0, 19, 184, 10, SS_CENTER},
    {kNoId, "STATIC", "Version 2.00", 0, 30, 184, 10, SS_CENTER},
    {kNoId, "STATIC", "Vel Forms", 0, 43, 184, 10, SS_CENTER},
    {kNoId, "STATIC", "Keeps the drawing objects you use again.", 0, 54, 184, 10, SS_CENTER},
    {kIdAboutLogo, "STATIC", "", 10, 68, 22, 20, SS_WHITERECT},
    {IDOK, "BUTTON", "Ok", 72, 72, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Taking the array by reference makes N its real length, 7 for kRenameItems; a plain pointer would
// not compile.
template <typename T, size_t N>
constexpr uint16_t CountOf(const T (&)[N]) {
    return uint16_t(N);
}

}  // namespace

// Placed by the procedures: the main box in the middle of the screen, the others over it. The
// rename and about boxes are popups without a title bar; their caption names them in the
// window list only.
const DialogTemplate kMainBox{kMainBoxName, "Object Library - VelUser.lbx",
                              WS_POPUP | WS_CAPTION | DS_MODALFRAME, kMenuName,
                              0, 0, 200, 160, kMainItems, CountOf(kMainItems)};
const DialogTemplate kRenameBox{kRenameBoxName, "Rename Object", WS_POPUP | DS_MODALFRAME, nullptr,
                                0, 0, 210, 80, kRenameItems, CountOf(kRenameItems)};
const DialogTemplate kAboutBox{kAboutBoxName, "About Object Library", WS_POPUP | DS_MODALFRAME,
                               nullptr, 0, 0, 184, 93, kAboutItems, CountOf(kAboutItems)};
// kMainBox asks for its menu by this same kMenuName, so the two must stay alike.
const MenuTemplate kLibraryMenu{kMenuName, kMenuBar, CountOf(kMenuBar)};

}  // namespace objlib
