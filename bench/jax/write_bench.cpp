// EXPORT, IMPORT and COPY on a table of 1,000,000 catalogue records (308 MB), side by side with
// a sequential copy of the table with 1 MiB blocks:
//   EXPORT to SDF                       goal: at most 2 x the copy
//   EXPORT to ACDL and to MRG           goal: at most 4 x the copy
//   IMPORT of each exported file        goal: at most 2 x its export
//   COPY of every record                goal: at most 2 x the copy
// For each: the time (best of three, files in the page cache), the table's megabytes per
// second, and the growth of the resident memory during the command, which must not depend on
// the table's size (run with --records 100000 to compare).
//
// Run from a release build: write_bench [--records N] [--dir DIR].
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_measure.h"
#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "samplegen.h"

namespace {

using jaxbench::CopyFile;
using jaxbench::Measure;
using jaxbench::Time;

void Jax(const std::string &line) { jaxbench::JaxOrExit(line); }

void Remove(const char *name) { std::filesystem::remove(name); }

}  // namespace

int main(int argc, char **argv) {
    uint32_t records = 1000000;
    std::string dir = jaxbench::EnterBenchDirectory(argc, argv, &records, "jaxwritebench");
    if (dir.empty()) return 1;

    jaxsample::SampleOptions options;
    options.records = records;
    if (!jaxsample::WriteSampleTable("CAT.DBF", options)) return 1;
    const double mb = double(std::filesystem::file_size("CAT.DBF")) / 1e6;
    std::printf("table: CAT.DBF, %u records of %u bytes, %.0f MB, no marked records\n\n", records,
                jaxsample::SampleRecordLength(options.kind), mb);
    int16_t channel = VELDB3JAXGETID(0);

    std::printf("%-34s %9s %7s  %-22s %8s %12s\n", "", "time", "ratio", "goal", "MB/s", "memory growth");
    auto row = [&](const char *what, const Measure &m, double reference, const char *goal) {
        std::printf("%-34s %7.3f s %6.2fx  %-22s %8.0f %9.1f MiB\n", what, m.seconds,
                    m.seconds / reference, goal, mb / m.seconds, m.peakMiB);
    };
    Measure copy = Time([] { CopyFile("CAT.DBF", "PLAIN.DBF"); }, [] { Remove("PLAIN.DBF"); });
    Remove("PLAIN.DBF");
    row("sequential copy, 1 MiB blocks", copy, copy.seconds, "");

    struct Format {
        const char *name, *file;
        double goal;
    };
    const Format formats[] = {{"SDF", "OUT.SDF", 2}, {"ACDL", "OUT.ACD", 4}, {"MRG", "OUT.MRG", 4}};
    for (const Format &f : formats) {
        std::string what = std::string("EXPORT to ") + f.name;
        std::string goal = "<= " + std::to_string(int(f.goal)) + " x copy";
        const char *file = f.file;
        Measure e = Time([&] { Jax(std::string("EXPORT CAT OUT ") + f.name); }, [file] { Remove(file); });
        row(what.c_str(), e, copy.seconds, goal.c_str());
        std::string back = std::string("IMPORT of the ") + f.name + " file";
        Measure i = Time([&] { Jax(std::string("IMPORT OUT BACK ") + f.name); },
                         [] {
                             Remove("BACK.DBF");
                             Jax("SCOPY CAT BACK");
                         });
        row(back.c_str(), i, e.seconds, "<= 2 x its export");
        Remove(file);
    }
    Remove("BACK.DBF");
    Measure c = Time([] { Jax("COPY CAT BACK"); },
                     [] {
                         Remove("BACK.DBF");
                         Jax("SCOPY CAT BACK");
                     });
    row("COPY of every record", c, copy.seconds, "<= 2 x copy");
    // The field-by-field path: a target of two of the fields, in the other order.
    Measure f = Time([] { Jax("COPY CAT PART"); },
                     [] {
                         Remove("PART.DBF");
                         Jax("CREATE PART");
                         Jax("FIELD ADD PART CATEGORY C 30");
                         Jax("FIELD ADD PART TITLE C 50");
                     });
    row("COPY into CATEGORY and TITLE only", f, copy.seconds, "(field by field)");

    VELDB3JAXRETID(channel);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
