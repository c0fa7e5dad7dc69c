// Sample tables of realistic data for the main job, the tool tests and the benchmarks.
//
// The catalogue table has 308-byte records shaped like a forms catalogue (a 50-character title,
// a 30-character category, a file name, keywords, notes, numbers and a date); the numeric table
// has short records of numbers and a date. The data come from a seeded generator, so a table
// of a given size and seed is the same on every run.
#pragma once
#include <cstdint>
#include <string>

namespace jaxsample {

enum class SampleKind { Catalogue, Numeric };

struct SampleOptions {
    SampleKind kind = SampleKind::Catalogue;
    uint32_t records = 3000;
    uint64_t seed = 1;
    int markedPercent = 0;  // records carrying the deletion mark
};

// Writes the table to `path` (a host path). false when the file cannot be written.
bool WriteSampleTable(const std::string &path, const SampleOptions &options);

// The record length of a kind (the deletion mark included).
uint16_t SampleRecordLength(SampleKind kind);

}  // namespace jaxsample
