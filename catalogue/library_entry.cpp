// The library's start-up, its entry VELKELPSYS, and the tables the loader reads: ordinals,
// dialog templates, the menu and the strings.
#include "catalogue/catalogue_exports.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/table_access.h"
#include "catalogue/main_window.h"
#include "catalogue/print_job.h"

using namespace plat;

using namespace catalogue;

extern "C" {
// The row {0, nullptr} ends the table, so it has to stay last. The names are spelled exactly as
// the functions further down, DLGPROD in row 100 included, so a renamed function needs its row
// changed too. The numbers are written out and jump from 21 to 99, so a new row does not shift the
// others.
VEL_EXPORT const ModuleOrdinal VEL_ORDINALS[] = {
    {1, "VELKELPSYS"},
    {2, "VELZEBDLGPROC"},
    {3, "VELZEBFORMINFODLGPROC"},
    {4, "VELZEBABOUTDLGPROC"},
    {5, "VELZEBDELETEDLGPROC"},
    {6, "VELZEBUNDELETEDLGPROC"},
    {7, "VELZEBPRINTDLGPROC"},
    {8, "VELZEBSEARCHDLGPROC"},
    {9, "VELZEBSEARCHINFODLGPROC"},
    {10, "VELZEBLOCKDLGPROC"},
    {11, "VELZEBUNLOCKDLGPROC"},
    {12, "VELZEBSORTDLGPROC"},
    {13, "VELZEBADDCATEGORYDLGPROC"},
    {14, "VELZEBREMOVECATEGORYDLGPROC"},
    {15, "VELZEBADDFORMDLGPROC"},
    {16, "VELZEBREMOVEFORMDLGPROC"},
    {17, "VELZEBUPDATEKELPDLGPROC"},
    {18, "VELZEBCHANGEICONFILENAME"},
    {19, "VELZEBPRINTABORTPROC"},
    {20, "VELZEBPRINTNOTIFYDLGPROC"},
    {21, "VELZEBSCROLLPROC"},
    {99, "VELGETVERSION"},
    {100, "VELZEBGETFPXFILEINFODLGPROD"},
    {101, "KELPSERV"},
    {0, nullptr},
};
// Dialogs are started by template name with State().instance, as RunSubDialog does, so a new
// template needs its entry here to be found by that name. The null pointer ends the list.
VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&kMainWindowTemplate, &kFormInfoTemplate,
                                                        &kSearchSelectTemplate, &kSearchDisplayTemplate,
                                                        &kSortTemplate, &kAboutTemplate, &kDeleteTemplate,
                                                        &kUndeleteTemplate, &kLockTemplate, &kUnlockTemplate,
                                                        &kUpdateTemplate, &kAddCategoryTemplate,
                                                        &kRemoveCategoryTemplate, &kAddFormTemplate,
                                                        &kRemoveFormTemplate, &kChangeIconTemplate, &kPrintTemplate,
                                                        &kPrintingTemplate, nullptr};
VEL_EXPORT const MenuTemplate *const VEL_MENUS[] = {&kMainMenu, nullptr};
VEL_EXPORT const StringResource VEL_STRINGS[] = {VEL_DOS_ERROR_STRINGS, {0, nullptr}};
}

// Keeps the module handle before any window opens, because the dialogs are created from it. The
// error boxes get the same handle as the source of their strings, and CloseTable as a callback.
VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    State().instance = instance;
    errorbox::ErrorBoxSettings settings;
    settings.strings = instance;
    settings.closeTable = CloseTable;
    errorbox::SetErrorBoxSettings(settings);
    return 0;
}

int32_t VELGETVERSION(void) { return 1; }

int32_t VELKELPSYS(uint16_t window, int16_t kind, int16_t, intptr_t argument) {
    return EnterCatalogue(window, kind, argument);
}
int16_t KELPSERV(void *buffer) { return RunFormInfoEntry(buffer); }
// This entry and the ones below add nothing of their own: they forward the arguments and hand the
// result back unchanged. For the main window that is 1 for a handled message and 0 for one left to
// the dialog manager.
int16_t VELZEBDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return MainWindowProc(dialog, message, wParam, lParam);
}
int16_t VELZEBFORMINFODLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return FormInfoProc(dialog, message, wParam, lParam);
}
int16_t VELZEBGETFPXFILEINFODLGPROD(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return FormInfoEntryProc(dialog, message, wParam, lParam);
}
// Returns a full LRESULT, as a window procedure must, where the dialog procedures return 16 bits.
// StartUp installs CategoryBarProc itself over the category bar, not this entry.
LRESULT VELZEBSCROLLPROC(HWND bar, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return CategoryBarProc(bar, message, wParam, lParam);
}
int16_t VELZEBABOUTDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return AboutProc(dialog, message, wParam, lParam);
}
// When this dialog ends with 1 the main window goes on to the search display dialog; any other
// result ends the search.
int16_t VELZEBSEARCHDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return SearchSelectProc(dialog, message, wParam, lParam);
}
int16_t VELZEBSEARCHINFODLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return SearchDisplayProc(dialog, message, wParam, lParam);
}
int16_t VELZEBSORTDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return SortProc(dialog, message, wParam, lParam);
}
// Delete and undelete share one path in the main window: a result of 1 from either reloads the
// title list from its first page.
int16_t VELZEBDELETEDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return DeleteProc(dialog, message, wParam, lParam);
}
int16_t VELZEBUNDELETEDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return UndeleteProc(dialog, message, wParam, lParam);
}
int16_t VELZEBLOCKDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return LockProc(dialog, message, wParam, lParam);
}
int16_t VELZEBUNLOCKDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return UnlockProc(dialog, message, wParam, lParam);
}
// The update is started by kCmdUpdate, which StartUp also sends when the catalogue table is
// missing.
int16_t VELZEBUPDATEKELPDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return UpdateProc(dialog, message, wParam, lParam);
}
int16_t VELZEBADDCATEGORYDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return AddCategoryProc(dialog, message, wParam, lParam);
}
int16_t VELZEBREMOVECATEGORYDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return RemoveCategoryProc(dialog, message, wParam, lParam);
}
int16_t VELZEBADDFORMDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return AddFormProc(dialog, message, wParam, lParam);
}
int16_t VELZEBREMOVEFORMDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return RemoveFormProc(dialog, message, wParam, lParam);
}
int16_t VELZEBCHANGEICONFILENAME(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return IconFileHook(dialog, message, wParam, lParam);
}
int16_t VELZEBPRINTDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return PrintListProc(dialog, message, wParam, lParam);
}
// A WM_COMMAND here sets the job's cancelled flag and destroys the box, while the printing itself
// runs on to the page end.
int16_t VELZEBPRINTNOTIFYDLGPROC(HWND box, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return PrintNotifyProc(box, message, wParam, lParam);
}
// Handles waiting messages while the job prints, which is how a press of Cancel reaches the box.
// It returns 0 once the job is cancelled and 1 until then.
int16_t VELZEBPRINTABORTPROC(HDC dc, int16_t code) { return PrintAbortProc(dc, code); }
