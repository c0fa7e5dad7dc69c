/*
 * Wraps the platform's printer calls for whole print runs: a context is opened on the driver,
 * escapes are sent through it, and the scratch directory's spool files are read back as strings
 * for comparison.
 */
#include "print_run_support.h"

#include <algorithm>

namespace prntest {

namespace {
std::string DeviceIni(const std::string &device) { return "[windows]\ndevice=" + device + "\n"; }
}  // namespace

PrintScratch::PrintScratch(const std::string &defaultPrinter) : veltest::PrintScratch(DeviceIni(defaultPrinter)) {}

void PrintScratch::SetDefaultPrinter(const std::string &device) const { SetIni(DeviceIni(device)); }

std::vector<std::string> PrintScratch::SpoolContents() const {
    std::vector<std::string> contents;
    for (const std::string &name : SpoolFiles()) contents.push_back(veltest::ReadText(spool() + "/" + name));
    return contents;
}

plat::HDC OpenPassThrough(const char *port) { return plat::CreateDC("VELPRN", "Pass-through", port, nullptr); }

int16_t PassThrough(plat::HDC dc, std::string_view bytes) {
    std::vector<uint8_t> input(2 + bytes.size());
    // The count covers the data only, while the size given to Escape includes these two bytes:
    // "one" has a count of 3 and a size of 5.
    plat::StoreU16(input.data(), static_cast<uint16_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), input.begin() + 2);
    return plat::Escape(dc, plat::PASSTHROUGH, static_cast<int16_t>(input.size()), input.data(), nullptr);
}

int16_t StartDoc(plat::HDC dc, const char *document) {
    return plat::Escape(dc, plat::STARTDOC, static_cast<int16_t>(std::char_traits<char>::length(document)), document,
                        nullptr);
}

int16_t EscapeNoInput(plat::HDC dc, int16_t escape) { return plat::Escape(dc, escape, 0, nullptr, nullptr); }

std::string EveryByte(size_t length, uint8_t seed) {
    std::string bytes(length, '\0');
    // Since 7 is odd, any 256 bytes in a row hold each value once; shorter data holds only some of
    // them.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

}  // namespace prntest
