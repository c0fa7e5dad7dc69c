// The classes of windows: the built-in controls, the dialog class and those a program registers.
#include <algorithm>
#include <cctype>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Keeps one table of window classes for the whole program, matched by name without regard to case.
// The built-in controls enter it once, before the first class a program registers, so their names
// are already taken by then. Each entry owns its name, and the className inside its WNDCLASS
// points into that string, so insertions are followed by a pass that sets these pointers again.
struct ClassEntry {
    std::string name;  // as registered
    WNDCLASS cls;
};

std::vector<ClassEntry> &Classes() {
    static std::vector<ClassEntry> classes;
    return classes;
}

std::string Upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The result points into the table's vector, so it holds only until the next registration, which
// may move the entries.
const WNDCLASS *FindClass(const std::string &name) {
    std::string wanted = Upper(name);
    for (ClassEntry &e : Classes())
        if (Upper(e.name) == wanted) return &e.cls;
    return nullptr;
}

void RegisterBuiltInClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    struct Builtin {
        const char *name;
        WNDPROC proc;
    };
    for (Builtin b : {Builtin{"BUTTON", ButtonProc}, Builtin{"EDIT", EditProc},
                      Builtin{"STATIC", StaticProc}, Builtin{"LISTBOX", ListBoxProc},
                      Builtin{"SCROLLBAR", ScrollBarProc}, Builtin{kDialogClass, DialogProc},
                      Builtin{kMenuPopupClass, MenuPopupProc},
                      Builtin{kMessageIconClass, MessageIconProc}}) {
        WNDCLASS cls;
        cls.className = b.name;
        cls.windowProc = b.proc;
        Classes().push_back({b.name, cls});
        Classes().back().cls.className = nullptr;
    }
    for (ClassEntry &e : Classes()) e.cls.className = e.name.c_str();
}

LRESULT DesktopProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(window, &r);
        FillSolid(static_cast<HDC>(wParam), r, kDesktopColour);
        return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives the name in capitals, so that callers can compare it with "BUTTON" however it was spelled;
// an unknown window gives an empty string.
std::string ClassOf(HWND window) {
    Window *w = Find(window);
    return w ? Upper(w->className) : std::string();
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

bool RegisterClass(const WNDCLASS *windowClass) {
    RegisterBuiltInClasses();
    if (!windowClass || !windowClass->className || !windowClass->windowProc) return false;
    if (FindClass(windowClass->className)) return false;
    Classes().push_back({windowClass->className, *windowClass});
    // A growing vector moves its strings, and a short string keeps its characters inside itself,
    // so pointers taken earlier would dangle.
    for (ClassEntry &e : Classes()) e.cls.className = e.name.c_str();
    return true;
}

}  // namespace plat
