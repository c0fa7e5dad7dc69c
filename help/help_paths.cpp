#include "help/help_paths.h"

#include "platform/platform.h"

namespace help {
namespace {

// Each entry in a 16-byte slot.
constexpr char kHelpFileTable[kHelpFileCount][16] = {
    "VelDraw.hlx", "VelFill.hlx",  "VelJax.hlx",   "VelKelp.hlx",  "VelLib.hlx",  "VelScan.hlx",
    "VelFind.hlx", "VelPath.hlx",  "VelShape.hlx", "VelHelpC.hlx", "VelDummy.hlx",
};

constexpr int kDirectoryBufferSize = 80;

}  // namespace

const char *HelpFileName(int number) {
    return number >= 0 && number < kHelpFileCount ? kHelpFileTable[number] : nullptr;
}

std::string HelpDirectory() {
    char buffer[kDirectoryBufferSize];
    int n = plat::GetProfileString("ArdVel", "Path2", "", buffer, sizeof buffer);
    std::string directory(buffer, n > 0 ? size_t(n) : 0);
    if (!directory.empty()) directory += '\\';
    return directory;
}

std::optional<std::string> HelpFilePath(int number) {
    const char *name = HelpFileName(number);
    if (!name) return std::nullopt;
    return HelpDirectory() + name;
}

std::string_view BaseName(std::string_view path) {
    // The platform takes '/' as a separator as well as '\', so a stored Linux path also
    // yields its bare name.
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace help
