// The page-end text: PostScript printers need "showpage" to print a page, every other printer a
// form feed. Which one is the default printer's driver in WIN.INI, [windows]
// device=Device Name,DRIVER,PORT.
#include <cctype>
#include <string>

#include "prndrv/prndrv.h"

namespace prndrv {
namespace {

// The second field of the device value: after the first comma, up to the next comma or blank.
// Blanks after the comma are skipped ("PostScript Printer, PSCRIPT, LPT1:" names PSCRIPT too).
std::string DriverField(std::string_view device) {
    size_t comma = device.find(',');
    if (comma == std::string_view::npos) return {};
    size_t start = device.find_first_not_of(' ', comma + 1);
    if (start == std::string_view::npos) return {};
    size_t end = device.find_first_of(", ", start);
    std::string driver(device.substr(start, end == std::string_view::npos ? end : end - start));
    for (char &c : driver) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return driver;
}

}  // namespace

std::string_view PageEndText() {
    // At most 64 characters of the value are looked at.
    char device[65];
    plat::GetProfileString("windows", "device", "", device, sizeof device);
    return DriverField(device) == kPostScriptDriver ? kPostScriptPageEnd : kFormFeedPageEnd;
}

}  // namespace prndrv
