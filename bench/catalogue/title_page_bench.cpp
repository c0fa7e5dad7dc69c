// Filling a page of titles on a catalogue of 100,000 records in 26 categories, against a plain
// buffered read of the same records with the same test of each (stdio, record by record).
//
// Category A holds about two records in five; category Z one in a thousand, spread evenly over
// the table. The pages: the first, a middle and the last page of A, and the first page of Z,
// which passes over almost the whole table. Memory: the page reader holds one run of records
// (RecordScanner::kRunBytes) and at most 100 items, whatever the table's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_layout.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/record_scanner.h"
#include "catalogue/table_access.h"
#include "catalogue/title_page.h"
#include "platform/platform.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

using namespace catalogue;

constexpr uint32_t kRecords = 100000;
constexpr int kCategories = 26;

struct Catalogue {
    std::string dir, hostPath;
    std::vector<int> categoryOf;  // by record, from 0
};

char CategoryName(int c, char (&name)[30]) {
    std::memset(name, ' ', sizeof name);
    std::snprintf(name, sizeof name, "Category %c", 'A' + c);
    name[std::strlen(name)] = ' ';
    return name[9];
}

const Catalogue &Built() {
    static Catalogue built = [] {
        Catalogue c;
        c.dir = std::filesystem::temp_directory_path() / "vel-title-bench";
        std::filesystem::create_directories(c.dir + "/KELP");
        c.hostPath = c.dir + "/KELP/KELP2.DBF";
        std::string records;
        uint32_t seed = 777;
        for (uint32_t n = 0; n < kRecords; ++n) {
            seed = seed * 1103515245u + 12345u;
            int category = n % 1000 == 500 ? kCategories - 1
                           : (seed >> 8) % 5 < 2 ? 0
                                                 : 1 + int((seed >> 12) % uint32_t(kCategories - 2));
            c.categoryOf.push_back(category);
            CatalogueRecord r;
            std::memset(&r, ' ', sizeof r);
            char name[30];
            CategoryName(category, name);
            std::memcpy(r.category, name, 30);
            std::snprintf(r.title, sizeof r.title, "Form %07u", n + 1);
            r.title[std::strlen(r.title)] = ' ';
            records.append(reinterpret_cast<const char *>(&r), sizeof r);
        }
        const std::string bytes = tablebytes::TableOfRecordBytes(
            tablebytes::FieldsOf(kCatalogueLayout.fields, kCatalogueLayout.fieldCount), records);
        FILE *f = std::fopen(c.hostPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // The benchmark's own WIN.INI, beside its catalogue.
        setenv("VEL_WININI", (c.dir + "/WIN.INI").c_str(), 1);
        plat::WriteProfileString("ArdVel", "Path1", (c.dir + "/KELP").c_str());
        BuildKelpDir();
        errorbox::ErrorBoxSettings settings;
        settings.closeTable = CloseTable;
        errorbox::SetErrorBoxSettings(settings);
        return c;
    }();
    return built;
}

// The page's starting point: after record `last` (1-based; 1 for a first page).
struct PageCase {
    int category;
    int32_t last;
};

// The record after which a page of category c starts so that `following` of its records come
// after it (0: a first page).
int32_t LastBefore(const Catalogue &c, int category, int following) {
    int seen = 0;
    for (int32_t n = kRecords - 1; n >= 0; --n)
        if (c.categoryOf[size_t(n)] == category && ++seen == following + 1) return n + 1;
    return 1;
}

PageCase Case(int which) {
    const Catalogue &c = Built();
    switch (which) {
    case 0: return {0, 1};                                  // first page of A
    case 1: return {0, LastBefore(c, 0, 20000)};            // a middle page of A
    case 2: return {0, LastBefore(c, 0, 60)};               // the last page of A
    default: return {kCategories - 1, 1};                   // first page of Z, spread
    }
}

const char *const kNames[] = {"large_first", "large_middle", "large_last", "small_spread"};

void BM_TitlePage(benchmark::State &state) {
    PageCase pc = Case(int(state.range(0)));
    char category[30];
    CategoryName(pc.category, category);
    size_t titles = 0;
    for (auto _ : state) {
        OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout);
        TitlePage page;
        ReadPageForward(category, 1, pc.last, &page);
        CloseTable();
        titles = page.items.size();
        benchmark::DoNotOptimize(page.items.data());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["items"] = double(titles);
    state.counters["run_bytes"] = RecordScanner::kRunBytes;
}

// The same records read with stdio's buffered fread, one record at a time, tested the same way,
// until the page is full: the cost of reading the records a page passes over.
void BM_PlainBufferedRead(benchmark::State &state) {
    PageCase pc = Case(int(state.range(0)));
    char category[30];
    CategoryName(pc.category, category);
    const Catalogue &c = Built();
    size_t found = 0;
    for (auto _ : state) {
        FILE *f = std::fopen(c.hostPath.c_str(), "rb");
        int32_t first = pc.last > 1 ? pc.last + 1 : 1;
        std::fseek(f, long(kCatalogueLayout.headerLength) + long(first - 1) * 308, SEEK_SET);
        uint8_t record[308];
        found = 0;
        for (int32_t n = first; n <= int32_t(kRecords); ++n) {
            if (std::fread(record, 1, sizeof record, f) != sizeof record) break;
            if (ListedUnder(record, category) && ++found == 100) break;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["matches"] = double(found);
}

long ResidentKib() {
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The page reader's resident memory does not follow the table: the growth of the resident size
// over the spread page, which reads the whole table.
void BM_ResidentAfterSpreadPage(benchmark::State &state) {
    char category[30];
    CategoryName(kCategories - 1, category);
    Built();
    long before = ResidentKib();
    for (auto _ : state) {
        OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout);
        TitlePage page;
        ReadPageForward(category, 1, 1, &page);
        CloseTable();
    }
    state.counters["rss_growth_kib"] = double(ResidentKib() - before);
}

BENCHMARK(BM_TitlePage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBufferedRead)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResidentAfterSpreadPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
