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

// An entry as the list shows it, with its data.
struct Object {
    std::string text;
    std::string data;
    bool operator==(const Object &) const = default;
};
// The entries in directory order, each with the bytes up to the next one's data (the last one's
// to the end of the file).
std::vector<Object> Objects(const Bytes &library);

class DialogTest : public LibraryTest {
protected:
    // Chair, Table, ~Lamp and Desk (marked for deletion), each with "<name> data".
    void BuildFurniture();
    // Chair, Table (marked for deletion) and ~Lamp, in a directory without a free slot, so that
    // Add and Replace grow it through the temporary file.
    void BuildFullLibrary();
};

}  // namespace objlibtest
