// Small dBASE III tables for the tests, built byte by byte, and a fresh working directory per
// test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace jaxtest {

struct Field {
    std::string name;
    char type;
    int width;
    int decimals = 0;
};

struct Row {
    std::vector<std::string> values;
    bool deleted = false;
};

// A table file: header, descriptors, 0x0D, the records (values left-aligned, N right-aligned).
inline std::string MakeTable(const std::vector<Field> &fields, const std::vector<Row> &rows) {
    std::string out(32, '\0');
    int recordLength = 1;
    for (const Field &f : fields) recordLength += f.width;
    out[0] = 3;
    out[1] = 100;
    out[2] = 1;
    out[3] = 1;
    plat::StoreU32(&out[4], static_cast<uint32_t>(rows.size()));
    plat::StoreU16(&out[8], static_cast<uint16_t>(32 * (fields.size() + 1) + 1));
    plat::StoreU16(&out[10], static_cast<uint16_t>(recordLength));
    for (const Field &f : fields) {
        std::string d(32, '\0');
        d.replace(0, f.name.size(), f.name);
        d[11] = f.type;
        d[16] = static_cast<char>(f.width);
        d[17] = static_cast<char>(f.decimals);
        out += d;
    }
    out += '\x0D';
    for (const Row &row : rows) {
        std::string record(1, row.deleted ? '*' : ' ');
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < row.values.size() ? row.values[i] : "";
            v = v.substr(0, fields[i].width);
            std::string pad(fields[i].width - v.size(), ' ');
            record += fields[i].type == 'N' ? pad + v : v + pad;
        }
        out += record;
    }
    return out;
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
    // Arms the fault of a fault loop: the n-th read or write comes one byte short, the n-th call
    // of any other kind fails.
    static void ArmFault(plat::fault::Op op, int n) {
        plat::fault::Reset();
        if (op == plat::fault::Op::Read || op == plat::fault::Op::Write)
            plat::fault::ShortNth(op, n, 1);
        else
            plat::fault::FailNth(op, n, plat::kDosGeneralFailure);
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
