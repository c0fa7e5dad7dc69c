// Texts the script verbs read off windows: a window's class name and a list box item.
#pragma once
#include <string>

#include "platform/platform.h"

namespace velhost {

std::string ClassName(plat::HWND window);
// The text of item `index` of a list box; empty for an item that does not exist.
std::string ItemText(plat::HWND list, int index);

}  // namespace velhost
