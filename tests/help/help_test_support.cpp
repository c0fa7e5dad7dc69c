/*
 * Puts each help test on a fresh platform state and gives it the means to make files and read back
 * what the user was shown. SetUp clears faults and logged boxes, installs a handler that answers
 * questions, and records the open files and memory blocks as a baseline for leak checks. Tests
 * compile source to bytes, patch them with Put16 or Put32 and write them again, since a patch
 * alone does not change the file on disk.
 */
#include "help_test_support.h"

namespace helptest {

void HelpTest::SetUp() {
    plat::fault::Reset();
    plat::ClearMessageBoxLog();
    // The handler captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. It reads answer_ when a box appears, so AnswerQuestions works at any time.
    plat::SetMessageBoxHandler([this](const plat::ShownMessageBox &box) -> int16_t {
        return (box.style & plat::kMbButtonMask) == plat::kMbYesNo ? answer_ : 0;
    });
    baseFiles_ = plat::OpenFileCount();
    baseBlocks_ = plat::GlobalBlockCount();
}

void HelpTest::TearDown() {
    plat::fault::Reset();
    plat::SetMessageBoxHandler(nullptr);
}

std::vector<uint8_t> HelpTest::Compile(const std::string &name, const std::string &source) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(hlxc::CompileHelpSource(source, &bytes, &error)) << error;
    WriteBytes(name, bytes);
    return bytes;
}

void HelpTest::WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
    dir_.Write(name, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> HelpTest::ReadBytes(const std::string &name) {
    return veltest::ReadBytes(Path(name));
}

void HelpTest::SetHelpDirectory(const std::string &value) {
    plat::WriteProfileString("ArdVel", "Path2", value.c_str());
}

std::vector<std::string> HelpTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const plat::ShownMessageBox &box : plat::MessageBoxLog()) texts.push_back(box.text);
    return texts;
}

// The caller keeps offset + 2 within the size of bytes.
void Put16(std::vector<uint8_t> &bytes, size_t offset, uint16_t value) {
    plat::StoreU16(bytes.data() + offset, value);
}

void Put32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value) {
    plat::StoreU32(bytes.data() + offset, value);
}

std::string SampleSource() {
    return R"SRC(version 0x0101

info
  full-title  "Sample Help"
  short-title "Sample"
  sub-title   "for the tests"
  contact     "Help desk"
  created     1994-03-01
  revised     1995-12-24
end

xref other
  file    "Other.hlx"
  title   "Other topic"
  caption "Other topic (Other)"
  id      7
  topic   1
end

topic intro 10 "Introduction"
| First line.
| Second line.
link usage
link @other
end

topic usage 11 "Usage"
| How to use it.
link intro
end

index
group "Topics"
  link intro
  link usage
group "Elsewhere"
  link @other
group "Empty"
end
)SRC";
}

}  // namespace helptest
