// What the flushes of a rewrite cost: PACK in place, REINDEX and FIELD ADD put a complete new
// file in the place of the old one, and flush it to the disk first (and the directory after),
// so that a power cut never finds the table's name on a file whose data did not reach the disk.
// Each is timed with the flushes (as the engine runs) and with them turned off
// (plat::SetFileFlushes(false)), best of three:
//   PACK of the catalogue table (1,000,000 records of 308 bytes, 10 % marked) in place
//   REINDEX of its TITLE index (C50)
//   FIELD ADD on a table without records (the whole file is its header), per command
// Without the flushes the kernel writes the same data back later; the time with them is the time
// until the data is on the disk.
//
// Run from a release build: flush_bench [--records N] [--dir DIR].
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_measure.h"
#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "samplegen.h"

namespace {

using jaxbench::CopyFile;
using jaxbench::Measure;
using jaxbench::Time;

void Jax(const std::string &line) { jaxbench::JaxOrExit(line); }

constexpr int kFieldAdds = 50;

// FIELD ADD of kFieldAdds fields, one command each, on a new table.
void AddFields() {
    for (int i = 0; i < kFieldAdds; ++i) Jax("FIELD ADD E F" + std::to_string(i) + " C 10");
}

}  // namespace

int main(int argc, char **argv) {
    uint32_t records = 1000000;
    std::string dir = jaxbench::EnterBenchDirectory(argc, argv, &records, "jaxflushbench");
    if (dir.empty()) return 1;

    jaxsample::SampleOptions options;
    options.records = records;
    options.markedPercent = 10;
    if (!jaxsample::WriteSampleTable("CAT.DBF", options)) return 1;
    const double mb = double(std::filesystem::file_size("CAT.DBF")) / 1e6;
    std::printf("table: CAT.DBF, %u records, %.0f MB, 10 %% marked\n\n", records, mb);
    int16_t channel = VELDB3JAXGETID(0);
    Jax("INDEX CAT TITLE CATT");

    std::printf("%-40s %12s %12s %8s\n", "", "flushed", "not flushed", "ratio");
    auto row = [](const char *what, const Measure &with, const Measure &without, double scale,
                  const char *unit) {
        std::printf("%-40s %9.3f %s %9.3f %s %7.2fx\n", what, with.seconds * scale, unit,
                    without.seconds * scale, unit, with.seconds / without.seconds);
    };
    auto both = [](const std::function<void()> &work, const std::function<void()> &before,
                   Measure *with, Measure *without) {
        plat::SetFileFlushes(true);
        *with = Time(work, before);
        plat::SetFileFlushes(false);
        *without = Time(work, before);
        plat::SetFileFlushes(true);
    };

    Measure with, without;
    both([] { Jax("PACK T"); }, [] { CopyFile("CAT.DBF", "T.DBF"); }, &with, &without);
    row("PACK in place", with, without, 1, "s ");
    both([] { Jax("REINDEX CAT CATT"); }, {}, &with, &without);
    row("REINDEX on TITLE", with, without, 1, "s ");
    both(AddFields, [] {
        std::filesystem::remove("E.DBF");
        Jax("CREATE E");
    }, &with, &without);
    row("FIELD ADD (one command)", with, without, 1000.0 / kFieldAdds, "ms");

    VELDB3JAXRETID(channel);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
