#include "help_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace helptest {

void HelpTest::SetUp() {
    char pattern[] = "/tmp/velhelp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_);
    setenv("VEL_WININI", Path("WIN.INI").c_str(), 1);
    plat::fault::Reset();
    plat::ClearMessageBoxLog();
    plat::SetMessageBoxHandler([this](const plat::ShownMessageBox &box) -> int16_t {
        return (box.style & plat::kMbButtonMask) == plat::kMbYesNo ? answer_ : 0;
    });
    baseFiles_ = plat::OpenFileCount();
    baseBlocks_ = plat::GlobalBlockCount();
}

void HelpTest::TearDown() {
    plat::fault::Reset();
    plat::SetMessageBoxHandler(nullptr);
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<uint8_t> HelpTest::Compile(const std::string &name, const std::string &source) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(hlxc::CompileHelpSource(source, &bytes, &error)) << error;
    WriteBytes(name, bytes);
    return bytes;
}

void HelpTest::WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> HelpTest::ReadBytes(const std::string &name) {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void HelpTest::SetHelpDirectory(const std::string &value) {
    plat::WriteProfileString("ArdVel", "Path2", value.c_str());
}

std::vector<std::string> HelpTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const plat::ShownMessageBox &box : plat::MessageBoxLog()) texts.push_back(box.text);
    return texts;
}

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
