/*
 * Drives the scanner at three depths: for the items found in a string of bytes, for the report on
 * such bytes, and for a complete run on a command tail. The scans in memory build a new work area
 * per call, so nothing carries over between them. Written text goes to a memory stream and is
 * taken once the run has returned.
 */
#include "test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "macscan/macscan.h"
#include "macscan/scanner.h"
#include "macscan/work_area.h"

namespace macscan::test {
namespace {

// Collects what is written to a FILE* in memory.
class MemoryOutput {
public:
    MemoryOutput() : file_(open_memstream(&data_, &size_)) {}
    MemoryOutput(const MemoryOutput &) = delete;
    MemoryOutput &operator=(const MemoryOutput &) = delete;
    ~MemoryOutput() {
        // The stream is closed before its buffer is freed, because closing still flushes into that
        // buffer.
        if (file_) std::fclose(file_);
        std::free(data_);
    }
    std::FILE *file() const { return file_; }
    std::string Take() {
        // The buffer pointer and size are brought up to date only by a flush or close.
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char *data_ = nullptr;
    size_t size_ = 0;
    // Declared last: open_memstream stores into the two members above, and their initializers
    // would otherwise overwrite its results.
    std::FILE *file_;
};

}  // namespace

std::string Esc(std::string_view text) {
    std::string bytes(text);
    for (char &c : bytes)
        if (c == '~') c = '\x1b';
    return bytes;
}

ScanResult ScanBytes(std::string_view bytes) {
    // Declared first so that it outlives the font list and scanner, which work in its buffers.
    auto area = std::make_unique<WorkArea>();
    FontList fonts(area->fonts);
    MacroScanner scanner(fonts, area->lineBuffer);
    MemoryBlockSource source(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    ScanResult result;
    result.outcome = ScanBlocks(source, area->readBuffer, scanner);
    result.macro = scanner.macro();
    // Each line is copied into a string, since the records go away with the work area.
    for (size_t i = 0; i < fonts.count(); ++i) result.fonts.emplace_back(fonts.record(i).line);
    result.overflowed = fonts.overflowed();
    return result;
}

std::string ReportText(std::string_view bytes) {
    auto area = std::make_unique<WorkArea>();
    MemoryBlockSource source(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    MemoryOutput out;
    ScanAndReport(source, *area, out.file());
    return out.Take();
}

RunResult RunTail(std::string_view commandTail) {
    MemoryOutput out;
    RunResult result;
    result.status = RunMacScan(commandTail, out.file());
    result.output = out.Take();
    return result;
}

std::string Banner() {
    return "MACSCAN - HP Macro Information Reporter (Version 1.10)\n"
           "Reports the macro id, orientation, permanence, resolution and fonts of a PCL macro.\n"
           "\n";
}

}  // namespace macscan::test
