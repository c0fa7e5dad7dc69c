// Random command lines against a small fixed table, its index and a group file. Every line must
// give a result code, leave no file open and no block held; the fixtures are put back after
// each line so that every input meets the same files.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "fuzz/support/work_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

// The folder's absolute path and the first-made bytes of the table and index, kept in memory so
// Restore can write them back.
struct Fixture {
    std::filesystem::path dir;
    std::string table, index;
};

std::string MakeTable() {
    const std::vector<tablebytes::Field> fields = {{"TITLE", 'C', 10}, {"NUM", 'N', 5, 1}, {"DAY", 'D', 8}};
    const char *titles[] = {"Lease", "lease", "Tax", "Will", "Base", "Please"};
    std::vector<tablebytes::Record> records;
    // Twelve records over six titles give each title twice, so the index holds duplicate keys. NUM
    // runs out of order without repeats: records 0, 1 and 2 get 0.5, 7.5 and 1.5. Records 0, 4 and
    // 8 carry the flag.
    for (int i = 0; i < 12; ++i) {
        // The padding keeps DAY at eight characters: i = 8 gives 20260109 and i = 9 gives
        // 20260110.
        std::string day = "202601" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        records.push_back({{titles[i % 6], std::to_string(i * 7 % 13) + ".5", day}, i % 4 == 0});
    }
    return tablebytes::Table(fields, records);
}

std::string Slurp(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Fixture &Setup() {
    // Runs once, on the first input. The work directory comes first because the file names below
    // are relative, and T.DBF must be written before INDEX reads it.
    static Fixture f = [] {
        Fixture x;
        x.dir = velfuzz::EnterWorkDir();
        // Any question a command asks is answered Yes at once, so no run waits for a user.
        plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) { return int16_t{plat::kIdYes}; });
        x.table = MakeTable();
        std::ofstream("T.DBF", std::ios::binary) << x.table;
        std::ofstream("G.TXT", std::ios::binary) << "set\r\nA=Lease,Tax\r\nB=...ase\r\n";
        std::ofstream("R.TXT", std::ios::binary) << "range\r\nA=A,M";
        char line[] = "INDEX T TITLE TI";
        if (VELDB3JAX(1, 0, 0, line) != 0) std::abort();
        x.index = Slurp("TI.NDX");
        return x;
    }();
    return f;
}

// Works on relative names too, so the current directory must still be the fixture's.
void Restore(const Fixture &f) {
    for (const auto &entry : std::filesystem::directory_iterator(f.dir)) {
        std::string name = entry.path().filename().string();
        if (name != "G.TXT" && name != "R.TXT") std::filesystem::remove_all(entry.path());
    }
    std::ofstream("T.DBF", std::ios::binary) << f.table;
    std::ofstream("TI.NDX", std::ios::binary) << f.index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fixture &f = Setup();
    if (size > 2048) return 0;
    std::string line(reinterpret_cast<const char *>(data), size);
    // The command text is passed as a C string, so it is cut at the first zero byte; without one,
    // find gives npos and the whole line stays.
    line = line.substr(0, line.find('\0'));
    // Counted after Setup, so whatever the setup itself holds is not taken for a leak.
    int files = plat::OpenFileCount();
    int blocks = plat::GlobalBlockCount();
    JaxResultBlock block{};
    block.commandText = line.c_str();
    int16_t code = VELDB3JAX(1, 0, 1, &block);
    if (code < 0 || block.status != code) std::abort();
    if (plat::OpenFileCount() != files || plat::GlobalBlockCount() != blocks) std::abort();
    Restore(f);
    return 0;
}
