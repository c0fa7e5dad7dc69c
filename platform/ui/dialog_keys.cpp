// The dialog manager's keyboard: Tab and Shift+Tab over tab stops, arrows within groups, Enter
// for the default button, Esc for Cancel and mnemonics. A control that answers WM_GETDLGCODE
// with DLGC_WANTALLKEYS gets every key itself.
#include <cctype>

#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {

// Steers keyboard messages of a dialog before they reach its controls. IsDialogMessage asks the
// target control which keys it wants, then turns the remaining ones into focus moves, clicks or
// commands, and translates and dispatches whatever it doesn't use. The order of the dialog's child
// list decides everything here: tab order, the extent of groups and which control a mnemonic finds
// first. Hidden and disabled controls are passed over when the focus moves.
bool Eligible(HWND control) {
    Window *w = Find(control);
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// Gives a copy, because messages sent during a walk may create or destroy children. Entries can
// thus be stale, which is why callers check each handle with Find.
std::vector<HWND> ChildrenOf(HWND dialog) {
    Window *d = Find(dialog);
    return d ? d->children : std::vector<HWND>{};
}

// The direct child of the dialog that holds `control`.
HWND DirectChild(HWND dialog, HWND control) {
    // The focus may be in a window nested inside a control, while tab order and groups know only
    // direct children. The climb gives 0 when it ends without meeting the dialog, as it does for
    // the dialog itself.
    Window *w = Find(control);
    while (w && (w->style & WS_CHILD) && w->parent != dialog) w = Find(w->parent);
    return (w && w->parent == dialog) ? w->handle : 0;
}

bool IsRadioButton(HWND control) {
    if (ClassOf(control) != "BUTTON") return false;
    uint32_t type = ButtonType(control);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Tabbing into a group of option buttons lands on the one that is checked.
HWND CheckedInGroup(HWND dialog, HWND control) {
    if (!IsRadioButton(control)) return control;
    HWND at = control;
    // The walk normally ends when it comes round to its start; the limit covers a walk that never
    // does. If no button is checked, the one that Tab reached is kept.
    for (int guard = 0; guard < 256; ++guard) {
        if (IsRadioButton(at) && SendMessage(at, BM_GETCHECK, 0, 0)) return at;
        at = GetNextDlgGroupItem(dialog, at, false);
        if (!at || at == control) break;
    }
    return control;
}

bool Mnemonic(HWND dialog, char key, HWND focus) {
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    std::vector<HWND> kids = ChildrenOf(dialog);
    if (kids.empty()) return false;
    // The search starts behind the focused child and wraps, so pressing a letter again moves on
    // among controls that share it. With five children and the focus on index 2 the order is 3, 4,
    // 0, 1, 2.
    size_t start = 0;
    HWND from = DirectChild(dialog, focus);
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == from) start = i + 1;
    for (size_t k = 0; k < kids.size(); ++k) {
        HWND c = kids[(start + k) % kids.size()];
        Window *w = Find(c);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        std::string cls = ClassOf(c);
        bool isStatic = cls == "STATIC" && !((w->style & SS_NOPREFIX));
        bool isButton = cls == "BUTTON";
        if (!isStatic && !isButton) continue;
        if (MnemonicOf(w->text) != key) continue;
        if (isStatic || ButtonType(c) == BS_GROUPBOX) {
            // A label gives the focus to the control after it.
            HWND next = GetNextDlgTabItem(dialog, c, false);
            if (next) FocusControl(dialog, next);
            return true;
        }
        // A disabled button still uses up the key, so it doesn't go on to another control with the
        // same letter.
        if (w->style & WS_DISABLED) return true;
        // A push button is clicked without taking the focus, so the user stays in the field being
        // edited; check boxes and option buttons take it first.
        if (!IsPushButton(c)) FocusControl(dialog, c);
        SendMessage(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// The command goes straight to the dialog and needs no button: Esc sends IDCANCEL even if the
// dialog has no Cancel. A button that exists but is disabled blocks it.
void PressButton(HWND dialog, uint16_t id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

}  // namespace
}  // namespace plat::ui

namespace plat {
using namespace ui;

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> kids = ChildrenOf(dialog);
    int n = static_cast<int>(kids.size());
    if (!n) return 0;
    HWND from = control ? DirectChild(dialog, control) : 0;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (kids[static_cast<size_t>(i)] == from) at = i;
    // Without a starting control the position is set so that the first step lands on an end of the
    // list: from n - 1 forward to 0, or from 0 back to n - 1.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The second modulo keeps the index from going negative: one step back from 0 among five
        // gives -1, then 4. The last step returns to the start, so a lone tab stop finds itself.
        int i = ((previous ? at - k : at + k) % n + n) % n;
        HWND c = kids[static_cast<size_t>(i)];
        Window *w = Find(c);
        if (w && (w->style & WS_TABSTOP) && Eligible(c)) return c;
    }
    return 0;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> kids = ChildrenOf(dialog);
    HWND from = DirectChild(dialog, control);
    auto at = std::find(kids.begin(), kids.end(), from);
    if (at == kids.end()) return 0;
    auto start = at;
    // A group runs from the nearest WS_GROUP control at or before this one, or from the first
    // child if there is none, up to the next WS_GROUP control.
    while (start != kids.begin()) {
        Window *w = Find(*start);
        if (w && (w->style & WS_GROUP)) break;
        --start;
    }
    std::vector<HWND> group;
    for (auto it = start; it != kids.end(); ++it) {
        Window *w = Find(*it);
        if (it != start && w && (w->style & WS_GROUP)) break;
        group.push_back(*it);
    }
    int n = static_cast<int>(group.size());
    int pos = static_cast<int>(std::find(group.begin(), group.end(), from) - group.begin());
    for (int k = 1; k <= n; ++k) {
        int i = ((previous ? pos - k : pos + k) % n + n) % n;
        if (Eligible(group[static_cast<size_t>(i)])) return group[static_cast<size_t>(i)];
    }
    // Reached when nothing in the group can take input; callers see the same control and don't
    // move.
    return from;
}

bool IsDialogMessage(HWND dialog, MSG *message) {
    Window *d = Find(dialog);
    if (!d || !d->dialog || !message || !message->hwnd) return false;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return false;
    HWND target = message->hwnd;
    // The message goes along, so a control can answer according to the key. The dialog itself
    // isn't asked and claims no keys.
    uint16_t code = target == dialog ? 0
                    : static_cast<uint16_t>(SendMessage(target, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(message)));
    bool shift = message->keyState & kShift;
    switch (message->message) {
    case WM_KEYDOWN:
        keyState = message->keyState;
        if (code & DLGC_WANTALLKEYS) break;
        switch (message->wParam) {
        case VK_TAB: {
            // Leaving the switch here sends the key on to the control through the dispatch at the
            // end.
            if (code & DLGC_WANTTAB) break;
            HWND next = GetNextDlgTabItem(dialog, target == dialog ? 0 : target, shift);
            if (next) FocusControl(dialog, CheckedInGroup(dialog, next));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            if (target == dialog) return true;
            bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, target, back);
            // A group with a single usable control gives back the same one, and then nothing is
            // focused or clicked.
            if (next && next != DirectChild(dialog, target)) {
                FocusControl(dialog, next);
                // Option buttons are clicked as well, so the check mark follows the arrows; other
                // controls only get the focus.
                if (IsRadioButton(next)) SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            // A focused push button takes precedence over the default one. If the dialog names no
            // default, the id is 0 and IDOK is used.
            uint16_t id = IsPushButton(target) && GetParent(target) == dialog
                              ? GetDlgCtrlID(target)
                              : LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
            PressButton(dialog, id ? id : IDOK);
            return true;
        }
        case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
        default: break;
        }
        break;
    case WM_CHAR:
        // A bare letter works as a mnemonic only where the control doesn't take characters, or
        // typing in an edit field would press buttons.
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (std::isalnum(static_cast<int>(message->wParam)) && Mnemonic(dialog, static_cast<char>(message->wParam), target))
            return true;
        break;
    // The control's wishes aren't consulted for Alt combinations, so mnemonics also work from
    // within an edit field. The message is used up even if nothing matches.
    case WM_SYSCHAR:
        // Alt and a letter: a control's mnemonic first, then the menu bar's.
        if (std::isalnum(static_cast<int>(message->wParam)) &&
            !Mnemonic(dialog, static_cast<char>(message->wParam), target))
            MenuBarMnemonic(dialog, static_cast<char>(message->wParam));
        return true;
    default: break;
    }
    // Everything else for the dialog is delivered here, so a caller that gets true must not
    // dispatch the message again.
    TranslateMessage(message);
    DispatchMessage(message);
    return true;
}

}  // namespace plat
