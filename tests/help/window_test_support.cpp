/*
 * Turns a help source and a script name into files and a transcript that a test can check.
 * CompileInto writes compiled sources into the scratch directory, and Play then runs velhost there
 * through the shell, with both output streams redirected to files. Play reads those back into a
 * ScriptRun, whose split lines HasInOrder searches. The help files a script opens must therefore
 * be written before Play is called.
 */
#include "window_test_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "tools/hlxc/hlxc.h"

namespace helptest {

// One pass with one cursor: a line that equals the entry at the cursor moves it on. Wanted {a, a}
// needs two lines a, and an empty list is always found.
bool ScriptRun::HasInOrder(const std::vector<std::string> &wanted) const {
    size_t at = 0;
    for (const std::string &l : lines)
        if (at < wanted.size() && l == wanted[at]) ++at;
    return at == wanted.size();
}

std::vector<uint8_t> WindowScenario::CompileInto(const std::string &source, const std::string &name) {
    std::string text = veltest::ReadText(std::string(VEL_HELP_SCRIPTS) + "/" + source + ".src");
    std::vector<uint8_t> bytes;
    std::string error;
    // A source that fails to compile is reported but doesn't stop here: whatever bytes there are
    // still get written and returned.
    EXPECT_TRUE(hlxc::CompileHelpSource(text, &bytes, &error)) << source << ": " << error;
    WriteBytes(name, bytes);
    return bytes;
}

void WindowScenario::CompileUsualFiles() {
    CompileInto("first", "VelDraw.hlx");
    CompileInto("second", "VelFill.hlx");
    CompileInto("many", "VelJax.hlx");
    CompileInto("shape", "VelShape.hlx");
}

void WindowScenario::WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
    dir_.Write(name, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

ScriptRun WindowScenario::Play(const std::string &script) {
    std::string out = dir_.file(".out"), err = dir_.file(".err");
    // velhost runs with the scratch directory as the current one. After 60 seconds timeout ends it
    // and exits with 124, so a script that hangs fails as a nonzero status.
    std::string command = "cd '" + dir_.path() + "' && env VEL_WININI='" + dir_.file("WIN.INI") +
                          "' timeout 60 '" VEL_BIN_DIR "/velhost' --script '" VEL_HELP_SCRIPTS "/" +
                          script + "' >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    ScriptRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = veltest::ReadText(out);
    run.err = veltest::ReadText(err);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

}  // namespace helptest
