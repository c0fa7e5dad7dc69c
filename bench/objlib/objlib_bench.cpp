// Packing and growing a library of 200 objects of 8 KB: both rewrite the whole file through
// the temporary file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "objlib/objlib.h"
#include "platform/platform.h"

namespace {

// Times packing a library and adding an object to a full one, each on a file restored before every
// iteration. The library image is built once in memory, and a scratch directory made the current
// one receives it with the clock stopped, so the timed part holds just the library operation. The
// dialog handed to both operations is a stub without a list: it accepts each change, reports no
// items and no selection, and supplies only the object name that the benchmark sets.
class BenchDialog : public objlib::LibraryDialog {
public:
    plat::HWND window() override { return 1; }
    bool ClearList() override { return true; }
    int AddItem(std::string_view) override { return 0; }
    bool RemoveItem(int) override { return true; }
    int ItemCount() override { return 0; }
    int SelectedItem() override { return -1; }
    bool SelectItem(int) override { return true; }
    bool ItemText(int, std::string *) override { return false; }
    // No prefix is ever found, so the name being added looks new to the list on each iteration.
    objlib::ListSearch FindItemPrefix(std::string_view) override { return objlib::ListSearch::NotFound; }
    bool SelectionChanged() override { return true; }
    std::string NameText() override { return name; }
    void SetNameText(std::string_view) override {}
    int MarkedCount() override { return 0; }
    void SetMarkedCount(int) override {}
    void ShowTotal(int) override {}
    void EnablePack(bool) override {}
    void SetCaption(std::string_view) override {}
    std::string name;
};

// The directory's byte length, 66 * 200 = 13200, is stored in 16 bits, so this count must not
// exceed 992.
constexpr int kObjects = 200;
constexpr size_t kObjectBytes = 8192;

// A library of 200 objects in a full directory, every other one marked for deletion.
std::vector<char> BuildLibrary() {
    const uint32_t dataStart = 32 + 66 * kObjects;
    std::vector<char> b(dataStart + kObjects * kObjectBytes, 'x');
    // Zeroing the header and directory leaves each name followed by zero bytes, since only the
    // name's own characters are copied in.
    std::fill(b.begin(), b.begin() + dataStart, 0);
    plat::StoreU16(&b[0], 1);
    plat::StoreU16(&b[2], 11);
    plat::StoreU16(&b[6], 0xFFFF);
    plat::StoreU16(&b[8], kObjects);
    plat::StoreU16(&b[10], kObjects);
    plat::StoreU16(&b[12], 32);
    plat::StoreU16(&b[14], 66 * kObjects);
    for (int i = 0; i < kObjects; ++i) {
        char *e = &b[32 + 66 * size_t(i)];
        e[0] = i % 2 ? '*' : ' ';
        std::string name = "Object" + std::to_string(i);
        name.copy(e + 1, name.size());
        // Offsets count from the start of the file: the directory ends at 32 + 13200 = 13232, so
        // object 0 lies there and object 1 at 21424.
        plat::StoreU32(e + 42, uint32_t(dataStart + i * kObjectBytes));
        e[46] = i % 2;
    }
    return b;
}

// Changes the working directory and environment of the whole process; Reset writes to a relative
// path and so depends on that directory still being current.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/libbench-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::current_path(dir);
        setenv("VEL_WININI", (dir + "/WIN.INI").c_str(), 1);
        library = BuildLibrary();
    }
    ~Scratch() {
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
    }
    void Reset() const {
        FILE *f = std::fopen("VelUser.lbx", "wb");
        std::fwrite(library.data(), 1, library.size(), f);
        std::fclose(f);
    }
    std::string dir;
    std::vector<char> library;
};

void BM_PackLibrary(benchmark::State &state) {
    // Static because the benchmark library may call this function several times while settling the
    // iteration count; the directory and image are then made once.
    static Scratch scratch;
    BenchDialog dialog;
    const objlib::LibraryPaths paths = objlib::BuildLibraryPaths();
    for (auto _ : state) {
        state.PauseTiming();
        scratch.Reset();
        state.ResumeTiming();
        if (!objlib::PackLibrary(dialog, paths).ok()) state.SkipWithError("pack failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scratch.library.size()));
}
BENCHMARK(BM_PackLibrary)->Unit(benchmark::kMillisecond);

void BM_AddGrowingTheDirectory(benchmark::State &state) {
    static Scratch scratch;
    BenchDialog dialog;
    dialog.name = "New object";
    const objlib::LibraryPaths paths = objlib::BuildLibraryPaths();
    for (auto _ : state) {
        state.PauseTiming();
        scratch.Reset();
        state.ResumeTiming();
        // Declared inside the loop so that the guard is destroyed before the next iteration
        // rewrites the file.
        plat::FileGuard file;
        if (!objlib::AddObject(dialog, paths, &file).ok()) state.SkipWithError("add failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scratch.library.size()));
}
BENCHMARK(BM_AddGrowingTheDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
