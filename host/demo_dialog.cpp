/*
 * Runs a modal dialog that exercises the platform's controls, menu, painting and message box.
 * RunDemoDialog registers the static templates, then DialogBox sends messages to DemoProc, which
 * fills the controls on WM_INITDIALOG and afterwards reacts to painting, scrolling and commands.
 * The working state lives in the controls and the menu, so handlers read it back by id. The dialog
 * ends with 1 for OK and 2 for Cancel or the menu's Exit.
 */
#include "demo_dialog.h"

#include <algorithm>
#include <string>

using namespace plat;

namespace velhost {
namespace {

// kSmall to kLarge must stay consecutive, because CheckRadioButton works on that whole id range.
// Controls and menu items meet in one WM_COMMAND switch, so their ids must not collide.
enum : uint16_t {
    kNameLabel = 100, kName = 101, kSizeGroup = 102, kSmall = 103, kMedium = 104, kLarge = 105,
    kBold = 106, kItalic = 107, kEcho = 108, kRight = 109, kFruitLabel = 110, kFruits = 111,
    kColours = 112, kBar = 113, kPosition = 114, kLogo = 115, kFrame = 116, kBlock = 117,
    kMessage = 118, kAnswer = 119,
    kMenuMessage = 201, kMenuExit = 202, kMenuGreyed = 203, kMenuCheck = 204,
};

// Shared by the bar's range, SB_BOTTOM and the clamp in Scroll, which must agree.
constexpr int kBarMaximum = 10;

// Order matters: Tab follows it, and a label's mnemonic goes to the control after it, so "&Name:"
// sits just before its edit. A group runs from one WS_GROUP to the next: kSmall opens the radio
// buttons' group and kBold ends it. kEcho has SS_NOPREFIX so that an ampersand typed in the name
// shows as typed.
const DialogItem kItems[] = {
    {kNameLabel, "STATIC", "&Name:", 8, 9, 30, 10, SS_LEFT},
    {kName, "EDIT", "", 40, 7, 100, 12, WS_TABSTOP | WS_BORDER | WS_GROUP},
    {kSizeGroup, "BUTTON", "Size", 8, 24, 80, 46, BS_GROUPBOX},
    {kSmall, "BUTTON", "&Small", 14, 34, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kMedium, "BUTTON", "&Medium", 14, 45, 60, 10, BS_AUTORADIOBUTTON},
    {kLarge, "BUTTON", "&Large", 14, 56, 60, 10, BS_AUTORADIOBUTTON},
    {kBold, "BUTTON", "&Bold", 96, 26, 60, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {kItalic, "BUTTON", "&Italic", 96, 38, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kEcho, "STATIC", "Type a name", 96, 52, 80, 10, SS_CENTER | SS_NOPREFIX},
    {kRight, "STATIC", "Right && left", 96, 62, 80, 10, SS_RIGHT},
    {kFruitLabel, "STATIC", "F&ruit:", 8, 74, 80, 10, SS_LEFT},
    {kFruits, "LISTBOX", "", 8, 84, 80, 48, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {kColours, "LISTBOX", "", 96, 84, 70, 48, LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER | WS_TABSTOP},
    {kBar, "SCROLLBAR", "", 172, 84, 10, 48, SBS_VERT | WS_TABSTOP},
    {kPosition, "STATIC", "0", 186, 104, 30, 10, SS_LEFT},
    {kLogo, "STATIC", "", 186, 13, 30, 20, SS_WHITERECT},  // wider than high, as "OBW" is
    {kFrame, "STATIC", "", 220, 8, 30, 30, SS_BLACKFRAME},
    {kBlock, "STATIC", "", 230, 18, 10, 10, SS_BLACKRECT},
    {kAnswer, "STATIC", "", 186, 44, 70, 10, SS_LEFT},
    {IDOK, "BUTTON", "OK", 40, 142, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "BUTTON", "Cancel", 100, 142, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kMessage, "BUTTON", "&Message...", 160, 142, 60, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogTemplate kDemo{"VELDEMO", "Platform Demo", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                           "VELDEMOMENU", 0, 0, 260, 164, kItems,
                           static_cast<uint16_t>(sizeof kItems / sizeof kItems[0])};

const MenuItem kFileMenu[] = {{"&Message box...", kMenuMessage, 0, nullptr, 0},
                              {nullptr, 0, MF_SEPARATOR, nullptr, 0},
                              {"E&xit", kMenuExit, 0, nullptr, 0}};
const MenuItem kOptionsMenu[] = {{"&Greyed item", kMenuGreyed, MF_GRAYED, nullptr, 0},
                                 {"&Check me", kMenuCheck, 0, nullptr, 0}};
// The 3 and 2 are the lengths of the two submenus, separator included, written by hand; adding an
// item means raising its count.
const MenuItem kBarItems[] = {{"&File", 0, MF_POPUP, kFileMenu, 3}, {"&Options", 0, MF_POPUP, kOptionsMenu, 2}};
const MenuTemplate kDemoMenu{"VELDEMOMENU", kBarItems, 2};

void Centre(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // A dialog larger than the screen is held at 0 so that its caption stays reachable: 700 wide
    // on 640 would give -30.
    MoveWindow(dialog, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2),
               std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2), w, h, true);
}

// The logo: the box inverted, "OBW" centred in white and again, a little up and left, in red.
void DrawLogo(HWND dialog, HDC dc) {
    RECT box;
    GetWindowRect(GetDlgItem(dialog, kLogo), &box);
    POINT corner{box.left, box.top};
    ScreenToClient(dialog, &corner);
    // GetWindowRect answers in screen coordinates but dc draws in client ones; shifting by the
    // difference keeps the box's size.
    OffsetRect(&box, corner.x - box.left, corner.y - box.top);
    InvertRect(dc, &box);
    HFONT font = CreateFont((box.bottom - box.top) / 2, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, "Helv");
    HGDIOBJ old = SelectObject(dc, font);
    // Without this the red text's background would wipe out the white text beneath it.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, "OBW", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // Taking 2 off the right and bottom moves the centre by 1: a box from 0 to 60 centres at 30,
    // one from 0 to 58 at 29.
    box.right = static_cast<int16_t>(box.right - 2);
    box.bottom = static_cast<int16_t>(box.bottom - 2);
    SetTextColor(dc, RGB(255, 0, 0));
    DrawText(dc, "OBW", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

void ShowMessage(HWND dialog) {
    int16_t answer = MessageBox(dialog, "This is the platform's message box.\nIt has two lines.", "Demo Message",
                                kMbOkCancel | kMbIconInformation);
    SetDlgItemText(dialog, kAnswer, answer == kIdOk ? "Answer: OK" : "Answer: Cancel");
}

void Scroll(HWND dialog, uint16_t code, int thumb) {
    HWND bar = GetDlgItem(dialog, kBar);
    int pos = GetScrollPos(bar, SB_CTL), to = pos;
    switch (code) {
    case SB_LINEUP: to = pos - 1; break;
    case SB_LINEDOWN: to = pos + 1; break;
    case SB_PAGEUP: to = pos - 5; break;
    case SB_PAGEDOWN: to = pos + 5; break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = kBarMaximum; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = thumb; break;
    // Other codes, such as the end of a scroll, leave position and number alone.
    default: return;
    }
    // Landing exactly on an end is silent; only passing it beeps. Page down from 8 gives 13, which
    // beeps and becomes 10.
    if (to < 0 || to > kBarMaximum) {
        MessageBeep(0);  // at an end
        to = std::clamp(to, 0, kBarMaximum);
    }
    // The bar does not move by itself, so the new position is set here and the number beside it
    // kept in step.
    SetScrollPos(bar, SB_CTL, to, true);
    SetDlgItemInt(dialog, kPosition, to, true);
}

// Returns 1 for a message it handled and 0 to leave it to the dialog's default handling.
int16_t DemoProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        Centre(dialog);
        SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 20, 0);
        // The list has LBS_SORT, so this mixed order and case is rearranged on insertion; the
        // colours below keep the order given.
        for (const char *fruit : {"Pear", "apple", "Cherry", "banana", "Plum", "Damson", "Fig"})
            SendDlgItemMessage(dialog, kFruits, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
        for (const char *colour : {"Red", "Green", "Blue", "Yellow"})
            SendDlgItemMessage(dialog, kColours, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
        CheckRadioButton(dialog, kSmall, kLarge, kSmall);
        SetScrollRange(GetDlgItem(dialog, kBar), SB_CTL, 0, kBarMaximum, false);
        SetScrollPos(GetDlgItem(dialog, kBar), SB_CTL, 0, false);
        // On WM_INITDIALOG, 1 lets the dialog manager choose the first focus.
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(dialog, &ps);
        DrawLogo(dialog, dc);
        EndPaint(dialog, &ps);
        return 1;
    }
    case WM_VSCROLL: Scroll(dialog, wParam, LOWORD(lParam)); return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: EndDialog(dialog, 1); return 1;
        case IDCANCEL:
        case kMenuExit: EndDialog(dialog, 2); return 1;
        case kMessage:
        case kMenuMessage: ShowMessage(dialog); return 1;
        case kMenuCheck: {
            HMENU menu = GetMenu(dialog);
            // The check mark itself is the state: it is read from the menu and then reversed.
            bool checked = GetMenuState(menu, kMenuCheck, MF_BYCOMMAND) & MF_CHECKED;
            CheckMenuItem(menu, kMenuCheck, MF_BYCOMMAND | (checked ? 0 : MF_CHECKED));
            return 1;
        }
        case kName:
            // The notification code is in the high word of lParam; other notifications from the
            // edit are accepted and ignored.
            if (HIWORD(lParam) == EN_CHANGE) {
                std::string name = WindowText(GetDlgItem(dialog, kName));
                SetDlgItemText(dialog, kEcho, name.empty() ? "Type a name" : ("Hello, " + name).c_str());
            }
            return 1;
        case kFruits:
            if (HIWORD(lParam) == LBN_DBLCLK) {
                // The longest fruit added has six letters, well within 32 bytes.
                char fruit[32] = {};
                int at = static_cast<int>(SendDlgItemMessage(dialog, kFruits, LB_GETCURSEL, 0, 0));
                SendDlgItemMessage(dialog, kFruits, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(fruit));
                MessageBox(dialog, fruit, "Fruit", kMbOk);
            }
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}

}  // namespace

int16_t RunDemoDialog(HWND owner) {
    // Templates are registered on the first run only; they are static, so the pointers stay valid
    // for later runs.
    static bool registered = false;
    if (!registered) {
        RegisterDialogTemplate(&kDemo);
        RegisterMenuTemplate(&kDemoMenu);
        registered = true;
    }
    return DialogBox(0, "VELDEMO", owner, DemoProc);
}

}  // namespace velhost
