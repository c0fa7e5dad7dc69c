// Helpers of the tests of the commands that write tables and files: running a line, reading the
// handed-back output, looking into a table file, catching the status texts, and fault loops.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "jax/jaxengine.h"
#include "support/fault_loop.h"
#include "testtable.h"

namespace jaxtest {

class WritingTest : public JaxTest {
protected:
    void SetUp() override {
        JaxTest::SetUp();
        statuses_.clear();
        VELDB3JAXSETHOOKS(
            [](void *self, const char *text) {
                static_cast<WritingTest *>(self)->statuses_.push_back(text);
            },
            nullptr, this);
    }
    void TearDown() override {
        VELDB3JAXSETHOOKS(nullptr, nullptr, nullptr);
        JaxTest::TearDown();
    }
    static int16_t Run(const std::string &line) {
        return VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    }
    static JaxCommandOutput Output() {
        JaxCommandOutput out;
        VELDB3JAXOUTPUT(&out);
        return out;
    }
    bool Reported(const std::string &text) const {
        for (const std::string &s : statuses_)
            if (s == text) return true;
        return false;
    }

    std::vector<std::string> statuses_;
};

// A directory's files by name, and putting a directory back to exactly such a set.
using Files = std::map<std::string, std::string>;
inline Files DirectoryFiles(const std::filesystem::path &dir) {
    Files files;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = veltest::ReadText(entry.path().string());
    return files;
}
inline void PutFiles(const std::filesystem::path &dir, const Files &files) {
    for (const auto &entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    for (const auto &[name, bytes] : files) veltest::WriteText((dir / name).string(), bytes);
}

// Numbers out of a table file's bytes.
inline uint32_t RecordCount(const std::string &t) { return plat::LoadU32(t.data() + 4); }
inline uint16_t HeaderLength(const std::string &t) { return plat::LoadU16(t.data() + 8); }
inline uint16_t RecordLength(const std::string &t) { return plat::LoadU16(t.data() + 10); }
// Record r (from 1), deletion mark included.
inline std::string RecordOf(const std::string &t, uint32_t r) {
    return t.substr(HeaderLength(t) + size_t(r - 1) * RecordLength(t), RecordLength(t));
}
// The records a header counts, live ones only.
inline std::vector<std::string> LiveRecords(const std::string &t) {
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= RecordCount(t); ++r) {
        std::string rec = RecordOf(t, r);
        if (rec[0] == ' ') out.push_back(rec);
    }
    return out;
}
inline std::string FieldName(const std::string &t, int i) {
    std::string d = t.substr(32 + 32 * size_t(i), 11);
    return d.substr(0, d.find('\0'));
}

// A table with memo fields (version 0x83) and its memo file: "pear" with a memo of one block
// (block 1), the deleted "fig" with one of two (blocks 2 and 3), "apple" with none (blank).
inline std::string MemoTable() {
    tablebytes::TableOptions options = TableOptions();
    options.version = 0x83;
    return tablebytes::Table({{"NAME", 'C', 8}, {"NOTE", 'M', 10}},
                             {{{"pear", "         1"}}, {{"fig", "         2"}, true}, {{"apple", ""}}}, options);
}
inline std::string MemoFile() {
    std::string file(512, '\0');
    file[0] = 4;
    auto block = [&](std::string text) {
        text += "\x1A\x1A";
        text.resize((text.size() + 511) / 512 * 512, '\0');
        file += text;
    };
    block("a short memo");
    block(std::string(600, 'm'));
    return file;
}

// Runs `attempt` with the n-th call of `op` failing (or coming one byte short), for n = 1, 2,
// ... through the shared fault loop until no fault fires; `check` sees the code of each failed
// attempt. `restore` puts the files back before each attempt.
inline void FaultLoop(plat::fault::Op op, bool shortened, const std::function<void()> &restore,
                      const std::function<int16_t()> &attempt,
                      const std::function<void(int n, int16_t code)> &check) {
    veltest::FaultKind kind{op, 5, shortened ? 1u : 0u};
    veltest::RunFaultLoop(kind, [&](const veltest::FaultPoint &point) {
        restore();
        point.Arm();
        int16_t code = attempt();
        if (!point.Fired()) {
            EXPECT_EQ(code, 0) << "after the last fault point, " << point.Describe();
            return;
        }
        check(point.n(), code);
    });
}

}  // namespace jaxtest
