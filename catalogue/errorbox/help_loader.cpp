#include "catalogue/errorbox/errorbox.h"

using namespace plat;

namespace errorbox {
namespace {

constexpr const char *kHelpLibrary = "VELHELP.SYS";
constexpr const char *kHelpEntry = "VelHelp";

// The help library's entry in its fixed C form: owner, type, topic, and a file value as wide as a
// pointer (a help file number here).
using HelpProc = int16_t (*)(uint16_t, int16_t, int16_t, intptr_t);

}  // namespace

// The help library is loaded for this one request and freed after it.
int16_t ShowHelp(HWND window, uint16_t type, uint16_t topic, int32_t file) {
    HINSTANCE help = LoadModule(kHelpLibrary);
    HelpProc entry = help >= 32 ? reinterpret_cast<HelpProc>(GetModuleProc(help, kHelpEntry)) : nullptr;
    if (entry == nullptr) {
        // A library without the entry is as good as none.
        if (help >= 32) FreeModule(help);
        MessageBox(window, "Help Library Did Not Load", "Help Error", kMbOk);
        return 0;
    }
    entry(window, static_cast<int16_t>(type), static_cast<int16_t>(topic), static_cast<intptr_t>(file));
    FreeModule(help);
    return 1;
}

}  // namespace errorbox
