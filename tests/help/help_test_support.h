// Fixtures of the help file tests: a fresh scratch directory as the current directory (with its
// own WIN.INI), help files compiled from source, and byte patches for damaged files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/platform.h"
#include "support/scratch_dir.h"
#include "tools/hlxc/hlxc.h"

namespace helptest {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a file in the scratch directory.
    std::string Path(const std::string &name) const { return dir_.file(name); }
    // Compiles `source` into the scratch file `name` and gives its bytes.
    std::vector<uint8_t> Compile(const std::string &name, const std::string &source);
    void WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes);
    std::vector<uint8_t> ReadBytes(const std::string &name);
    void SetHelpDirectory(const std::string &value);

    // The texts of the boxes shown since the last ClearBoxes, and the answer for questions.
    std::vector<std::string> BoxTexts() const;
    void ClearBoxes() { plat::ClearMessageBoxLog(); }
    void AnswerQuestions(int16_t answer) { answer_ = answer; }

    int baseFiles_ = 0, baseBlocks_ = 0;

private:
    veltest::ScratchDir dir_;
    int16_t answer_ = 0;
};

// Little-endian patches of compiled files.
void Put16(std::vector<uint8_t> &bytes, size_t offset, uint16_t value);
void Put32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value);

// A small help file with two topics, an index, a cross-reference and INFO.
std::string SampleSource();

}  // namespace helptest
