/*
 * Reads a window's class name and a list box item's text through the platform's window calls.
 */
#include "window_text.h"

using namespace plat;

namespace velhost {

std::string ClassName(HWND window) {
    char name[32] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

std::string ItemText(HWND list, int index) {
    int n = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (n < 0) return {};
    // One byte more for the terminating zero LB_GETTEXT writes; resize drops it.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace velhost
