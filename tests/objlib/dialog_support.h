// Running the object library dialog: scenario scripts played by velhost over libraries the
// tests build, and the library read back entry by entry.
#pragma once
#include <string>
#include <vector>

#include "library_test_support.h"

namespace objlibtest {

struct HostRun {
    int status = -1;
    std::string out;
    std::vector<std::string> lines;
    bool Has(const std::string &line) const;
};

// Runs velhost with the arguments in the current (scratch) directory.
HostRun RunVelhost(const std::string &arguments);
// The path of tests/objlib/scripts/NAME.
std::string ScriptPath(const std::string &name);
// Plays the script headless.
HostRun PlayScript(const std::string &name);

class DialogTest : public LibraryTest {
protected:
    // Chair, Table, ~Lamp and Desk (marked for deletion), each with "<name> data".
    void BuildFurniture();
    // Chair, Table (marked for deletion) and ~Lamp, in a directory without a free slot, so that
    // Add and Replace rewrite it to grow the directory.
    void BuildFullLibrary();
};

}  // namespace objlibtest
