// What the JAX benchmarks share: running a command line, their working directory, timing a
// piece of work (best of three, with the growth of the resident memory while it ran) and the
// speed-of-light copy of a file with 1 MiB blocks.
#pragma once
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

#include "jax/jaxapi.h"

namespace jaxbench {

inline constexpr size_t kBlock = 1u << 20;
inline constexpr int kRuns = 3;

// Resident memory now and its peak since the last reset, in MiB (the kernel's figures).
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
inline double StatusMiB(const char *key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0;
}

struct Measure {
    double seconds = 1e30;
    double peakMiB = 0;  // the most the resident size rose above its level at the start
};

// Best of kRuns; `before` runs untimed ahead of each run (removing the last run's output).
inline Measure Time(const std::function<void()> &work, const std::function<void()> &before = {}) {
    Measure m;
    for (int i = 0; i < kRuns; ++i) {
        if (before) before();
        ResetPeak();
        double resident = StatusMiB("VmRSS:");
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        m.seconds = std::min(m.seconds, d.count());
        m.peakMiB = std::max(m.peakMiB, StatusMiB("VmHWM:") - resident);
    }
    return m;
}

// Runs a command line on channel 1; a failure ends the benchmark.
inline void JaxOrExit(const std::string &line) {
    int16_t code = VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    if (code != 0) {
        std::fprintf(stderr, "%s gave %d\n", line.c_str(), code);
        std::exit(1);
    }
}

// The command line's --records N (into *records) and --dir DIR, and the working directory: DIR,
// or a new temporary one named from `prefix`, made current with a WIN.INI name of its own.
// Empty when no directory could be made.
inline std::string EnterBenchDirectory(int argc, char **argv, uint32_t *records, const char *prefix) {
    std::string dir;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0) *records = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (dir.empty()) {
        std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (mkdtemp(templ.data()) == nullptr) return {};
        dir = templ;
    }
    std::filesystem::current_path(dir);
    setenv("VEL_WININI", (std::filesystem::path(dir) / "WIN.INI").c_str(), 1);
    return dir;
}

inline void CopyFile(const std::string &from, const std::string &to) {
    int in = open(from.c_str(), O_RDONLY), out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(kBlock);
    ssize_t n;
    while ((n = read(in, buffer.data(), buffer.size())) > 0)
        if (write(out, buffer.data(), size_t(n)) != n) break;
    close(in);
    close(out);
}

}  // namespace jaxbench
