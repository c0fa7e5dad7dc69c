// Index benchmark through the record interface, in one run per key kind:
//   N DBM_INSERT_KEYs (50-byte character keys in random and in ascending order, numeric keys),
//   then S DBM_SEEK_KEYs of random existing keys, then a whole DBM_FIRST/DBM_NEXT walk, then S
//   DBM_DELETE_KEYs of distinct existing keys;
// each with time per operation and platform file calls (one system call each) per operation.
// Beside it the speed of light: one random 512-byte pread per tree level, as many seeks.
//
//   index_bench [N=1000000] [S=100000] [DIR=/tmp] [random|ascending|numeric|all]
// Run one kind per process to read each kind's peak resident size on its own. The time spent
// making the keys is measured alone and taken off.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ndxcheck.h"
#include "platform/platform.h"
#include "tablestore/tablestore.h"

namespace {

using Clock = std::chrono::steady_clock;
using plat::fault::Op;

struct Calls {
    long reads, writes, seeks;
    static Calls Now() {
        return {plat::fault::Calls(Op::Read), plat::fault::Calls(Op::Write), plat::fault::Calls(Op::Seek)};
    }
    Calls operator-(const Calls &o) const { return {reads - o.reads, writes - o.writes, seeks - o.seeks}; }
};

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void Report(const char *what, long ops, double seconds, Calls c) {
    std::printf("  %-10s %9ld ops  %8.3f us/op  reads %.2f  writes %.2f  seeks %.2f  syscalls %.2f per op\n",
                what, ops, seconds * 1e6 / double(ops), double(c.reads) / double(ops),
                double(c.writes) / double(ops), double(c.seeks) / double(ops),
                double(c.reads + c.writes + c.seeks) / double(ops));
}

long g_startRss = 0;

int32_t Msg(int16_t message, ParmBlock *pb, const char *name = nullptr) {
    return ts::RecordInterface(1, message, pb, const_cast<char *>(name));
}

enum class Kind { CharRandom, CharAscending, Numeric };

// Key i of a run, made again whenever needed, so that the benchmark itself holds no keys and
// the resident size is the record interface's.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

void MakeKey(Kind kind, uint64_t i, char *key) {
    switch (kind) {
    case Kind::CharRandom: std::snprintf(key, 64, "%016llx", (unsigned long long)Mix(i)); break;
    case Kind::CharAscending: std::snprintf(key, 64, "%016llu", (unsigned long long)i); break;
    case Kind::Numeric: std::snprintf(key, 64, "%.2f", double(Mix(i) % 100000000000ull) / 100); break;
    }
}

// The time the benchmark itself spends making `count` keys (number i of key s from `pick`),
// taken off the figures of the operations that use them.
template <typename Pick>
double KeyMaking(Kind kind, long count, Pick pick) {
    volatile char sink = 0;
    auto start = Clock::now();
    for (long s = 0; s < count; ++s) {
        char key[64];
        MakeKey(kind, pick(s), key);
        sink = char(sink + key[3]);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Random 512-byte preads, `levels` a seek, at random pages of the file: the floor for a seek
// that reads one page per level.
double SpeedOfLight(const std::string &path, int levels, long seeks) {
    int fd = open(path.c_str(), O_RDONLY);
    off_t pages = lseek(fd, 0, SEEK_END) / 512;
    std::mt19937_64 rng(7);
    char page[512];
    auto start = Clock::now();
    for (long s = 0; s < seeks; ++s)
        for (int l = 0; l < levels; ++l)
            if (pread(fd, page, 512, off_t(rng() % uint64_t(pages)) * 512) != 512) std::abort();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(fd);
    return seconds;
}

void Run(Kind kind, const char *title, long n, long seeks, const std::string &dir) {
    std::string name = dir + "/BENCH.NDX";
    std::remove(name.c_str());
    ParmBlock pb{};
    std::strcpy(pb.key, "FIELD");
    pb.keyType = kind == Kind::Numeric ? 1 : 0;
    pb.keyLength = 50;
    pb.decimals = 2;
    pb.indexName = name.c_str();
    if (Msg(DBM_CREATE_INDEX, &pb, name.c_str()) != 0 || Msg(DBM_OPEN_INDEX, &pb, name.c_str()) != 0) {
        std::fprintf(stderr, "cannot create %s: %d\n", name.c_str(), ts::ErrorCell());
        std::exit(1);
    }
    std::printf("%s\n", title);

    Calls before = Calls::Now();
    auto start = Clock::now();
    for (long i = 0; i < n; ++i) {
        ParmBlock k{};
        MakeKey(kind, uint64_t(i), k.key);
        k.recno = uint32_t(i + 1);
        k.duplicates = 1;
        k.afterEqual = 1;
        if (Msg(DBM_INSERT_KEY, &k) != 0) {
            std::fprintf(stderr, "insert %ld failed: %d\n", i, ts::ErrorCell());
            std::exit(1);
        }
    }
    double insertSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    insertSeconds -= KeyMaking(kind, n, [](long i) { return uint64_t(i); });
    Report("insert", n, insertSeconds, Calls::Now() - before);

    std::mt19937_64 pick(3);
    before = Calls::Now();
    start = Clock::now();
    for (long s = 0; s < seeks; ++s) {
        ParmBlock k{};
        MakeKey(kind, pick() % uint64_t(n), k.key);
        if (Msg(DBM_SEEK_KEY, &k) != 0) {
            std::fprintf(stderr, "seek failed: %d\n", ts::ErrorCell());
            std::exit(1);
        }
    }
    double seekSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::mt19937_64 again(3);
    seekSeconds -= KeyMaking(kind, seeks, [&](long) { return again() % uint64_t(n); });
    Report("seek", seeks, seekSeconds, Calls::Now() - before);

    before = Calls::Now();
    start = Clock::now();
    long walked = 1;
    int32_t last = Msg(DBM_FIRST, &pb);
    for (;;) {
        int32_t r = Msg(DBM_NEXT, &pb);
        if (r == last && walked >= n) break;
        last = r;
        ++walked;
    }
    Calls walk = Calls::Now() - before;
    Report("walk", walked, std::chrono::duration<double>(Clock::now() - start).count(), walk);
    long rss = PeakRssKb();
    Msg(DBM_CLOSE_INDEX, nullptr);

    ndx::Options options{kind == Kind::Numeric ? 2 : -1, false};
    ndx::Report tree = ndx::Check(name, options);
    uint64_t leaves = 0;
    for (const auto &p : tree.pages) leaves += p.leaf;
    std::printf("  tree: %llu keys, depth %d, %u pages, %llu leaves, %s; walk read %ld pages\n",
                (unsigned long long)tree.keys, tree.depth, tree.nextFree - 1, (unsigned long long)leaves,
                tree.ok() ? "sound" : tree.problems.front().c_str(), walk.reads);
    double light = SpeedOfLight(name, tree.depth, seeks);
    std::printf("  speed of light: %d random preads a seek: %.3f us/seek; seek / light = %.2f\n",
                tree.depth, light * 1e6 / double(seeks), seekSeconds / light);
    std::printf("  peak resident size before the tree check: %ld KiB, %ld KiB above the start\n", rss,
                rss - g_startRss);

    // Deletes of distinct existing keys (i * 7919 mod N runs through distinct keys while
    // 7919 does not divide N): borrowing, merging and freeing pages.
    if (Msg(DBM_OPEN_INDEX, &pb, name.c_str()) != 0) std::exit(1);
    long deletes = seeks;
    before = Calls::Now();
    start = Clock::now();
    for (long s = 0; s < deletes; ++s) {
        uint64_t i = uint64_t(s) * 7919 % uint64_t(n);
        ParmBlock k{};
        MakeKey(kind, i, k.key);
        k.recno = uint32_t(i + 1);
        if (Msg(DBM_DELETE_KEY, &k) != 0) {
            std::fprintf(stderr, "delete of key %llu failed: %d\n", (unsigned long long)i, ts::ErrorCell());
            std::exit(1);
        }
    }
    double deleteSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    deleteSeconds -= KeyMaking(kind, deletes, [&](long s) { return uint64_t(s) * 7919 % uint64_t(n); });
    Report("delete", deletes, deleteSeconds, Calls::Now() - before);
    Msg(DBM_CLOSE_INDEX, nullptr);
    tree = ndx::Check(name, options);
    std::printf("  after the deletes: %llu keys, depth %d, %u pages, %s\n", (unsigned long long)tree.keys,
                tree.depth, tree.nextFree - 1, tree.ok() ? "sound" : tree.problems.front().c_str());
    std::remove(name.c_str());
}

}  // namespace

int main(int argc, char **argv) {
    long n = argc > 1 ? std::atol(argv[1]) : 1000000;
    long seeks = argc > 2 ? std::atol(argv[2]) : 100000;
    std::string dir = argc > 3 ? argv[3] : "/tmp";
    std::string only = argc > 4 ? argv[4] : "all";
    plat::fault::Reset();
    plat::fault::SetFreeSpace(uint64_t(1) << 40);  // the growth counter, not this machine's disk
    if (ts::RecordInterface(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))) != 1) return 1;
    g_startRss = PeakRssKb();
    std::printf("index benchmark: %ld keys, %ld seeks, in %s; peak resident size at start %ld KiB\n", n,
                seeks, dir.c_str(), PeakRssKb());
    if (only == "all" || only == "random") Run(Kind::CharRandom, "C50 keys, random order", n, seeks, dir);
    if (only == "all" || only == "ascending") Run(Kind::CharAscending, "C50 keys, ascending order", n, seeks, dir);
    if (only == "all" || only == "numeric")
        Run(Kind::Numeric, "numeric keys (2 decimals), random order", n, seeks, dir);
    ts::ReleaseRecordInterface();
    return 0;
}
