// Random import files: the first byte picks the format (SDF, ABDL, ACDL, MRG, LUX), whether the
// + mark is given and whether the table exists; the rest is the file. Every input must give a
// result code, leave no file open and no block held, count no record on failure and leave no
// LUX table behind on failure.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "fuzz/support/work_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

std::string MakeTable() {
    return tablebytes::Table({{"NAME", 'C', 10}, {"AMOUNT", 'N', 5, 1}, {"BORN", 'D', 8}}, {});
}

std::string Slurp(const char *p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string &Setup() {
    static const std::string table = [] {
        velfuzz::EnterWorkDir();
        return MakeTable();
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &table = Setup();
    if (size == 0) return 0;
    static const char *const kFormats[] = {"SDF", "ABDL", "ACDL", "MRG", "LUX"};
    static const char *const kExtensions[] = {"SDF", "ABD", "ACD", "MRG", "LUX"};
    int format = data[0] % 5;
    bool mark = (data[0] & 0x08) != 0 && format != 4;
    bool exists = (data[0] & 0x10) != 0 && format != 4;
    std::filesystem::remove("T.DBF");
    if (exists) std::ofstream("T.DBF", std::ios::binary) << table;
    std::string file = std::string("IN.") + kExtensions[format];
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));

    int files = plat::OpenFileCount(), blocks = plat::GlobalBlockCount();
    std::string line = std::string("IMPORT IN T ") + (mark ? "+" : "") + kFormats[format];
    int16_t code = VELDB3JAX(1, 0, 0, line.data());
    if (plat::OpenFileCount() != files || plat::GlobalBlockCount() != blocks) std::abort();
    if (code != 0) {
        std::string after = Slurp("T.DBF");
        // A failed import counts no record; a LUX table it created is gone.
        if (after.size() >= 8 && (after[4] | after[5] | after[6] | after[7]) != 0) std::abort();
        if (format == 4 && std::filesystem::exists("T.DBF")) std::abort();
    }
    std::filesystem::remove(file);
    return 0;
}
