// Running velhost on a script in a fresh directory, and reading what it printed.
#pragma once
#include <string>
#include <vector>

#include "support/scratch_dir.h"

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
using TempDir = veltest::ScratchDir;

// Runs velhost with the arguments in `dir` (WIN.INI there), environment additions first.
Run RunHost(const TempDir &dir, const std::string &arguments, const std::string &environment = "");
std::string ScriptPath(const std::string &name);

}  // namespace hosttest
