// Reading the catalogue's records in runs: a window of whole records read in one call, moved
// forward or backward as a scan goes, so that a scan over the whole table costs about what a
// buffered read of it does and needs a fixed amount of memory whatever the table's size.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace catalogue {

class RecordScanner {
public:
    // headerLength and recordLength as the table's header gives them.
    RecordScanner(plat::HFILE file, uint32_t headerLength, uint16_t recordLength);
    // Record n (from 0), or nullptr when it cannot be read whole. `backward` says which way the
    // scan goes, so that the run read holds the records that come next.
    const uint8_t *At(int32_t n, bool backward);

    static constexpr uint32_t kRunBytes = 64 * 1024;

private:
    plat::HFILE file_;
    uint32_t headerLength_;
    uint16_t recordLength_;
    uint32_t perRun_;
    std::vector<uint8_t> run_;
    int32_t first_ = 0, count_ = 0;
};

}  // namespace catalogue
