// Random field layout listings (.NLX) turned into tables and into a text skeleton. Every input
// must give a result code and leave no file open and no block held; a failed SCOPY leaves none
// of its targets.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "fuzz/support/work_dir.h"

namespace {

void Setup() {
    static const bool ready = [] {
        velfuzz::EnterWorkDir();
        return true;
    }();
    (void)ready;
}

bool AnyTarget() {
    for (const char *name : {"FORM.DBF", "FORM.DBX", "FORM.DBY", "FORM.DBZ", "FORM.TXT"})
        if (std::filesystem::exists(name)) return true;
    return false;
}

void Clear() {
    for (const char *name : {"FORM.DBF", "FORM.DBX", "FORM.DBY", "FORM.DBZ", "FORM.TXT"})
        std::filesystem::remove(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Setup();
    std::ofstream("IN.NLX", std::ios::binary).write(reinterpret_cast<const char *>(data), std::streamsize(size));
    for (const char *target : {"FORM", "FORM.TXT"}) {
        Clear();
        int files = plat::OpenFileCount(), blocks = plat::GlobalBlockCount();
        std::string line = std::string("SCOPY IN.NLX ") + target;
        int16_t code = VELDB3JAX(1, 0, 0, line.data());
        if (plat::OpenFileCount() != files || plat::GlobalBlockCount() != blocks) std::abort();
        if (code != 0 && AnyTarget()) std::abort();
    }
    Clear();
    return 0;
}
