// The boxes the main box opens: Rename and About. Each gives its end code: 1 done, 0 cancelled,
// anything else a failure (an error box has been shown, or the box could not run).
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace objlib {

class LibraryBox;

int16_t RunRenameBox(LibraryBox &box);
int16_t RunAboutBox(plat::HWND owner);

// The instance of VELLIBS.SYS, whose templates the boxes are made from.
plat::HINSTANCE LibraryInstance();
void SetLibraryInstance(plat::HINSTANCE instance);

}  // namespace objlib
