/*
 * Holds the layouts of the catalogue's windows and its menu as constant tables; nothing here runs.
 * Each window has an item array in the unnamed namespace, and a template near the end joins that
 * array with a name, caption, style, place, size and item count. Rows that several windows share
 * come from macros, so an edit to a macro changes each window that uses it. The menu is built from
 * the inside out: the popups, the bar that points to them, then the named menu that the main
 * window asks for by name.
 */
#include "catalogue/dialog_templates.h"

#include "catalogue/dialog_ids.h"

using namespace plat;

namespace catalogue {

namespace {

// The frame of every template below except kAboutTemplate, which has no caption and spells out its
// own style. A change here therefore reaches all the other windows at once.
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// For the buttons that are not the default one. Each dialog gives BS_DEFPUSHBUTTON to its IDOK
// button alone, and that is the button Enter presses while no other push button has the focus.
constexpr uint32_t kButton = BS_PUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets the text scroll when it is longer than the box; without it an edit field
// accepts only as much as fits its width.
constexpr uint32_t kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// ZEBFORMTYPE, 300 x 186 dialog units. The five slots are rows of the category column: a white
// slot area with the picture box at its left and the name beside it.
const DialogItem kMainItems[] = {
    {100, "STATIC", "", 12, 16, 90, 16, SS_WHITERECT},
    {101, "STATIC", "", 12, 45, 90, 16, SS_WHITERECT},
    {102, "STATIC", "", 12, 72, 90, 16, SS_WHITERECT},
    {103, "STATIC", "", 12, 101, 90, 16, SS_WHITERECT},
    {104, "STATIC", "", 12, 132, 90, 16, SS_WHITERECT},
    {150, "STATIC", "", 12, 16, 16, 16, SS_WHITERECT},
    {151, "STATIC", "", 12, 45, 16, 16, SS_WHITERECT},
    {152, "STATIC", "", 12, 72, 16, 16, SS_WHITERECT},
    {153, "STATIC", "", 12, 101, 16, 16, SS_WHITERECT},
    {154, "STATIC", "", 12, 132, 16, 16, SS_WHITERECT},
    {200, "STATIC", "", 32, 16, 70, 16, SS_LEFT},
    {201, "STATIC", "", 32, 45, 70, 16, SS_LEFT},
    {202, "STATIC", "", 32, 72, 70, 16, SS_LEFT},
    {203, "STATIC", "", 32, 101, 70, 16, SS_LEFT},
    {204, "STATIC", "", 32, 132, 70, 16, SS_LEFT},
    {kCategoryBar, "SCROLLBAR", "", 111, 6, 10, 149, SBS_VERT | WS_TABSTOP},
    {kTitleLabel, "STATIC", "Title:", 130, 4, 40, 10, SS_LEFT},
    {kTitleList, "LISTBOX", "", 130, 16, 160, 136, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {kUnusedList1, "LISTBOX", "", 0, 0, 0, 0, 0},
    {kUnusedList2, "LISTBOX", "", 0, 0, 0, 0, 0},
    {kLogoBox, "STATIC", "", 10, 161, 20, 20, SS_WHITERECT},
    {IDOK, "BUTTON", "&Open", 40, 161, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 90, 161, 46, 14, kButton},
    {kHelpButton, "BUTTON", "&Help", 140, 161, 46, 14, kButton},
    {kFormInfoButton, "BUTTON", "Form &Info...", 190, 161, 52, 14, kButton},
    {kCategoryGroup, "BUTTON", "Form Type:", 7, 2, 114, 153, BS_GROUPBOX},
};

// Separators are rows too, so this table counts ten: eight commands and two lines. That number
// stands by hand in kMenuBar. The letter after each & is the access key and differs from row to
// row; Undelete uses N because U belongs to Unlock.
const MenuItem kFileMenu[] = {
    {"&Search...", kCmdSearch, 0, nullptr, 0},
    {"&Lock...", kCmdLock, 0, nullptr, 0},
    {"&Unlock...", kCmdUnlock, 0, nullptr, 0},
    {"&Delete...", kCmdDelete, 0, nullptr, 0},
    {"U&ndelete", kCmdUndelete, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Print List...", kCmdPrintList, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", kCmdExit, 0, nullptr, 0},
    {"&About...", kCmdAbout, 0, nullptr, 0},
};
// Nine rows, seven commands and two separators, again counted by hand in kMenuBar. "A&dd form" and
// "R&emove form" take D and E because the category commands above them already use A and R.
const MenuItem kUpdateMenu[] = {
    {"&Update KELP...", kCmdUpdate, 0, nullptr, 0},
    {"&Sort KELP database...", kCmdSort, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Add category...", kCmdAddCategory, 0, nullptr, 0},
    {"&Change Category Icon...", kCmdChangeIcon, 0, nullptr, 0},
    {"&Remove category...", kCmdRemoveCategory, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"A&dd form...", kCmdAddForm, 0, nullptr, 0},
    {"R&emove form...", kCmdRemoveForm, 0, nullptr, 0},
};
// A popup row carries no command id, since choosing it only opens its table. The last number is
// the length of that table and must follow each row added or removed: too small hides the last
// rows, too large reads past the array.
const MenuItem kMenuBar[] = {
    {"&File", 0, MF_POPUP, kFileMenu, 10},
    {"&Update", 0, MF_POPUP, kUpdateMenu, 9},
};

// The labels 301, 402 to 409 and the values 410 to 418 of a catalogue record, shared by the
// form information dialog and the search display; the warning line is drawn above the first row.
#define RECORD_ITEMS                                                     \
    {301, "STATIC", "Title:", 8, 14, 56, 10, SS_LEFT},                   \
    {402, "STATIC", "Category:", 8, 26, 56, 10, SS_LEFT},                \
    {403, "STATIC", "Form number:", 8, 38, 56, 10, SS_LEFT},             \
    {404, "STATIC", "Revision date:", 8, 50, 56, 10, SS_LEFT},           \
    {405, "STATIC", "File name:", 8, 62, 56, 10, SS_LEFT},               \
    {406, "STATIC", "Last saved:", 8, 74, 56, 10, SS_LEFT},              \
    {407, "STATIC", "Designed by:", 8, 86, 56, 10, SS_LEFT},             \
    {408, "STATIC", "Department:", 8, 98, 56, 10, SS_LEFT},              \
    {409, "STATIC", "Description:", 8, 110, 56, 10, SS_LEFT},            \
    {410, "STATIC", "", 66, 14, 178, 10, SS_LEFT},                       \
    {411, "STATIC", "", 66, 26, 178, 10, SS_LEFT},                       \
    {412, "STATIC", "", 66, 38, 178, 10, SS_LEFT},                       \
    {413, "STATIC", "", 66, 50, 178, 10, SS_LEFT},                       \
    {414, "STATIC", "", 66, 62, 178, 10, SS_LEFT},                       \
    {415, "STATIC", "", 66, 74, 178, 10, SS_LEFT},                       \
    {416, "STATIC", "", 66, 86, 178, 10, SS_LEFT},                       \
    {417, "STATIC", "", 66, 98, 178, 10, SS_LEFT},                       \
    {418, "STATIC", "", 66, 110, 178, 28, SS_LEFT}

// ZEBFORMINFO, 250 x 158.
const DialogItem kFormInfoItems[] = {
    RECORD_ITEMS,
    {IDOK, "BUTTON", "&Open", 40, 140, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 102, 140, 46, 14, kButton},
    {303, "BUTTON", "&Help", 164, 140, 46, 14, kButton},
};

// ZEBSEARCH: seven edit fields with their labels, the logo and three buttons.
const DialogItem kSearchItems[] = {
    {570, "STATIC", "Title:", 10, 12, 60, 10, SS_LEFT},
    {kFieldTitle, "EDIT", "", 72, 10, 170, 12, kEdit | WS_GROUP},
    {571, "STATIC", "Category:", 10, 28, 60, 10, SS_LEFT},
    {kFieldCategory, "EDIT", "", 72, 26, 170, 12, kEdit},
    {572, "STATIC", "Form number:", 10, 44, 60, 10, SS_LEFT},
    {kFieldFormNumber, "EDIT", "", 72, 42, 170, 12, kEdit},
    {573, "STATIC", "Revision date:", 10, 60, 60, 10, SS_LEFT},
    {kFieldRevision, "EDIT", "", 72, 58, 50, 12, kEdit},
    {574, "STATIC", "(YYYYMMDD)", 128, 60, 60, 10, SS_LEFT},
    {575, "STATIC", "Designed by:", 10, 76, 60, 10, SS_LEFT},
    {kFieldDesigner, "EDIT", "", 72, 74, 170, 12, kEdit},
    {576, "STATIC", "Department:", 10, 92, 60, 10, SS_LEFT},
    {kFieldDepartment, "EDIT", "", 72, 90, 170, 12, kEdit},
    {577, "STATIC", "Description:", 10, 108, 60, 10, SS_LEFT},
    {kFieldDescription, "EDIT", "", 72, 106, 170, 12, kEdit},
    {kLogoBox, "STATIC", "", 10, 126, 20, 20, SS_WHITERECT},
    {IDOK, "BUTTON", "&Search", 72, 130, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 134, 130, 46, 14, kButton},
    {303, "BUTTON", "&Help", 196, 130, 46, 14, kButton},
};

// ZEBSEARCHINFO: the values of the form information layout, the count found, and the buttons
// that step through the matches.
const DialogItem kSearchDisplayItems[] = {
    RECORD_ITEMS,
    {587, "STATIC", "Files Found:", 8, 142, 56, 10, SS_LEFT},
    {597, "STATIC", "", 66, 142, 40, 10, SS_LEFT},
    {IDOK, "BUTTON", "&Open", 8, 158, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 56, 158, 44, 14, kButton},
    {600, "BUTTON", "&Next", 104, 158, 44, 14, kButton},
    {601, "BUTTON", "&Previous", 152, 158, 44, 14, kButton},
    {303, "BUTTON", "&Help", 200, 158, 44, 14, kButton},
};

// ZEBSORT: the fields the catalogue can be sorted on.
const DialogItem kSortItems[] = {
    {507, "BUTTON", "Sort on", 10, 6, 110, 102, BS_GROUPBOX},
    {500, "BUTTON", "Title", 20, 18, 90, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {501, "BUTTON", "Category", 20, 30, 90, 12, BS_RADIOBUTTON},
    {502, "BUTTON", "Form number", 20, 42, 90, 12, BS_RADIOBUTTON},
    {503, "BUTTON", "Revision Date", 20, 54, 90, 12, BS_RADIOBUTTON},
    {504, "BUTTON", "Department", 20, 66, 90, 12, BS_RADIOBUTTON},
    {505, "BUTTON", "File name", 20, 78, 90, 12, BS_RADIOBUTTON},
    {506, "BUTTON", "Designer", 20, 90, 90, 12, BS_RADIOBUTTON},
    {IDOK, "BUTTON", "&Ok", 132, 10, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 132, 30, 46, 14, kButton},
    {303, "BUTTON", "&Help", 132, 50, 46, 14, kButton},
};

// ZEBABOUT, 184 x 120, without a caption.
const DialogItem kAboutItems[] = {
    {601, "STATIC", "KELP - Kelpdesk System", 35, 15, 124, 8, SS_CENTER},
    {602, "STATIC", "Version 2.0 ", 35, 25, 124, 8, SS_CENTER},
    {603, "STATIC", "for Windows", 35, 35, 124, 8, SS_CENTER},
    {610, "STATIC", "", 10, 30, 22, 20, SS_WHITERECT},
    {611, "STATIC", "", 20, 90, 140, 1, SS_LEFT},
    {613, "STATIC", "KELP last updated on:", 30, 96, 88, 8, SS_LEFT},
    {612, "STATIC", "", 120, 96, 50, 8, SS_LEFT},
    {IDOK, "BUTTON", "Ok", 73, 70, 38, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// ZEBDELETE, ZEBUNDELETE, ZEBLOCK and ZEBUNLOCK share one layout: the heading, the options, the
// selected form and the categories. Delete and Undelete hide option 462, all but Delete the
// text 560, when they start.
#define MARK_ITEMS(heading, deleteNote)                                                                     \
    {466, "STATIC", heading, 10, 6, 200, 10, SS_LEFT},                                                      \
    {460, "BUTTON", "Seleted file only", 14, 18, 150, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},          \
    {461, "BUTTON", "All files in selected category", 14, 30, 150, 12, BS_RADIOBUTTON},                     \
    {462, "BUTTON", "All KELP files", 14, 42, 150, 12, BS_RADIOBUTTON},                                     \
    {467, "STATIC", "Title:", 10, 58, 46, 10, SS_LEFT},                                                     \
    {463, "STATIC", "", 58, 58, 152, 10, SS_LEFT},                                                          \
    {468, "STATIC", "File name:", 10, 70, 46, 10, SS_LEFT},                                                 \
    {464, "STATIC", "", 58, 70, 152, 10, SS_LEFT},                                                          \
    {469, "STATIC", "Category:", 10, 84, 46, 10, SS_LEFT},                                                  \
    {465, "LISTBOX", "", 58, 84, 152, 44, LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP}, \
    {560, "STATIC", deleteNote, 10, 130, 200, 18, SS_LEFT},                                                 \
    {IDOK, "BUTTON", "&Ok", 30, 152, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},                     \
    {IDCANCEL, "BUTTON", "&Cancel", 87, 152, 46, 14, kButton},                                              \
    {303, "BUTTON", "&Help", 144, 152, 46, 14, kButton}

// Goes into row 560 of the Delete dialog only. The compiler joins the two literals into one text,
// so the blank before the closing quote of the first is what separates "the" from "file".
constexpr const char *kDeleteNote =
    "The Delete command will mark the file for deletion.  Use the Update KELP command to permanently remove the "
    "file.";
// The macro gives 14 rows here and in the three arrays that follow. They differ only in the
// heading and the note, so one set of control ids serves all four dialogs.
const DialogItem kDeleteItems[] = {MARK_ITEMS("Delete files:", kDeleteNote)};
// The empty note still leaves row 560 in place, which keeps the number and order of rows the same
// as for Delete.
const DialogItem kUndeleteItems[] = {MARK_ITEMS("Undelete files:", "")};
// Option 462, all files, is of use here and in Unlock, as these two dialogs do not hide it when
// they start.
const DialogItem kLockItems[] = {MARK_ITEMS("Lock files:", "")};
// The last use of the macro. A row meant for one of the four dialogs only cannot go into
// MARK_ITEMS, and would also end the shared count below.
const DialogItem kUnlockItems[] = {MARK_ITEMS("Unlock files:", "")};
#undef MARK_ITEMS
// Measured on the Delete array but used for all four templates, which holds as long as each array
// is nothing but one MARK_ITEMS expansion.
constexpr uint16_t kMarkItemCount = sizeof kDeleteItems / sizeof kDeleteItems[0];

// ZEBUPDATEKELP: the forms to be deleted with the update, and the hidden list of those taken back.
const DialogItem kUpdateItems[] = {
    {551, "STATIC", "Warning -  The following forms have been marked for permanent deletion as KELP is updated:", 10,
     6, 260, 18, SS_LEFT},
    {466, "STATIC", "", 10, 28, 260, 10, SS_LEFT},
    {465, "LISTBOX", "", 0, 0, 0, 0, 0},
    {550, "LISTBOX", "", 10, 40, 260, 72, LBS_MULTIPLESEL | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDOK, "BUTTON", "C&ontinue", 10, 120, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 78, 120, 56, 14, kButton},
    {303, "BUTTON", "&Help", 146, 120, 56, 14, kButton},
    {552, "BUTTON", "&Undelete form", 214, 120, 56, 14, kButton},
};

// ZEBADDCATEGORY, ZEBREMOVECATEGORY, ZEBADDFORM, ZEBREMOVEFORM and ZEBCHANGECATICON.
const DialogItem kAddCategoryItems[] = {
    {510, "STATIC", "Select category to add to KELP File Manager:", 10, 6, 200, 10, SS_LEFT},
    {512, "BUTTON", "New category:", 14, 20, 90, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {514, "EDIT", "", 106, 20, 110, 12, kEdit},
    {513, "BUTTON", "From Existing Categories:", 14, 38, 110, 12, BS_RADIOBUTTON},
    {511, "LISTBOX", "", 24, 52, 192, 60, LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDOK, "BUTTON", "&Add", 30, 118, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 87, 118, 46, 14, kButton},
    {303, "BUTTON", "&Help", 144, 118, 46, 14, kButton},
};
// Ids 460, 461, 465 and 466 are the ones the marking dialogs use for their options, list and
// heading, but there is no 462 here. BS_RADIOBUTTON does not move its mark by itself when clicked,
// so the dialog's procedure has to set one option and clear the other.
const DialogItem kRemoveCategoryItems[] = {
    {466, "STATIC", "Remove category from KELP File Manager:", 10, 6, 200, 10, SS_LEFT},
    {460, "BUTTON", "Selected category: ", 14, 20, 200, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {461, "BUTTON", "Categories:", 14, 34, 110, 12, BS_RADIOBUTTON},
    {465, "LISTBOX", "", 24, 48, 192, 64, LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDOK, "BUTTON", "&Remove", 30, 118, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 87, 118, 46, 14, kButton},
    {303, "BUTTON", "&Help", 144, 118, 46, 14, kButton},
};
// Six ids count up from base, so 530 gives 530 to 535, with the list box at 535; two bases must
// lie at least six apart if their ids are not to overlap. The three buttons keep their usual ids,
// which makes nine rows in all.
#define FORM_ITEMS(base, heading, action)                                                                  \
    {base, "STATIC", "Title:", 10, 6, 46, 10, SS_LEFT},                                                    \
    {base + 1, "STATIC", "", 58, 6, 160, 10, SS_LEFT},                                                     \
    {base + 2, "STATIC", "File name:", 10, 18, 46, 10, SS_LEFT},                                           \
    {base + 3, "STATIC", "", 58, 18, 160, 10, SS_LEFT},                                                    \
    {base + 4, "STATIC", heading, 10, 32, 200, 10, SS_LEFT},                                               \
    {base + 5, "LISTBOX", "", 24, 44, 192, 68, LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},      \
    {IDOK, "BUTTON", action, 30, 118, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},                   \
    {IDCANCEL, "BUTTON", "&Cancel", 87, 118, 46, 14, kButton},                                             \
    {303, "BUTTON", "&Help", 144, 118, 46, 14, kButton}
// Uses ids 530 to 535. The texts at 531 and 533, beside the title and file name labels, are empty
// in the layout.
const DialogItem kAddFormItems[] = {FORM_ITEMS(530, "Select categories to list form under:", "&Add")};
// The same places as in kAddFormItems with ids 540 to 545, so code written for one dialog must add
// its own base to reach the matching control in the other.
const DialogItem kRemoveFormItems[] = {FORM_ITEMS(540, "Select categories to remove form from:", "&Remove")};
#undef FORM_ITEMS
// Held for hosts that show it; the catalogue itself picks pictures through the host's file dialog.
const DialogItem kChangeIconItems[] = {
    {IDOK, "BUTTON", "&Ok", 30, 20, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 87, 20, 46, 14, kButton},
};

}  // namespace

// Sizes are in dialog units, which follow the dialog's font. The list ends at 24 + 192 = 216 of
// 226 across, and the buttons at 118 + 14 = 132 of 138 down. The count is worked out from the
// array, so a new row needs no change here.
const DialogTemplate kAddCategoryTemplate{"ZEBADDCATEGORY", "KELP - Add Category", kDialogStyle, nullptr, 20, 20, 226,
                                          138, kAddCategoryItems, uint16_t(sizeof kAddCategoryItems / sizeof kAddCategoryItems[0])};
// The same size as kAddCategoryTemplate. In both, the list ends at 112, six units above the
// buttons: 48 + 64 here and 52 + 60 there.
const DialogTemplate kRemoveCategoryTemplate{"ZEBREMOVECATEGORY", "KELP - RemoveCategory", kDialogStyle, nullptr, 20, 20,
                                             226, 138, kRemoveCategoryItems,
                                             uint16_t(sizeof kRemoveCategoryItems / sizeof kRemoveCategoryItems[0])};
// The list of FORM_ITEMS also ends at 112, as 44 + 68, so this window can share the 226 x 138 size
// and the button row of the category dialogs.
const DialogTemplate kAddFormTemplate{"ZEBADDFORM", "KELP - Add Form", kDialogStyle, nullptr, 20, 20, 226, 138,
                                      kAddFormItems, uint16_t(sizeof kAddFormItems / sizeof kAddFormItems[0])};
// Counts its own array, although it has the same nine rows as kAddFormTemplate, so the two could
// come to differ without harm.
const DialogTemplate kRemoveFormTemplate{"ZEBREMOVEFORM", "KELP - Remove Form", kDialogStyle, nullptr, 20, 20, 226, 138,
                                         kRemoveFormItems, uint16_t(sizeof kRemoveFormItems / sizeof kRemoveFormItems[0])};
// Two buttons and no Help. They end at 87 + 46 = 133 of 166 across and at 34 of 44 down.
const DialogTemplate kChangeIconTemplate{"ZEBCHANGECATICON", "KELP - Change Category Icon", kDialogStyle, nullptr, 20,
                                         20, 166, 44, kChangeIconItems,
                                         uint16_t(sizeof kChangeIconItems / sizeof kChangeIconItems[0])};
// The fourth button sets the width: it ends at 214 + 56 = 270, which leaves a margin of 10. List
// 465 has no size and takes no room, though it counts as a row like the others.
const DialogTemplate kUpdateTemplate{"ZEBUPDATEKELP", "Update KELP", kDialogStyle, nullptr, 20, 20, 280, 140,
                                     kUpdateItems, uint16_t(sizeof kUpdateItems / sizeof kUpdateItems[0])};
// The list ends at 58 + 152 = 210 of 220 across, and the buttons at 152 + 14 = 166 of 172 down. A
// change to the places in MARK_ITEMS has to be matched in four templates, from here to
// kUnlockTemplate.
const DialogTemplate kDeleteTemplate{"ZEBDELETE", "KELP - Delete", kDialogStyle, nullptr, 20, 20, 220, 172,
                                     kDeleteItems, kMarkItemCount};
// Keeps the full height of the Delete dialog, as the rows hidden at the start leave their room
// empty and the others do not move up.
const DialogTemplate kUndeleteTemplate{"ZEBUNDELETE", "KELP - Undelete", kDialogStyle, nullptr, 20, 20, 220, 172,
                                       kUndeleteItems, kMarkItemCount};
// Name, caption and item array are all that set this apart from the Delete template; size and
// count must stay equal to it.
const DialogTemplate kLockTemplate{"ZEBLOCK", "KELP - Lock File", kDialogStyle, nullptr, 20, 20, 220, 172, kLockItems,
                                   kMarkItemCount};
// The last of the four that use kMarkItemCount.
const DialogTemplate kUnlockTemplate{"ZEBUNLOCK", "KELP - Unlock File", kDialogStyle, nullptr, 20, 20, 220, 172,
                                     kUnlockItems, kMarkItemCount};
// Taller than the form information dialog, which has the same record rows: these end at 138, the
// count line follows at 142 and the buttons at 158, ending at 172 of 178. Id 601 is Previous here
// and a label in the About box, which works because ids need to be unique only within one dialog.
const DialogTemplate kSearchDisplayTemplate{"ZEBSEARCHINFO", "KELP - Form Search Display", kDialogStyle, nullptr,
                                            20, 20, 252, 178, kSearchDisplayItems,
                                            uint16_t(sizeof kSearchDisplayItems / sizeof kSearchDisplayItems[0])};
// Seven options, 12 units apart, run from 18 to 90, and the last ends at 102, inside the group box
// that ends at 108. WS_GROUP on the first option and on Ok bounds the set the arrow keys move
// through, and Tab stops only at the first option.
const DialogTemplate kSortTemplate{"ZEBSORT", "KELP - Sort", kDialogStyle, nullptr, 20, 20, 190, 114, kSortItems,
                                   uint16_t(sizeof kSortItems / sizeof kSortItems[0])};
// WS_SYSMENU needs a caption bar, so neither style is given and the Ok button is the only one in
// the window.
const DialogTemplate kAboutTemplate{"ZEBABOUT", "", WS_POPUP | DS_MODALFRAME, nullptr, 20, 20, 184, 120, kAboutItems,
                                    uint16_t(sizeof kAboutItems / sizeof kAboutItems[0])};
// The only template with a menu. "VELZEB" must stay equal to the name in kMainMenu, as the two are
// tied by that text alone. The title list ends at 130 + 160 = 290 of 300 across, and the logo box
// at 161 + 20 = 181 of 186 down.
const DialogTemplate kMainWindowTemplate{"ZEBFORMTYPE", "KELP [Kelpdesk] - File Manager", kDialogStyle, "VELZEB",
                                         10, 10, 300, 186, kMainItems,
                                         uint16_t(sizeof kMainItems / sizeof kMainItems[0])};
// The description is the last record row and ends at 110 + 28 = 138, two units above the buttons;
// a further row in RECORD_ITEMS would need these moved and the height of 158 raised.
const DialogTemplate kFormInfoTemplate{"ZEBFORMINFO", "KELP - File Info", kDialogStyle, nullptr, 20, 20, 250, 158,
                                       kFormInfoItems, uint16_t(sizeof kFormInfoItems / sizeof kFormInfoItems[0])};
// The field rows are 16 units apart, each edit box two units above its label so that the texts
// line up. The boxes end at 72 + 170 = 242 of 252 across.
const DialogTemplate kSearchSelectTemplate{"ZEBSEARCH", "KELP - Search Select", kDialogStyle, nullptr, 20, 20, 252, 152,
                                           kSearchItems, uint16_t(sizeof kSearchItems / sizeof kSearchItems[0])};
// The 2 is the number of popups in kMenuBar, kept by hand like the counts inside that table.
const MenuTemplate kMainMenu{"VELZEB", kMenuBar, 2};

}  // namespace catalogue
