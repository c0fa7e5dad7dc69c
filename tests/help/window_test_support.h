// Scenario scripts of the help window: help files compiled from the sources beside the scripts
// into a fresh directory (the help directory, as Path2 is empty), then velhost plays a script
// there and the test reads its transcript.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help_test_support.h"
#include "support/scratch_dir.h"

namespace helptest {

struct ScriptRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines;
    // The lines in this order, others between them allowed.
    bool HasInOrder(const std::vector<std::string> &wanted) const;
};

class WindowScenario : public ::testing::Test {
protected:
    // Compiles scripts/SOURCE.src into NAME inside the directory; gives the bytes.
    std::vector<uint8_t> CompileInto(const std::string &source, const std::string &name);
    // The usual set: first.src as help file 0 (VelDraw.hlx), second.src as 1 (VelFill.hlx),
    // many.src as 2 (VelJax.hlx), shape.src as 8 (VelShape.hlx).
    void CompileUsualFiles();
    void WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes);
    // Plays scripts/NAME with velhost in the directory.
    ScriptRun Play(const std::string &script);
    const veltest::ScratchDir &dir() const { return dir_; }

private:
    veltest::ScratchDir dir_;
};

}  // namespace helptest
