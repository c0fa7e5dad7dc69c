// The help directory for one call of a library, when WIN.INI names none.
#pragma once
#include <string>

#include "platform/platform.h"

namespace velhost {

// A library's Help asks for its help file in the help directory, key Path2 of section ArdVel in
// WIN.INI. The help files are built beside the libraries. For as long as this object lives, and
// only when WIN.INI has no Path2 at all and the folder of `module` holds `helpFile`, Path2 names
// that folder, so that Help works from the build; the key is taken out again afterwards unless
// something else (a script) has changed it since. A Path2 that WIN.INI holds (an empty one too:
// the current directory) is left as it is.
class ShippedHelpDirectory {
public:
    ShippedHelpDirectory(plat::HINSTANCE module, const char *helpFile);
    ~ShippedHelpDirectory();
    ShippedHelpDirectory(const ShippedHelpDirectory &) = delete;
    ShippedHelpDirectory &operator=(const ShippedHelpDirectory &) = delete;

    // Takes the key out now, for a program about to leave without unwinding (a failed script).
    static void TakeBackNow();

private:
    void TakeBack();
    std::string folder_;  // what was written, or empty
};

}  // namespace velhost
