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
    size_t at = 0;
    for (const std::string &l : lines)
        if (at < wanted.size() && l == wanted[at]) ++at;
    return at == wanted.size();
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velhost_XXXXXX").string();
    char *made = mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string &name, const std::string &content) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

static std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Run RunHost(const TempDir &dir, const std::string &arguments, const std::string &environment) {
    std::string command = "cd '" + dir.path() + "' && env VEL_WININI='" + dir.path() + "/WIN.INI' " + environment +
                          " timeout 60 '" VEL_BIN_DIR "/velhost' " + arguments + " >'" + dir.path() +
                          "/.out' 2>'" + dir.path() + "/.err'";
    int raw = std::system(command.c_str());
    Run run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir.path() + "/.out");
    run.err = Slurp(dir.path() + "/.err");
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

std::string ScriptPath(const std::string &name) { return std::string(VEL_HOST_SCRIPTS) + "/" + name; }

}  // namespace hosttest
