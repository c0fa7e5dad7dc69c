// Dialogs from templates.
//
// A template is data in the library that owns it: the module exports VEL_DIALOGS, an array of
// pointers to its DialogTemplate records ended by nullptr, and DialogBox(instance, "NAME", ...)
// finds the template there by name (without regard to case). A program's own templates (the
// host's, a test's) are registered with RegisterDialogTemplate and found with instance 0.
//
// Places and sizes are dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. Every control is created as a visible child (hide one in
// WM_INITDIALOG if it should start hidden).
#pragma once
#include <cstdint>

#include "platform/api.h"
#include "platform/ui/user.h"

namespace plat {

struct DialogItem {
    uint16_t id;
    const char *className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" or registered
    const char *text;
    int16_t x, y, cx, cy;  // dialog units
    uint32_t style;        // control style with WS_TABSTOP, WS_GROUP, WS_DISABLED as needed
};

struct DialogTemplate {
    const char *name;
    const char *caption;
    uint32_t style;        // e.g. WS_POPUP | WS_CAPTION | DS_MODALFRAME
    const char *menuName;  // a menu of the same module, or null
    int16_t x, y, cx, cy;  // dialog units; x, y from the owner's client area (DS_ABSALIGN: screen)
    const DialogItem *items;
    uint16_t itemCount;
};

inline constexpr uint32_t DS_ABSALIGN = 0x01;
inline constexpr uint32_t DS_MODALFRAME = 0x80;

using DLGPROC = int16_t (*)(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam);

// Ids of the standard buttons.
inline constexpr uint16_t IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5,
                          IDYES = 6, IDNO = 7;

// A program's own template, found by DialogBox with instance 0. The record must outlive its use.
VELPLAT_API void RegisterDialogTemplate(const DialogTemplate *dialogTemplate);
VELPLAT_API const DialogTemplate *FindDialogTemplate(HINSTANCE instance, const char *name);

// Runs a modal dialog owned by `owner` (disabled meanwhile) and gives the code passed to
// EndDialog, or -1 when the dialog cannot run (no template, no window, no input any more).
VELPLAT_API int16_t DialogBox(HINSTANCE instance, const char *templateName, HWND owner,
                              DLGPROC procedure);
VELPLAT_API int16_t DialogBoxParam(HINSTANCE instance, const char *templateName, HWND owner,
                                   DLGPROC procedure, LPARAM param);
VELPLAT_API int16_t DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate *dialogTemplate,
                                           HWND owner, DLGPROC procedure, LPARAM param);
// A modeless dialog; shown when its style has WS_VISIBLE. Its messages reach it through the
// caller's loop, which passes each one to IsDialogMessage first.
VELPLAT_API HWND CreateDialog(HINSTANCE instance, const char *templateName, HWND owner,
                              DLGPROC procedure);
VELPLAT_API HWND CreateDialogParam(HINSTANCE instance, const char *templateName, HWND owner,
                                   DLGPROC procedure, LPARAM param);
VELPLAT_API HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate *dialogTemplate,
                                           HWND owner, DLGPROC procedure, LPARAM param);
// Ends a modal dialog with `result` once its procedure returns; a modeless one is destroyed with
// DestroyWindow instead.
VELPLAT_API bool EndDialog(HWND dialog, int16_t result);
// The dialog manager's keyboard: Tab, Shift+Tab, arrows in groups, Enter, Esc and mnemonics.
// Gives true when the message was for the dialog and has been handled.
VELPLAT_API bool IsDialogMessage(HWND dialog, MSG *message);
VELPLAT_API LRESULT DefDlgProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam);

VELPLAT_API HWND GetDlgItem(HWND dialog, uint16_t id);
VELPLAT_API LRESULT SendDlgItemMessage(HWND dialog, uint16_t id, uint16_t message, WPARAM wParam,
                                       LPARAM lParam);
VELPLAT_API bool SetDlgItemText(HWND dialog, uint16_t id, const char *text);
VELPLAT_API int GetDlgItemText(HWND dialog, uint16_t id, char *buffer, int size);
VELPLAT_API bool SetDlgItemInt(HWND dialog, uint16_t id, int value, bool isSigned);
// Gives 0 and *ok false when the text is not a number.
VELPLAT_API int GetDlgItemInt(HWND dialog, uint16_t id, bool *ok, bool isSigned);
VELPLAT_API bool CheckDlgButton(HWND dialog, uint16_t id, uint16_t check);
VELPLAT_API uint16_t IsDlgButtonChecked(HWND dialog, uint16_t id);
// Checks `checkId` and clears every other button from firstId to lastId.
VELPLAT_API bool CheckRadioButton(HWND dialog, uint16_t firstId, uint16_t lastId, uint16_t checkId);
// The next (or previous) control with WS_TABSTOP that is visible and enabled, wrapping around.
VELPLAT_API HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
// The next (or previous) visible, enabled control of the same WS_GROUP group, wrapping around.
VELPLAT_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);
// Dialog units to pixels for this dialog's font.
VELPLAT_API void MapDialogRect(HWND dialog, RECT *rect);
// Low word: base width unit in pixels, high word: base height unit.
VELPLAT_API int32_t GetDialogBaseUnits();

inline constexpr uint16_t DM_GETDEFID = WM_USER + 0;  // gives MAKELPARAM(id, DC_HASDEFID)
inline constexpr uint16_t DM_SETDEFID = WM_USER + 1;
inline constexpr uint16_t DC_HASDEFID = 0x534B;

// String resources: a module exports VEL_STRINGS, an array of StringResource ended by {0, nullptr}.
struct StringResource {
    uint16_t id;
    const char *text;
};
// Copies the string into buffer (NUL-ended, truncated); gives its length, 0 when absent.
VELPLAT_API int LoadString(HINSTANCE instance, uint16_t id, char *buffer, int size);

}  // namespace plat
