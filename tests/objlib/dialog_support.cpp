/*
 * Plays velhost as a child process and builds the libraries its scripts work on. A script name
 * becomes a path, the path an argument, and the shell sends output and errors to .out, which is
 * read back and split into lines. The two builders run the library operations in this process
 * through the fixture's dialog, and the second continues from the first.
 */
#include "dialog_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

namespace objlibtest {

bool HostRun::Has(const std::string &line) const {
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

std::string ScriptPath(const std::string &name) { return VEL_OBJLIB_SCRIPTS "/" + name; }

HostRun PlayScript(const std::string &name) { return RunVelhost("--script '" + ScriptPath(name) + "'"); }

HostRun RunVelhost(const std::string &arguments) {
    const std::string command = "timeout 60 '" VEL_BIN_DIR "/velhost' " + arguments + " >.out 2>&1";
    int raw = std::system(command.c_str());
    HostRun run;
    // The shell passes on the status of timeout, which is 124 when the 60 seconds run out.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = veltest::ReadText(".out");
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

void DialogTest::BuildFurniture() {
    Create();
    Add("Chair", "chair data");
    Add("Table", "table data");
    Add("~Lamp", "lamp data");
    Add("Desk", "desk data");
    Relist();
    ASSERT_TRUE(Mark(" Desk", objlib::MarkAction::Delete).ok());
    ASSERT_TRUE(objlib::SaveSelection(dialog_, paths_).ok());
}

void DialogTest::BuildFullLibrary() {
    BuildFurniture();
    ASSERT_TRUE(objlib::PackLibrary(dialog_, paths_).ok());
    Relist();
    ASSERT_TRUE(Mark(" Table", objlib::MarkAction::Delete).ok());
    ASSERT_TRUE(objlib::SaveSelection(dialog_, paths_).ok());
    // Pack dropped Desk and left three slots for three entries, so none is free.
    ASSERT_EQ(HeaderField(Library(), 8), HeaderField(Library(), 10));
}

}  // namespace objlibtest
