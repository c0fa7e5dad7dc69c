/*
 * Plays a user's part in a modal dialog by answering the platform's requests for input. The
 * constructor loads the module and creates the host window, and Run then feeds one step per
 * request to whichever window is active while the module's entry runs. Run needs loaded() to be
 * true.
 */
#include "dialog_driver.h"

namespace objlibtest {

using namespace plat;

Step TypeName(const std::string &name) {
    return [name](HWND active) {
        HWND box = GetDlgItem(active, 901);
        SetFocus(box);
        SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        InjectKey(VK_DELETE, 0);
        for (char c : name) InjectChar(c);
    };
}

Step Choose(uint16_t command) {
    return [command](HWND active) {
        HWND button = GetDlgItem(active, command);
        if (button) SendMessage(button, BM_CLICK, 0, 0);
        else ChooseMenuCommand(active, command);
    };
}

DialogDriver::DialogDriver() {
    module_ = LoadModule("VELLIBS.SYS");
    if (module_ >= 32) entry_ = reinterpret_cast<Entry>(GetModuleProc(module_, "VELLIBSYS"));
    static const char *const kHostClass = "ObjlibTestHost";
    // Shared by all drivers in the process, so the class is registered once.
    static bool registered = false;
    if (!registered) {
        WNDCLASS c;
        c.className = kHostClass;
        c.windowProc = DefWindowProc;
        RegisterClass(&c);
        registered = true;
    }
    host_ = CreateWindow(kHostClass, "Host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, 0);
}

DialogDriver::~DialogDriver() {
    SetInputProvider(nullptr);
    if (host_) DestroyWindow(host_);
    if (module_ >= 32) FreeModule(module_);
}

int32_t DialogDriver::Run(std::vector<Step> steps) {
    size_t next = 0;
    SetInputProvider([&]() -> bool {
        if (next >= steps.size()) return false;
        HWND active = GetActiveWindow();
        // next moves on before the step runs, so a step that itself waits for input gets the
        // following step, not itself again.
        steps[next++](active);
        return true;
    });
    int32_t result = entry_(host_, 0, 0, 0);
    // The provider refers to locals of Run, so it must be gone before Run returns.
    SetInputProvider(nullptr);
    return result;
}

}  // namespace objlibtest
