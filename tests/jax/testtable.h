// Small dBASE III tables for the tests, written by the shared table builder, and a fresh working
// directory per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scratch_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace jaxtest {

using Field = tablebytes::Field;
using Row = tablebytes::Record;

// How the tests' tables are written: updated 2000-01-01, numbers right-aligned.
inline tablebytes::TableOptions TableOptions() {
    tablebytes::TableOptions options;
    options.updated = {100, 1, 1};
    return options;
}

// A table file: header, descriptors, 0x0D, the records (values left-aligned, N right-aligned).
inline std::string MakeTable(const std::vector<Field> &fields, const std::vector<Row> &rows) {
    return tablebytes::Table(fields, rows, TableOptions());
}
// The same table with its header as `damage` states it: a record count beyond the file, a
// record length shorter than the fields, another version, a file cut short.
inline std::string MakeDamagedTable(const std::vector<Field> &fields, const std::vector<Row> &rows,
                                    void (*damage)(tablebytes::TableOptions &)) {
    tablebytes::TableOptions options = TableOptions();
    damage(options);
    return tablebytes::Table(fields, rows, options);
}

// Host file access around the platform, so that a test sees what a command wrote.
inline constexpr auto &WriteBytes = veltest::WriteText;
inline constexpr auto &ReadBytes = veltest::ReadText;
inline constexpr auto &Exists = veltest::HostExists;

// Each test works in a fresh directory of its own, which is also the current directory, with
// a WIN.INI of its own and a fixed clock.
class JaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetFixedClock({2026, 12, 23, 3}, {8, 0, 0, 0});
        plat::fault::Reset();
        baseFiles_ = plat::OpenFileCount();
        baseBlocks_ = plat::GlobalBlockCount();
    }
    void TearDown() override {
        plat::fault::Reset();
        plat::ClearFixedClock();
    }
    // Nothing a command opened or allocated is still held.
    void ExpectNothingHeld() {
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
    }
    veltest::ScratchDir scratch_;
    std::filesystem::path dir_{scratch_.path()};
    int baseFiles_ = 0, baseBlocks_ = 0;
};

}  // namespace jaxtest
