// Print runs through the platform's printer contexts on VELPRN.DRV: a scratch directory whose
// WIN.INI names a spool directory inside it and the default printer, the pass-through escape,
// and what the spool directory holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "support/print_scratch.h"

namespace prntest {

inline constexpr char kPostScriptPrinter[] = "PostScript Printer,PSCRIPT,LPT1:";
inline constexpr char kLaserPrinter[] = "LaserJet Series II,HPPCL,LPT1:";

class PrintScratch : public veltest::PrintScratch {
public:
    // WIN.INI: [VelPrint] SpoolDir=<scratch>/spool and [windows] device=<defaultPrinter>.
    explicit PrintScratch(const std::string &defaultPrinter = kPostScriptPrinter);
    void SetDefaultPrinter(const std::string &device) const;
    // The bytes of each file in the spool directory, in the order of SpoolFiles().
    std::vector<std::string> SpoolContents() const;
};

// A context on the pass-through driver for the port.
plat::HDC OpenPassThrough(const char *port = "FILE:");
// The pass-through escape with the bytes as its input (a 16-bit count, then the bytes).
int16_t PassThrough(plat::HDC dc, std::string_view bytes);
int16_t StartDoc(plat::HDC dc, const char *document = "Pass-through test");
int16_t EscapeNoInput(plat::HDC dc, int16_t escape);

// Printer data with every byte value in it, NULs, CR, LF and form feeds included.
std::string EveryByte(size_t length, uint8_t seed);

}  // namespace prntest
