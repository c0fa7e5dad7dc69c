/*
 * Runs the host program through the shell with its output sent to two files in the test's
 * directory, then reads these back into a Run. Both searches compare whole lines of standard
 * output, leading spaces included.
 */
#include "host_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hosttest {

bool Run::Has(const std::string &line) const {
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

bool Run::HasInOrder(const std::vector<std::string> &wanted) const {
    // Index of the next wanted line. It only moves forward, so a line wanted twice must be printed
    // twice.
    size_t at = 0;
    for (const std::string &l : lines)
        if (at < wanted.size() && l == wanted[at]) ++at;
    return at == wanted.size();
}

Run RunHost(const TempDir &dir, const std::string &arguments, const std::string &environment) {
    std::string command = "cd '" + dir.path() + "' && env VEL_WININI='" + dir.path() + "/WIN.INI' " + environment +
                          " timeout 60 '" VEL_BIN_DIR "/velhost' " + arguments + " >'" + dir.path() +
                          "/.out' 2>'" + dir.path() + "/.err'";
    int raw = std::system(command.c_str());
    Run run;
    // A host stopped by timeout gives 124; -1 means the shell itself did not exit normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = veltest::ReadText(dir.path() + "/.out");
    run.err = veltest::ReadText(dir.path() + "/.err");
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

std::string ScriptPath(const std::string &name) { return std::string(VEL_HOST_SCRIPTS) + "/" + name; }

}  // namespace hosttest
