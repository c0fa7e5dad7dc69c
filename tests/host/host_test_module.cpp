// HOSTTEST.SYS: a small library for the host's tests, called as the system's libraries are.
#include <cstring>

#include "platform/platform.h"

using namespace plat;

namespace {

const DialogItem kItems[] = {
    {100, "STATIC", "Module dialog", 10, 10, 100, 10, SS_LEFT},
    {101, "EDIT", "", 10, 25, 100, 12, WS_TABSTOP | WS_BORDER},
    {IDOK, "BUTTON", "&OK", 10, 45, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "&Cancel", 60, 45, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog{"HOSTTESTBOX", "Module Box", WS_POPUP | WS_CAPTION | DS_MODALFRAME, "HOSTTESTMENU",
                             20, 20, 130, 70, kItems, 4};
const MenuItem kFile[] = {{"&Ask...", 300, 0, nullptr, 0}, {"&Locked", 301, MF_GRAYED, nullptr, 0}};
const MenuItem kBar[] = {{"&File", 0, MF_POPUP, kFile, 2}};
const MenuTemplate kMenu{"HOSTTESTMENU", kBar, 1};

HINSTANCE gInstance = 0;
char gTyped[64];

int16_t BoxProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        char title[64];
        LoadString(gInstance, 7, title, sizeof title);
        SetWindowText(dialog, title);
        return 1;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            GetDlgItemText(dialog, 101, gTyped, sizeof gTyped);
            EndDialog(dialog, static_cast<int16_t>(wParam));
        } else if (wParam == 300) {
            MessageBox(dialog, "Asked from the menu", "Module Box", kMbOk | kMbIconExclamation);
        }
        return 1;
    default: return 0;
    }
}

}  // namespace

extern "C" {
VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&kDialog, nullptr};
VEL_EXPORT const MenuTemplate *const VEL_MENUS[] = {&kMenu, nullptr};
VEL_EXPORT const StringResource VEL_STRINGS[] = {{7, "Module Box From Strings"}, {0, nullptr}};
}

VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    gInstance = instance;
    return 0;
}

VEL_EXPORT int32_t ADDWORDS(uint16_t a, int32_t b) { return a + b; }

VEL_EXPORT uint16_t COPYTEXT(const char *text, char *buffer, uint16_t size) {
    uint16_t n = static_cast<uint16_t>(std::strlen(text));
    if (n >= size) n = static_cast<uint16_t>(size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return n;
}

VEL_EXPORT uint16_t MAKEATOM(const char *text) { return GlobalAddAtom(text); }

VEL_EXPORT int32_t POINTERVALUE(void *pointer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer)); }

VEL_EXPORT int16_t ASKUSER(HWND owner) {
    return MessageBox(owner, "Proceed?\nThe answer is returned.", "Host test", kMbYesNo | kMbIconQuestion);
}

// Runs the module's own dialog; gives its end code, and what was typed through TYPED.
VEL_EXPORT int16_t RUNDIALOG(HWND owner) { return DialogBox(gInstance, "HostTestBox", owner, BoxProc); }
VEL_EXPORT void TYPED(char *buffer) { std::strcpy(buffer, gTyped); }

// A modeless box and a loop that only peeks, as a print run's abort procedure does: the script
// answers the box between the "pages". Gives the pages done before Cancel.
VEL_EXPORT int16_t PEEKLOOP(HWND owner) {
    static const DialogItem items[] = {{IDCANCEL, "BUTTON", "&Cancel", 10, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP}};
    static const DialogTemplate box{"PEEKBOX", "Printing", WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr, 10, 10, 60, 30,
                                    items, 1};
    static bool cancelled;
    cancelled = false;
    HWND dialog = CreateDialogIndirectParam(gInstance, &box, owner,
                                            [](HWND, uint16_t m, WPARAM, LPARAM) -> int16_t {
                                                if (m == WM_COMMAND) cancelled = true;
                                                return m == WM_COMMAND || m == WM_INITDIALOG;
                                            },
                                            0);
    int16_t pages = 0;
    for (; pages < 50 && !cancelled; ++pages) {
        MSG m;
        while (!cancelled && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
    }
    DestroyWindow(dialog);
    return pages;
}

// A dialog that draws known pixels: a blue square at 2,2 (6 x 6 pixels) inside the white box 150,
// a green square at 100,10 (10 x 10) of its own client area, and the words "Red words" in red at
// 10,60; the black box 151 is hidden. Ends with the button pressed.
VEL_EXPORT int16_t DRAWING(HWND owner) {
    static const DialogItem items[] = {
        {150, "STATIC", "", 10, 10, 20, 20, SS_WHITERECT},
        {IDOK, "BUTTON", "&OK", 10, 50, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {151, "STATIC", "", 80, 40, 20, 20, SS_BLACKRECT},  // hidden
    };
    static const DialogTemplate box{"DRAWINGBOX", "Drawing", WS_POPUP | WS_CAPTION | DS_MODALFRAME, nullptr, 20, 20,
                                    140, 70, items, 3};
    auto proc = [](HWND dialog, uint16_t message, WPARAM wParam, LPARAM) -> int16_t {
        if (message == WM_INITDIALOG) {
            ShowWindow(GetDlgItem(dialog, 151), SW_HIDE);
            return 1;
        }
        if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(dialog, static_cast<int16_t>(wParam));
            return 1;
        }
        if (message != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        RECT green;
        SetRect(&green, 100, 10, 110, 20);
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &green, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 0, 0));
        TextOut(dc, 10, 60, "Red words", 9);
        EndPaint(dialog, &ps);
        HWND white = GetDlgItem(dialog, 150);
        HDC boxDc = GetDC(white);
        RECT blue;
        SetRect(&blue, 2, 2, 8, 8);
        brush = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(boxDc, &blue, brush);
        DeleteObject(brush);
        ReleaseDC(white, boxDc);
        return 1;
    };
    return DialogBoxIndirectParam(gInstance, &box, owner, proc, 0);
}

// A binary block with NULs inside: the word 0xABCD at 0, 0x7F at 6, the word 0xCDEF at size-2,
// zero elsewhere. FILLBLOCK fills a caller's buffer, WRITEBLOCK writes it as a file.
VEL_EXPORT void FILLBLOCK(uint8_t *buffer, uint16_t size) {
    std::memset(buffer, 0, size);
    if (size < 8) return;
    buffer[0] = 0xCD;
    buffer[1] = 0xAB;
    buffer[6] = 0x7F;
    buffer[size - 2] = 0xEF;
    buffer[size - 1] = 0xCD;
}
VEL_EXPORT int16_t WRITEBLOCK(const char *name, uint16_t size) {
    uint8_t block[512];
    if (size > sizeof block) return 0;
    FILLBLOCK(block, size);
    HFILE file = CreateFile(name, Share::Compat);
    if (file == kNoFile) return 0;
    bool ok = WriteFile(file, block, size) == size;
    CloseFile(file);
    return ok ? 1 : 0;
}
