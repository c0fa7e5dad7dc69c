// The JAX commands on tables of 1,000,000 records, side by side with speed-of-light programs
// that do the same work with no engine around it:
//   scan   1 MiB reads, memcmp at the field
//   sort   the keys extracted into memory and stably sorted
//   copy   1 MiB reads and writes
//   gather the records of a table copied in a given order from a read-only map of the file, in
//          1 MiB output blocks
// Run from a release build: jax_bench [--records N] [--dir DIR] [--scans (no INDEX/SORT)]. The tables are generated in
// DIR (default: a fresh directory under /tmp) and removed at the end. Every figure is the best
// of three runs with the file in the page cache.
#include <fcntl.h>
#include <sys/mman.h>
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
#include "ndxcheck.h"
#include "platform/platform.h"
#include "samplegen.h"
#include "tablestore/tablestore.h"

namespace {

using jaxbench::CopyFile;
using jaxbench::kBlock;

// The catalogue record: deletion mark, TITLE at 1 (50), CATEGORY at 51 (30), FILENAME at 81.
constexpr int kTitleOffset = 1, kTitleWidth = 50, kCategoryOffset = 51, kCategoryWidth = 30;
// The numeric record: ID at 1 (10), AMOUNT at 11 (12).
constexpr int kAmountOffset = 11, kAmountWidth = 12;

// The best of three runs' times.
double Seconds(const std::function<void()> &work, const std::function<void()> &before = {}) {
    return jaxbench::Time(work, before).seconds;
}

struct TableShape {
    uint32_t header = 0, record = 0, count = 0;
};

TableShape ShapeOf(const std::string &path) {
    unsigned char h[32];
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char *>(h), 32);
    return {plat::LoadU16(h + 8), plat::LoadU16(h + 10), plat::LoadU32(h + 4)};
}

// Calls f(record) for every record, reading 1 MiB at a time.
template <typename F>
void ScanRecords(const std::string &path, F f) {
    TableShape s = ShapeOf(path);
    int fd = open(path.c_str(), O_RDONLY);
    std::vector<char> buffer(kBlock / s.record * s.record);
    off_t at = s.header;
    uint64_t left = uint64_t(s.count) * s.record;
    while (left > 0) {
        size_t want = std::min<uint64_t>(buffer.size(), left);
        ssize_t got = pread(fd, buffer.data(), want, at);
        if (got <= 0) break;
        for (ssize_t i = 0; i + ssize_t(s.record) <= got; i += s.record) f(buffer.data() + i);
        at += got;
        left -= got;
    }
    close(fd);
}

// The plain gather copy: the header as it stands, then record order[0], order[1], ... (1-based
// numbers) taken from a read-only map of the source, in 1 MiB output blocks; with `flush` the
// target is flushed to the disk (fsync) before it is closed, as SORT flushes its target before
// the target takes its name.
void GatherCopy(const std::string &from, const std::string &to, const std::vector<uint32_t> &order,
                bool flush = false) {
    TableShape s = ShapeOf(from);
    int in = open(from.c_str(), O_RDONLY), out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t size = size_t(s.header) + size_t(s.count) * s.record;
    auto *map = static_cast<const char *>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in, 0));
    std::vector<char> block(kBlock / s.record * s.record);
    if (write(out, map, s.header) != ssize_t(s.header)) std::abort();
    size_t used = 0;
    for (uint32_t r : order) {
        std::memcpy(block.data() + used, map + s.header + size_t(r - 1) * s.record, s.record);
        used += s.record;
        if (used == block.size()) {
            if (write(out, block.data(), used) != ssize_t(used)) std::abort();
            used = 0;
        }
    }
    if (write(out, block.data(), used) != ssize_t(used)) std::abort();
    if (flush && fsync(out) != 0) std::abort();
    munmap(const_cast<char *>(map), size);
    close(in);
    close(out);
}

// Whether two tables hold the same records, byte for byte (their headers differ by the date).
bool SameRecords(const std::string &a, const std::string &b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::string p((std::istreambuf_iterator<char>(x)), {}), q((std::istreambuf_iterator<char>(y)), {});
    TableShape s = ShapeOf(a);
    return p.size() == q.size() && p.compare(s.header, std::string::npos, q, s.header, std::string::npos) == 0;
}

int16_t Jax(const std::string &line, JaxResultBlock *block = nullptr) {
    JaxResultBlock local{};
    if (block == nullptr) block = &local;
    block->commandText = line.c_str();
    int16_t code = VELDB3JAX(1, 0, 1, block);
    if (code != 0) std::fprintf(stderr, "  %s gave %d\n", line.c_str(), code);
    return code;
}

void Row(const char *what, double seconds, double reference, const char *goal, double peak) {
    std::printf("%-44s %8.3f s  %6.2fx  %-14s %7.1f MiB\n", what, seconds, seconds / reference,
                goal, peak);
}

}  // namespace

int main(int argc, char **argv) {
    uint32_t records = 1000000;
    std::string dir;
    bool scansOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scans") == 0) scansOnly = true;
        if (i + 1 >= argc) continue;
        if (std::strcmp(argv[i], "--records") == 0) records = std::strtoul(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (dir.empty()) {
        std::string templ = (std::filesystem::temp_directory_path() / "jaxbenchXXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) return 1;
        dir = templ;
    }
    std::filesystem::current_path(dir);
    setenv("VEL_WININI", (std::filesystem::path(dir) / "WIN.INI").c_str(), 1);
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) { return int16_t{plat::kIdYes}; });

    jaxsample::SampleOptions cat;
    cat.records = records;
    cat.markedPercent = 10;
    jaxsample::SampleOptions num = cat;
    num.kind = jaxsample::SampleKind::Numeric;
    num.markedPercent = 0;
    if (!jaxsample::WriteSampleTable("CAT.DBF", cat) || !jaxsample::WriteSampleTable("NUM.DBF", num))
        return 1;
    std::printf("tables: CAT.DBF %u records of %u bytes (%.0f MB, 10%% marked), NUM.DBF %u of %u\n\n",
                records, jaxsample::SampleRecordLength(cat.kind),
                records * double(jaxsample::SampleRecordLength(cat.kind)) / 1e6, records,
                jaxsample::SampleRecordLength(num.kind));
    int16_t channel = VELDB3JAXGETID(0);

    // ---- speed of light ----
    uint64_t sink = 0;
    char legal[kCategoryWidth];
    std::memset(legal, ' ', sizeof legal);
    std::memcpy(legal, "Legal", 5);
    double scan = Seconds([&] {
        ScanRecords("CAT.DBF", [&](const char *r) {
            sink += std::memcmp(r + kCategoryOffset, legal, kCategoryWidth) == 0;
        });
    });
    std::vector<uint32_t> titleOrder;  // the record numbers in TITLE order, from the last sort
    auto extractSort = [&](int offset, int width) {
        std::vector<std::pair<std::string_view, uint32_t>> keys;
        std::vector<char> all;
        all.reserve(size_t(records) * width);
        ScanRecords("CAT.DBF", [&](const char *r) { all.insert(all.end(), r + offset, r + offset + width); });
        keys.reserve(records);
        for (uint32_t i = 0; i < records; ++i)
            keys.push_back({std::string_view(all.data() + size_t(i) * width, width), i + 1});
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        sink += keys[0].second;
        if (offset == kTitleOffset) {
            titleOrder.clear();
            for (const auto &k : keys) titleOrder.push_back(k.second);
        }
    };
    double sortTitles = Seconds([&] { extractSort(kTitleOffset, kTitleWidth); });
    // The records in TITLE order: a plain gather copy, and the speed of light of SORT by TITLE
    // (extract the keys, sort them, write the records in that order).
    double gather = Seconds([&] { GatherCopy("CAT.DBF", "GATHER.DBF", titleOrder); });
    double gatherFlushed = Seconds([&] { GatherCopy("CAT.DBF", "GATHER.DBF", titleOrder, true); });
    double sortTitlesLight = sortTitles + gather;
    double sortCategories = Seconds([&] { extractSort(kCategoryOffset, kCategoryWidth); });
    double sortAmounts = Seconds([&] {
        std::vector<std::pair<double, uint32_t>> keys;
        keys.reserve(records);
        uint32_t n = 0;
        ScanRecords("NUM.DBF", [&](const char *r) {
            keys.push_back({std::strtod(std::string(r + kAmountOffset, kAmountWidth).c_str(), nullptr), ++n});
        });
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        sink += keys[0].second;
    });
    double copy = Seconds([&] { CopyFile("CAT.DBF", "COPY.DBF"); });
    std::filesystem::remove("COPY.DBF");

    std::printf("%-44s %8s    %6s   %-14s %s\n", "", "time", "ratio", "goal", "memory growth");
    Row("speed of light: scan, 1 MiB reads, memcmp", scan, scan, "", 0);
    Row("speed of light: extract + stable sort TITLE", sortTitles, sortTitles, "", 0);
    Row("speed of light: extract + stable sort CATEGORY", sortCategories, sortCategories, "", 0);
    Row("speed of light: extract + stable sort AMOUNT", sortAmounts, sortAmounts, "", 0);
    Row("speed of light: copy, 1 MiB blocks", copy, copy, "", 0);
    Row("speed of light: gather copy in TITLE order", gather, gather, "", 0);
    Row("speed of light: the same gather, then fsync", gatherFlushed, gatherFlushed, "", 0);
    Row("speed of light: SORT by TITLE (sort + gather)", sortTitlesLight, sortTitlesLight, "", 0);
    std::printf("\n");

    // ---- the commands ----
    auto measure = [&](const char *what, const std::string &line, double reference,
                       const char *goal, const std::function<void()> &before = {}) {
        jaxbench::Measure m = jaxbench::Time([&] { Jax(line); }, before);
        Row(what, m.seconds, reference, goal, m.peakMiB);
        return m;
    };
    measure("COUNT CATEGORY=Legal", "COUNT CAT CATEGORY=Legal", scan, "<= 1.5 x scan");
    measure("COUNT CATEGORY=Legal AND TITLE=Simple...", "COUNT CAT CATEGORY=Legal AND TITLE=Simple...",
            scan, "<= 1.5 x scan");
    std::string last = "LOCATE CAT FILENAME=F";
    last += std::to_string(1000000 + records);
    last += ".VOR";
    measure("LOCATE of the last record (FILENAME=...)", last, scan,
            "<= 1.5 x scan");
    auto drop = [](const char *name) { return [name] { std::filesystem::remove(name); }; };
    measure("PACK (10 % marked) into a target", "PACK CAT CATP", copy, "<= 2 x copy", drop("CATP.DBF"));
    if (scansOnly) {
        VELDB3JAXRETID(channel);
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
        return 0;
    }
    measure("INDEX on TITLE (C50)", "INDEX CAT TITLE CATT", sortTitles, "<= 3 x sort", drop("CATT.NDX"));
    measure("INDEX on AMOUNT (N12.2)", "INDEX NUM AMOUNT NUMA", sortAmounts, "<= 3 x sort",
            drop("NUMA.NDX"));
    measure("SORT by CATEGORY", "SORT CAT CATEGORY CATS", sortCategories + copy,
            "<= 3 x (sort+copy)", drop("CATS.DBF"));
    measure("SORT by TITLE (distinct keys)", "SORT CAT TITLE CATS1", sortTitlesLight,
            "<= 2.5 x light", drop("CATS1.DBF"));
    jaxbench::Measure through = measure("SORT through the TITLE index", "SORT CAT CATT.NDX CATS3", gather,
                                        "<= 2 x gather", drop("CATS3.DBF"));
    // SORT flushes its target before the target takes its name; the plain gather does not.
    Row("  the same against the gather with fsync", through.seconds, gatherFlushed, "", through.peakMiB);
    plat::SetFileFlushes(false);
    measure("SORT through the TITLE index, flushes off", "SORT CAT CATT.NDX CATS3", gather, "<= 2 x gather",
            drop("CATS3.DBF"));
    measure("SORT by TITLE, flushes off", "SORT CAT TITLE CATS1", sortTitlesLight, "<= 2.5 x light",
            drop("CATS1.DBF"));
    plat::SetFileFlushes(true);
    // The last runs' targets stay.
    std::printf("records of both SORTs the same bytes as the gather copy: %s\n",
                SameRecords("CATS1.DBF", "GATHER.DBF") && SameRecords("CATS3.DBF", "GATHER.DBF") ? "yes" : "NO");

    // LOCATE through the index: pages read against the tree's height.
    ndx::Report report = ndx::Check((std::filesystem::path(dir) / "CATT.NDX").string());
    JaxResultBlock block{};
    const std::string seekLine = "LOCATE CAT 'TITLE=Simple Lease Agreement' CATT.NDX";
    Jax(seekLine, &block);  // brings the pages into the page cache
    plat::fault::Reset();
    Jax(seekLine, &block);
    int reads = plat::fault::Calls(plat::fault::Op::Read);
    constexpr int kSeeks = 1000;
    double seek = Seconds([&] {
        for (int i = 0; i < kSeeks; ++i) Jax(seekLine, &block);
    }) / kSeeks;
    // The index pages the search itself reads: the seek on a freshly attached index (its
    // order not yet known), without the header, the key expression page and the table's
    // header and field descriptors that the command reads around it.
    int pages = -1;
    {
        plat::FileGuard file(ts::OpenEngineFile("CATT.NDX", ts::OpenMode::ReadShared, ts::FileRole::Index));
        ts::OpenIndex index;
        if (file.valid() && index.Attach(file.get(), "CATT.NDX")) {
            std::string value = "Simple Lease Agreement";
            value.resize(index.header().keyLength, ' ');
            ts::IndexEntryText entry;
            plat::fault::Reset();
            if (ts::IndexSeek(index, value, ts::ComparisonType::Equal, &entry))
                pages = plat::fault::Calls(plat::fault::Op::Read);
        }
    }
    std::printf("\nLOCATE through the index: %.1f us a command, %d reads in all (the index header, "
                "the key expression page, the table's header and key field, the index pages); "
                "the search reads %d index pages; tree height %d (goal: pages read = height)\n",
                seek * 1e6, reads, pages, report.depth);
    (void)sink;
    VELDB3JAXRETID(channel);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
