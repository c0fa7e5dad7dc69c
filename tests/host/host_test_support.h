// Running velhost on a script in a fresh directory, and reading what it printed.
#pragma once
#include <string>
#include <vector>

namespace hosttest {

struct Run {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines;
    bool Has(const std::string &line) const;
    // The lines in this order, others between them allowed.
    bool HasInOrder(const std::vector<std::string> &wanted) const;
};

// A fresh directory for one test, removed with it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string Write(const std::string &name, const std::string &content) const;

private:
    std::string path_;
};

// Runs velhost with the arguments in `dir` (WIN.INI there), environment additions first.
Run RunHost(const TempDir &dir, const std::string &arguments, const std::string &environment = "");
std::string ScriptPath(const std::string &name);

}  // namespace hosttest
