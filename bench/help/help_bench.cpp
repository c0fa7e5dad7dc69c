// Loading a help file of the largest size the viewer takes, and reading one topic's block.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "help/help.h"
#include "tools/hlxc/hlxc.h"

namespace {

// 200 topics of about 2 KB with 20 links each, 200 cross-references, INFO and an index.
std::string LargestSource() {
    std::string s = "info\n  short-title \"Bench\"\nend\n";
    for (int k = 0; k < 200; ++k)
        s += "xref r" + std::to_string(k) + "\n  file \"OTHER.HLX\"\n  topic 1\nend\n";
    for (int i = 0; i < 200; ++i) {
        // Names count from 0 and numbers from 1, so t0 is topic 1 and t199 is topic 200.
        s += "topic t" + std::to_string(i) + " " + std::to_string(i + 1) + " \"Topic " +
             std::to_string(i) + "\"\n";
        // Each line carries 59 characters of text, so 30 of them give 1,770.
        for (int line = 0; line < 30; ++line)
            s += "| A line of description text that the viewer wraps and draws.\n";
        for (int l = 0; l < 20; ++l) {
            // Odd l links to a topic, even l to a cross-reference, ten of each per topic. The
            // modulo keeps the targets within 0 to 199: topic 199 with l = 1 links to t0.
            s += l % 2 ? "link t" : "link @r";
            s += std::to_string((i + l) % 200);
            s += '\n';
        }
        s += "end\n";
    }
    s += "index\ngroup \"All\"\n";
    for (int i = 0; i < 200; ++i) s += "  link t" + std::to_string(i) + "\n";
    return s + "end\n";
}

// The compiled file in a scratch directory that goes when the program ends.
struct BenchHelpFile {
    BenchHelpFile() {
        // mkdtemp writes the directory's real name over the X's, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/helpbench-XXXXXX";
        dir = mkdtemp(pattern);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!hlxc::CompileHelpSource(LargestSource(), &bytes, &error)) std::abort();
        path = dir + "/BENCH.HLX";
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~BenchHelpFile() { std::filesystem::remove_all(dir); }
    std::string dir, path;
};

const std::string &BenchFile() {
    // Built on the first call and shared by both benchmarks, so the compile stays outside their
    // timed loops. The static's destructor removes the directory at normal exit, and the returned
    // path stays valid until then.
    static BenchHelpFile file;
    return file.path;
}

void BM_LoadHelpFile(benchmark::State &state) {
    const std::string &path = BenchFile();
    for (auto _ : state) {
        help::HelpFile file;
        if (!help::LoadHelpFile(0, path, &file)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file.lastTopic());
    }
}
BENCHMARK(BM_LoadHelpFile);

void BM_ReadDescription(benchmark::State &state) {
    const std::string &path = BenchFile();
    help::HelpFile file;
    // Loading and picking the topic happen once, before timing starts; the loop covers reading the
    // block, parsing it and splitting its text into lines.
    if (!help::LoadHelpFile(0, path, &file)) std::abort();
    help::HlxTopic topic;
    file.CopyTopic(100, &topic);
    for (auto _ : state) {
        help::HelpBlock block;
        help::ReadTopicBlock(path, topic, &block);
        std::span<const uint8_t> bytes;
        // The span doesn't own its bytes, so the block stays locked until the lines have been
        // counted.
        block.Lock(&bytes);
        help::Description d;
        help::ParseDescription(bytes, topic, &d);
        benchmark::DoNotOptimize(help::DescriptionLines(d.text).size());
        block.Unlock();
    }
}
BENCHMARK(BM_ReadDescription);

}  // namespace

BENCHMARK_MAIN();
