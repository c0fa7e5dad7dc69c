// Random table files as the source of the commands that read a whole table: EXPORT in every
// format, COPY, the totals, FIELD LIST and READ, SCOPY, INDEX (in memory and outgrowing three
// pages), SORT, PACK into a target, COUNT and LOCATE. Every command must give a result code,
// leave no file open and no block held, and leave no output behind when it fails.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "fuzz/support/work_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

void Setup() {
    static const bool ready = [] {
        velfuzz::EnterWorkDir();
        // INDEX on a field wider than a key asks; the answer is a host's, here always Yes.
        plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) { return int16_t{plat::kIdYes}; });
        return true;
    }();
    (void)ready;
}

// A small target for COPY: NAME C 10, AMOUNT N 5.
std::string Target() {
    return tablebytes::Table({{"NAME", 'C', 10}, {"AMOUNT", 'N', 5}}, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Setup();
    std::ofstream("T.DBF", std::ios::binary).write(reinterpret_cast<const char *>(data), std::streamsize(size));
    std::ofstream("U.DBF", std::ios::binary) << Target();
    static const char *const kLines[] = {
        "EXPORT T O SDF",       "EXPORT T O ACDL", "EXPORT T O ABDL",     "EXPORT T O MRG",
        "EXPORT T O4 DB4",      "COPY T U",        "SUM T AMOUNT",        "AVG T AMOUNT NAME=a...",
        "FIELD LIST T",         "FIELD READ T 1 1 0", "SCOPY T X.NLX",    "SCOPY T Y",
        "CLONE T 1",            "UPDATE T 1 NAME=x",
        "INDEX T NAME I1",      "INDEX T AMOUNT I2 3", "SORT T NAME S1",   "SORT T AMOUNT S2 D",
        "PACK T P",             "COUNT T NAME=a...", "LOCATE T AMOUNT>1",
    };
    static const char *const kOutputs[] = {"O.SDF", "O.ACD", "O.ABD", "O.MRG", "O4.DBF", "X.NLX", "Y.DBF",
                                           "I1.NDX", "I2.NDX", "S1.DBF", "S2.DBF", "P.DBF", "JAXTEMP.NDX"};
    for (const char *l : kLines) {
        for (const char *o : kOutputs) std::filesystem::remove(o);
        int files = plat::OpenFileCount(), blocks = plat::GlobalBlockCount();
        std::string line = l;
        int16_t code = VELDB3JAX(1, 0, 0, line.data());
        if (plat::OpenFileCount() != files || plat::GlobalBlockCount() != blocks) std::abort();
        if (code != 0)
            for (const char *o : kOutputs)
                if (std::filesystem::exists(o)) std::abort();
        // SORT's temporary index never outlives the command.
        if (std::filesystem::exists("JAXTEMP.NDX")) std::abort();
    }
    return 0;
}
