// Dialogs: templates, creation, modal and modeless dialogs, the dialog class and its helpers.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/modules.h"
#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Builds dialogs from template records and runs them. A template, found by name in a module's
// export or in the registered list, becomes a hidden window with its controls; WM_INITDIALOG
// follows once every control exists, and only then is the dialog shown. DialogProc offers each
// message to the dialog's own procedure and passes what it leaves unhandled to DefDlgProc. A modal
// run adds a loop around this: RunModal disables the owner, enters its result record in a shared
// map keyed by dialog, and waits until EndDialog marks that record as ended.
bool SameName(const char *a, const char *b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// The list is built on first use, so a template can be registered while another source file's
// globals are still being initialised. It holds bare pointers and takes no ownership.
std::vector<const DialogTemplate *> &Registered() {
    static std::vector<const DialogTemplate *> list;
    return list;
}

// What a modal run waits for; EndDialog fills it.
struct ModalRun {
    bool ended = false;
    int16_t result = 0;
};

// The records live on the stack of RunModal, so each entry has to be erased before that call
// returns. Nested modal dialogs each have an entry of their own.
std::map<HWND, ModalRun *> &Runs() {
    static std::map<HWND, ModalRun *> runs;
    return runs;
}

// Gives the frame thickness of one side in pixels. A child ignores DS_MODALFRAME: with WS_BORDER
// it gets 1, otherwise 0. For other windows DS_MODALFRAME gives 4 even when a caption is present,
// while a plain WS_CAPTION, which includes WS_BORDER, gives 1.
int FrameFor(uint32_t style) {
    if (style & WS_CHILD) return (style & WS_BORDER) ? 1 : 0;
    if ((style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return 4;
    return (style & WS_BORDER) ? 1 : 0;
}

// Selecting from 0 to 0xFFFF takes in the whole text, so typing replaces it. Unlike FocusControl,
// this leaves the look of the default button alone.
void FocusFirst(HWND dialog) {
    HWND first = GetNextDlgTabItem(dialog, 0, false);
    if (first) {
        SetFocus(first);
        if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(first, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

}  // namespace

// Gives the push buttons their look: the focused push button, or else the dialog's default, is
// drawn as the default button.
void ShowDefaultButton(HWND dialog, HWND focus) {
    Window *d = Find(dialog);
    if (!d || !d->dialog) return;
    // Only a push button that is a direct child counts, because the loop below restyles direct
    // children alone.
    bool focusIsPush = focus && IsPushButton(focus) && GetParent(focus) == dialog;
    for (HWND c : d->children) {
        if (!IsPushButton(c)) continue;
        // With the focus in an edit field the button with defaultId is marked; with the focus on
        // Cancel, Cancel is marked and OK turns plain. defaultId itself stays as it was, so the
        // mark returns to OK when the focus leaves the push buttons.
        bool isDefault = focusIsPush ? c == focus : GetDlgCtrlID(c) == d->dialog->defaultId;
        uint32_t want = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (ButtonType(c) != want) SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(want), 1);
    }
}

// The focus moves first and the buttons are restyled last, since the choice of the marked button
// depends on where the focus is.
void FocusControl(HWND dialog, HWND control) {
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    ShowDefaultButton(dialog, control);
}

// Gives 0 for a null template, when the window or one of its controls cannot be made, and when the
// dialog is destroyed during WM_INITDIALOG or while being shown. Callers therefore never get the
// handle of a half-built dialog.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate *t, HWND owner, DLGPROC procedure,
                        LPARAM param, bool modal) {
    if (!t) return 0;
    RegisterBuiltInClasses();
    int bx, by;
    DialogBaseUnits(&bx, &by);
    uint32_t style = t->style;
    if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_POPUP;
    // WS_CAPTION consists of more than one bit, so the whole mask is compared; a border alone must
    // not add a caption's height.
    bool caption = (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD);
    HMENU menu = t->menuName ? LoadMenu(instance, t->menuName) : 0;
    int f = FrameFor(style);
    // Multiplying before dividing keeps the fraction: 10 units at a base width of 7 give 70 / 4 =
    // 17 pixels, not 10. The template's size is that of the client area, so frame, caption and
    // menu bar are added on top: 200 units at base 8 with a frame of 4 make 400 + 8 = 408.
    int width = t->cx * bx / 4 + 2 * f;
    int height = t->cy * by / 8 + 2 * f + (caption ? kCaptionHeight : 0) + (menu ? kMenuBarHeight : 0);
    int x = t->x * bx / 4, y = t->y * by / 8;
    // A stale owner handle counts as no owner. The place is taken from the owner's root window,
    // even if the caller passed one of its controls.
    HWND ownerRoot = owner ? (IsWindow(owner) ? RootOf(owner) : 0) : 0;
    if (!(style & DS_ABSALIGN) && !(style & WS_CHILD) && ownerRoot) {
        POINT origin{0, 0};
        ClientToScreen(ownerRoot, &origin);
        x += origin.x;
        y += origin.y;
    }
    // WS_VISIBLE is held back so that the user doesn't see the dialog filling up. A child dialog
    // gets the given owner as its parent, any other the owner's root window.
    HWND dialog = CreateWindow(kDialogClass, t->caption ? t->caption : "", style & ~WS_VISIBLE, x, y,
                               width, height, (style & WS_CHILD) ? owner : ownerRoot,
                               (style & WS_CHILD) ? 0 : menu, instance, 0);
    // No window took the menu over, so it has to be released here.
    if (!dialog) {
        if (menu) DestroyMenu(menu);
        return 0;
    }
    Window *d = Find(dialog);
    d->ownsMenu = menu != 0;
    d->font = DialogFont();
    // Until this state exists DialogProc hands messages to DefWindowProc, so what is sent during
    // CreateWindow doesn't reach the dialog's procedure.
    d->dialog = std::make_unique<DialogState>();
    d->dialog->procedure = procedure;
    d->dialog->modal = modal;
    d->dialog->baseX = bx;
    d->dialog->baseY = by;
    d->dialog->templateName = t->name ? t->name : "";
    for (uint16_t i = 0; i < t->itemCount; ++i) {
        const DialogItem &item = t->items[i];
        // The corners are mapped, as MapDialogRect maps them.
        int left = item.x * bx / 4, top = item.y * by / 8;
        // Size comes from the mapped edges, so controls that touch in dialog units also touch in
        // pixels. At base width 7, an item at x 1 with cx 1 runs from 1 to 3 and is 2 pixels wide;
        // mapping cx alone would give 1 and leave a gap.
        int right = (item.x + item.cx) * bx / 4, bottom = (item.y + item.cy) * by / 8;
        HWND control = CreateWindow(item.className, item.text ? item.text : "",
                                    item.style | WS_CHILD | WS_VISIBLE, left, top, right - left,
                                    bottom - top, dialog, item.id, instance, 0);
        // One control that fails makes the whole dialog fail, because the procedure would
        // otherwise start with a control missing.
        if (!control) {
            std::fprintf(stderr, "dialog %s: control %u of class %s cannot be made\n",
                         t->name ? t->name : "?", item.id, item.className ? item.className : "?");
            DestroyWindow(dialog);
            return 0;
        }
        if (Window *c = Find(control)) c->font = DialogFont();
        // If several items are default push buttons, the last one in the template wins.
        if (ClassOf(control) == "BUTTON" && ButtonType(control) == BS_DEFPUSHBUTTON)
            d->dialog->defaultId = item.id;
    }
    HWND first = GetNextDlgTabItem(dialog, 0, false);
    // The procedure's answer decides about the focus: nonzero asks for it to be set here, unless
    // the procedure has already put it on one of the dialog's controls.
    LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, param);
    if (!IsWindow(dialog)) return 0;
    d = Find(dialog);
    HWND focus = GetFocus();
    bool procSetFocus = focus && IsChild(dialog, focus);
    // A modal dialog is shown whatever its template says, as its owner is disabled and the user
    // would have nothing to work with.
    if (modal || (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    // Showing the window sends messages too, and a handler may have destroyed the dialog.
    if (!IsWindow(dialog)) return 0;
    // The start may have disabled or hidden controls: the focus goes to the first tab stop that
    // still takes input.
    if (wantsFocus && first && !procSetFocus) {
        if (HWND target = GetNextDlgTabItem(dialog, 0, false)) FocusControl(dialog, target);
    }
    else if (procSetFocus) ShowDefaultButton(dialog, focus);
    else if (modal || (t->style & WS_VISIBLE)) ShowDefaultButton(dialog, GetFocus());
    return dialog;
}

// Gives -1 when no dialog comes into being, noInputResult when input runs out before EndDialog,
// and otherwise the code passed to EndDialog.
int16_t RunModal(HINSTANCE instance, const DialogTemplate *t, HWND owner, DLGPROC procedure,
                 LPARAM param, int16_t noInputResult) {
    HWND ownerRoot = owner && IsWindow(owner) ? RootOf(owner) : 0;
    // An owner that was already disabled, for instance by an outer modal dialog, must stay so
    // afterwards; only a window disabled here is enabled again.
    bool reenable = ownerRoot && IsWindowEnabled(ownerRoot);
    HWND before = GetActiveWindow();
    ModalRun run;
    // The owner is disabled before the dialog exists, so that nothing reaches it meanwhile.
    if (reenable) EnableWindow(ownerRoot, false);
    HWND dialog = CreateFromTemplate(instance, t, owner, procedure, param, true);
    if (!dialog) {
        if (reenable) EnableWindow(ownerRoot, true);
        return -1;
    }
    Runs()[dialog] = &run;
    // During WM_INITDIALOG the map had no entry for this dialog yet, so an EndDialog call from
    // there is only recorded in the dialog's state. It is carried over here; without that the loop
    // would wait for an end that has already happened.
    if (Window *d = Find(dialog); d && d->dialog && d->dialog->ended) {
        run.ended = true;  // ended in WM_INITDIALOG
        run.result = d->dialog->result;
    }
    if (!run.ended) {
        // The loop gets the flag itself, which EndDialog sets through the map from inside a
        // message handler.
        bool ok = RunModalLoop(dialog, run.ended);
        if (!ok && !run.ended) {
            Transcript("window \"" + WindowText(dialog) + "\" ended: no input");
            run.result = noInputResult;
        }
    }
    Runs().erase(dialog);
    // The owner is enabled before the dialog goes away, because a disabled window cannot take the
    // activation over.
    if (reenable) EnableWindow(ownerRoot, true);
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        DestroyWindow(dialog);
    }
    // The activation goes back to the owner; an owner that was disabled already (a window under
    // another dialog) cannot take input, so the window that was in front before keeps it.
    if (!reenable && before && before != ownerRoot && IsWindow(before) && IsWindowVisible(before) &&
        IsWindowEnabled(before))
        SetActiveWindow(before);
    else if (ownerRoot && IsWindow(ownerRoot) && IsWindowVisible(ownerRoot))
        SetActiveWindow(ownerRoot);
    return run.result;
}

LRESULT DialogProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w || !w->dialog) return DefWindowProc(window, message, wParam, lParam);
    if (DLGPROC procedure = w->dialog->procedure) {
        // Cleared before each call so that an answer left by an earlier message isn't taken for
        // this one. A message sent to the same dialog from inside the procedure clears it as well,
        // so the procedure has to store its answer last.
        w->dialog->words[0] = 0;
        int16_t handled = procedure(window, message, wParam, lParam);
        // The procedure may have destroyed the window, so the old pointer must not be used after
        // the call.
        if (!(w = Find(window))) return handled;
        if (handled) {
            // The return value only says that the message was handled; the key code flags
            // themselves are read from the first word.
            if (message == WM_GETDLGCODE) return w->dialog->words[0];
            return handled;
        }
    }
    return DefDlgProc(window, message, wParam, lParam);
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

void RegisterDialogTemplate(const DialogTemplate *dialogTemplate) {
    if (dialogTemplate) Registered().push_back(dialogTemplate);
}

// A module's own templates come before registered ones of the same name, and the registered list
// is also the fallback when the module has no match. Among equal names the first one found wins.
const DialogTemplate *FindDialogTemplate(HINSTANCE instance, const char *name) {
    if (!name) return nullptr;
    if (instance) {
        auto *list = static_cast<const DialogTemplate *const *>(GetModuleProc(instance, "VEL_DIALOGS"));
        for (; list && *list; ++list)
            if (SameName((*list)->name, name)) return *list;
    }
    for (const DialogTemplate *t : Registered())
        if (SameName(t->name, name)) return t;
    return nullptr;
}

int16_t DialogBox(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

// A name that isn't found leaves a line in the transcript before -1 is returned, which tells it
// apart from other failures.
int16_t DialogBoxParam(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC procedure,
                       LPARAM param) {
    const DialogTemplate *t = FindDialogTemplate(instance, templateName);
    if (!t) {
        Transcript(std::string("dialog ") + (templateName ? templateName : "?") + " not found");
        return -1;
    }
    return RunModal(instance, t, owner, procedure, param);
}

int16_t DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate *dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM param) {
    if (!dialogTemplate) return -1;
    return RunModal(instance, dialogTemplate, owner, procedure, param);
}

HWND CreateDialog(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC procedure) {
    return CreateDialogParam(instance, templateName, owner, procedure, 0);
}

HWND CreateDialogParam(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC procedure,
                       LPARAM param) {
    // A failed lookup passes null on, which CreateFromTemplate answers with 0.
    return CreateFromTemplate(instance, FindDialogTemplate(instance, templateName), owner, procedure, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate *dialogTemplate, HWND owner,
                               DLGPROC procedure, LPARAM param) {
    return CreateFromTemplate(instance, dialogTemplate, owner, procedure, param, false);
}

// Only marks the end: the window stays until RunModal hides and destroys it, so the procedure can
// go on using its controls after this call. A second call before then replaces the result.
bool EndDialog(HWND dialog, int16_t result) {
    Window *d = Find(dialog);
    if (!d || !d->dialog) return false;
    d->dialog->ended = true;
    d->dialog->result = result;
    auto run = Runs().find(dialog);
    if (run != Runs().end()) {
        run->second->ended = true;
        run->second->result = result;
    }
    return true;
}

LRESULT DefDlgProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *d = Find(dialog);
    if (!d) return 0;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(dialog, &r);
        FillSolid(static_cast<HDC>(wParam), r, kFaceColour);
        return 1;
    }
    case WM_CLOSE: {
        // Closing acts as a click on Cancel. A disabled Cancel button blocks it, while a dialog
        // without one still gets the command, with 0 as the control. Nothing is destroyed here;
        // the procedure has to react to IDCANCEL.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
    case WM_SETFOCUS: {
        // A zero wParam means the dialog is losing the activation, when the focus must not be
        // pulled back.
        if (message == WM_ACTIVATE && !wParam) return 0;
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) return 0;
        // Coming back to the dialog restores the control that last had the focus, if it still
        // exists inside it; otherwise the first tab stop gets it.
        if (d->lastFocus && IsWindow(d->lastFocus) && IsChild(dialog, d->lastFocus)) SetFocus(d->lastFocus);
        else FocusFirst(dialog);
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    case DM_GETDEFID: return d->dialog ? MAKELPARAM(d->dialog->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (d->dialog) {
            d->dialog->defaultId = wParam;
            ShowDefaultButton(dialog, GetFocus());
        }
        return 1;
    case WM_NEXTDLGCTL: {
        // wParam has two meanings: with a nonzero lParam it is the control to go to, otherwise a
        // direction in which nonzero means backwards.
        HWND target = lParam ? static_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) FocusControl(dialog, target);
        return 0;
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Looks at direct children only; if an id occurs twice, the first child in order is found.
HWND GetDlgItem(HWND dialog, uint16_t id) {
    Window *d = Find(dialog);
    if (!d) return 0;
    for (HWND c : d->children)
        if (Window *w = Find(c); w && w->id == id) return c;
    return 0;
}

LRESULT SendDlgItemMessage(HWND dialog, uint16_t id, uint16_t message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

bool SetDlgItemText(HWND dialog, uint16_t id, const char *text) {
    HWND control = GetDlgItem(dialog, id);
    return control && SetWindowText(control, text);
}

int GetDlgItemText(HWND dialog, uint16_t id, char *buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Callers such as GetDlgItemInt read the buffer without checking for the control, so it
        // has to hold a string in this case too.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

bool SetDlgItemInt(HWND dialog, uint16_t id, int value, bool isSigned) {
    char text[16];
    // The value is cut to 16 bits first: 40000 is written as -25536 when signed, and -1 as 65535
    // when unsigned.
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
    else std::snprintf(text, sizeof text, "%u", static_cast<uint16_t>(value));
    return SetDlgItemText(dialog, id, text);
}

int GetDlgItemInt(HWND dialog, uint16_t id, bool *ok, bool isSigned) {
    char text[32];
    GetDlgItemText(dialog, id, text, sizeof text);
    char *p = text;
    while (*p == ' ') ++p;
    char *end = nullptr;
    long value = std::strtol(p, &end, 10);
    while (end && *end == ' ') ++end;
    // The number needs at least one digit and may have only spaces after it, so "12 " passes while
    // "12x" and an empty text fail. 40000 is accepted only as unsigned, -5 only as signed. A
    // result of 0 is ambiguous without *ok.
    bool good = end != p && end && *end == 0 &&
                (isSigned ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535));
    if (ok) *ok = good;
    return good ? static_cast<int>(value) : 0;
}

bool CheckDlgButton(HWND dialog, uint16_t id, uint16_t check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return false;
    SendMessage(control, BM_SETCHECK, check, 0);
    return true;
}

// A missing control gives 0, the same as an unchecked one.
uint16_t IsDlgButtonChecked(HWND dialog, uint16_t id) {
    return static_cast<uint16_t>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

bool CheckRadioButton(HWND dialog, uint16_t firstId, uint16_t lastId, uint16_t checkId) {
    for (uint16_t id = firstId; id <= lastId && id >= firstId; ++id) {
        if (HWND control = GetDlgItem(dialog, id)) SendMessage(control, BM_SETCHECK, id == checkId, 0);
        // Without this stop a range ending at 65535 would step the 16-bit id round to 0.
        if (id == 0xFFFF) break;
    }
    return true;
}

// All four edges are computed before SetRect writes them, so the rectangle can be converted in
// place. At base units 8 and 16, a corner at (4, 8) becomes (8, 16).
void MapDialogRect(HWND dialog, RECT *rect) {
    Window *d = Find(dialog);
    int bx = 8, by = 16;
    if (d && d->dialog) {
        bx = d->dialog->baseX;
        by = d->dialog->baseY;
    } else {
        DialogBaseUnits(&bx, &by);
    }
    SetRect(rect, rect->left * bx / 4, rect->top * by / 8, rect->right * bx / 4, rect->bottom * by / 8);
}

int32_t GetDialogBaseUnits() {
    int bx, by;
    DialogBaseUnits(&bx, &by);
    return static_cast<int32_t>(MAKELPARAM(static_cast<uint16_t>(bx), static_cast<uint16_t>(by)));
}

int LoadString(HINSTANCE instance, uint16_t id, char *buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    auto *list = static_cast<const StringResource *>(instance ? GetModuleProc(instance, "VEL_STRINGS") : nullptr);
    for (; list && list->text; ++list) {
        if (list->id != id) continue;
        // One byte is kept for the end mark: "Hello" in a buffer of 4 becomes "Hel" and gives 3.
        // An empty string resource gives 0, just like a missing id.
        int n = std::min<int>(static_cast<int>(std::strlen(list->text)), size - 1);
        std::memcpy(buffer, list->text, n);
        buffer[n] = 0;
        return n;
    }
    return 0;
}

}  // namespace plat
