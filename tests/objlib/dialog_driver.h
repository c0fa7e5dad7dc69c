// The object library dialog run in the test program as a host runs it: VELLIBS.SYS loaded by
// file name, VELLIBSYS called over a host window, and the user's part played by steps, one each
// time the dialog waits for input. Message boxes are answered by the test's box handler.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace objlibtest {

using Step = std::function<void(plat::HWND active)>;

// Steps that act as the user on the active window.
Step TypeName(const std::string &name);  // into the name box, replacing what it holds
Step Choose(uint16_t command);           // a menu command or a button

class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    bool loaded() const { return entry_ != nullptr; }
    // Runs VELLIBSYS with the steps as the user's input; when they run out, the dialog ends as
    // with no more input. Gives its result.
    int32_t Run(std::vector<Step> steps);

private:
    using Entry = int32_t (*)(uint16_t, int16_t, int16_t, intptr_t);
    plat::HINSTANCE module_ = 0;
    Entry entry_ = nullptr;
    plat::HWND host_ = 0;
};

}  // namespace objlibtest
