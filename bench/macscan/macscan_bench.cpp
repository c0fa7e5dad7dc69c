// How fast MACSCAN reads a macro file, and that its memory does not grow with the file: the
// files are 1, 10 and 100 MB of raster rows (binary data, ESC bytes included), font selections
// and text, as a printer macro holds them.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "macscan/macscan.h"
#include "macscan/work_area.h"

namespace {

std::atomic<long> g_allocations{0};

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Appends one escape sequence: ESC and the text behind it.
void AddSequence(std::string &page, const std::string &text) {
    page.push_back('\x1b');
    page.append(text);
}

// One page of a macro: page set-up, a few font selections with text, and raster rows.
std::string MacroPage(std::mt19937 &random) {
    std::string page;
    AddSequence(page, "&f1Y");
    AddSequence(page, "&f0X");
    AddSequence(page, "&l1O");
    AddSequence(page, "*t300R");
    for (int font = 0; font < 4; ++font) {
        AddSequence(page, "(8U");
        AddSequence(page, "(s0p" + std::to_string(10 + font) + "h12v0s" + std::to_string(font % 2) + "b3T");
        page.append("Quarterly statement, page text set in the macro's own font.\r\n");
    }
    AddSequence(page, "*r1A");
    for (int row = 0; row < 200; ++row) {
        const int width = 40 + static_cast<int>(random() % 80);
        AddSequence(page, "*b" + std::to_string(width) + "W");
        for (int i = 0; i < width; ++i) page.push_back(static_cast<char>(random() & 0xFF));
    }
    AddSequence(page, "*rB\f");
    AddSequence(page, "&f1X");
    return page;
}

// A macro file of `megabytes` MB in a fresh temporary directory; removed with the object.
class MacroFile {
public:
    // Fills the file with pages from `makePage`.
    template <typename PageMaker>
    MacroFile(long megabytes, PageMaker makePage) {
        std::string dir = (std::filesystem::temp_directory_path() / "macscan-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        dir_ = dir;
        path_ = dir + "/BENCH.HPX";
        std::mt19937 random(42);
        std::ofstream out(path_, std::ios::binary);
        const long target = megabytes * 1024 * 1024;
        long written = 0;
        while (written < target) {
            const std::string page = makePage(random);
            out.write(page.data(), static_cast<std::streamsize>(page.size()));
            written += static_cast<long>(page.size());
        }
        size_ = written;
    }
    ~MacroFile() { std::filesystem::remove_all(dir_); }
    const std::string &path() const { return path_; }
    long size() const { return size_; }

private:
    std::string dir_;
    std::string path_;
    long size_ = 0;
};

// The worst case for the font list: nothing but font selections, 150 different ones, so that
// every selection is compared with all 99 listed lines.
std::string FontSelections(std::mt19937 &) {
    std::string page;
    for (int size = 1; size <= 150; ++size) {
        AddSequence(page, "(s" + std::to_string(size) + "V");
        page.push_back('.');
    }
    return page;
}

void Measure(benchmark::State &state, const MacroFile &file) {
    std::FILE *sink = std::fopen("/dev/null", "w");
    const std::string tail = " " + file.path();
    if (macscan::RunMacScan(tail, sink) != macscan::kExitReport) state.SkipWithError("no report");
    const long rssBefore = MaxRssKb();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(macscan::RunMacScan(tail, sink));
        allocations = g_allocations.load() - before;
    }
    std::fclose(sink);
    state.SetBytesProcessed(state.iterations() * file.size());
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    state.counters["work_area_bytes"] = macscan::kWorkAreaSize;
    // Heap allocations in one run (the path and the platform's bookkeeping): the same for
    // every file size.
    state.counters["heap_allocs_per_run"] = static_cast<double>(allocations);
    state.counters["max_rss_growth_kB"] = static_cast<double>(MaxRssKb() - rssBefore);
}
void BM_ScanMacroFile(benchmark::State &state) { Measure(state, MacroFile(state.range(0), MacroPage)); }
BENCHMARK(BM_ScanMacroFile)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ScanFontSelections(benchmark::State &state) { Measure(state, MacroFile(state.range(0), FontSelections)); }
BENCHMARK(BM_ScanFontSelections)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

void *operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
