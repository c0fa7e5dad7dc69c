// The print list's templates: the dialog ZEBPRINT and the modeless "Printing" box.
#include "catalogue/dialog_templates.h"

using namespace plat;

namespace catalogue {

namespace {

constexpr uint32_t kButton = BS_PUSHBUTTON | WS_TABSTOP;

// ZEBPRINT, 274 x 116: the records on the left (the category list under its option), the format
// and the buttons on the right.
const DialogItem kPrintItems[] = {
    {453, "BUTTON", "Records", 8, 6, 152, 102, BS_GROUPBOX},
    {450, "BUTTON", "Select Category", 16, 18, 120, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {465, "LISTBOX", "", 28, 32, 124, 46, LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {451, "BUTTON", "Selected Forms", 16, 80, 120, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {452, "BUTTON", "All", 16, 92, 120, 12, BS_RADIOBUTTON},
    {456, "BUTTON", "Report Format", 168, 6, 98, 44, BS_GROUPBOX},
    {454, "BUTTON", "Brief List", 176, 18, 86, 12, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {455, "BUTTON", "Comprehensive List", 176, 32, 86, 12, BS_RADIOBUTTON},
    {IDOK, "BUTTON", "&Print", 192, 58, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "&Cancel", 192, 76, 50, 14, kButton},
    {303, "BUTTON", "&Help", 192, 94, 50, 14, kButton},
};

// VELZEBPRINTDLGBOX, 140 x 50: the number of records printed so far and Cancel.
const DialogItem kPrintingItems[] = {
    {466, "STATIC", "Records printed:", 12, 10, 66, 10, SS_LEFT},
    {467, "STATIC", "0", 80, 10, 48, 10, SS_LEFT},
    {IDCANCEL, "BUTTON", "&Cancel", 47, 28, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

}  // namespace

const DialogTemplate kPrintTemplate{"ZEBPRINT", "KELP - Print List", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                    nullptr, 20, 20, 274, 116, kPrintItems,
                                    uint16_t(sizeof kPrintItems / sizeof kPrintItems[0])};
const DialogTemplate kPrintingTemplate{"VELZEBPRINTDLGBOX", "Printing", WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME,
                                       nullptr, 40, 40, 140, 50, kPrintingItems,
                                       uint16_t(sizeof kPrintingItems / sizeof kPrintingItems[0])};

}  // namespace catalogue
