/*
 * Judges from a table's first records whether its keys cluster or spread, by counting distinct
 * keys and the rises and falls between neighbours. Clustered is the answer until a large enough
 * sample shows otherwise.
 */
#include "jax/keysample.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jax {

namespace {
constexpr uint32_t kSampleRecords = 2048;
constexpr uint32_t kSampleBytes = 1u << 20;
constexpr uint32_t kFewest = 64;  // below this the look says nothing
}  // namespace

int16_t SampleKeySpread(plat::HFILE table, const TableInfo &info, uint16_t keyOffset,
                        uint16_t keyTextLength, KeySpread *spread) {
    *spread = KeySpread::Clustered;
    uint32_t length = std::max<uint32_t>(info.recordLength(), 1);
    // The byte limit takes over for records longer than 512 bytes: at 1000 bytes each, 1048 are
    // read.
    uint32_t n = std::min({info.recordCount(), kSampleRecords, kSampleBytes / length});
    if (n < kFewest) return 0;
    std::vector<char> records(size_t(n) * length);
    int32_t want = static_cast<int32_t>(records.size());
    if (plat::ReadFileAt(table, info.headerLength(), records.data(), records.size()) != want)
        return ts::SetErrorCell(ts::kErrTableRead);

    // The views point into records, which must not be resized while they are in use.
    std::unordered_set<std::string_view> distinct;
    uint32_t rising = 0, falling = 0;
    std::string_view previous;
    for (uint32_t i = 0; i < n; ++i) {
        std::string_view key(records.data() + size_t(i) * length + keyOffset, keyTextLength);
        distinct.insert(key);
        if (i > 0) {
            int order = key.compare(previous);
            // Equal neighbours count both ways, so repeats do not break a run.
            if (order >= 0) ++rising;
            if (order <= 0) ++falling;
        }
        previous = key;
    }
    bool repeated = distinct.size() * 2 < n;
    // Nine steps in ten must go one way: for 2048 records, 1843 of 2047.
    bool ordered = rising * 10 >= (n - 1) * 9 || falling * 10 >= (n - 1) * 9;
    *spread = repeated || ordered ? KeySpread::Clustered : KeySpread::Spread;
    return 0;
}

}  // namespace jax
