// Feeds arbitrary bytes to MACSCAN as the content of a macro file: block reading, scanning and
// the report must end cleanly for any input.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "macscan/block_source.h"
#include "macscan/macscan.h"
#include "macscan/work_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::FILE *sink = std::fopen("/dev/null", "w");
    static auto area = std::make_unique<macscan::WorkArea>();
    if (sink == nullptr) return 0;
    macscan::MemoryBlockSource source(data, size);
    macscan::ScanAndReport(source, *area, sink);
    return 0;
}
