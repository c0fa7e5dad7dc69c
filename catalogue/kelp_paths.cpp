#include "catalogue/kelp_paths.h"

#include "catalogue/catalogue_state.h"
#include "platform/platform.h"

namespace catalogue {

namespace {
constexpr int kPath1Limit = 200;
constexpr size_t kShortIconName = 13;
}  // namespace

bool KelpDirFromPath1(std::string_view path1, std::string *kelpDir) {
    if (path1.empty()) {
        *kelpDir = "KELP\\";
        return true;
    }
    // The directory text holds 65 characters with its backslash; a longer value would be cut
    // into some other directory, so it is not used at all.
    if (path1.size() + 1 > kMaxKelpDir) {
        *kelpDir = "KELP\\";
        return false;
    }
    *kelpDir = std::string(path1) + "\\";
    return true;
}

bool BuildKelpDir() {
    char value[kPath1Limit + 1] = {};
    plat::GetProfileString("ArdVel", "Path1", "", value, sizeof value);
    LibraryState &s = State();
    bool ok = KelpDirFromPath1(value, &s.kelpDir);
    s.cataloguePath = s.kelpDir + kCatalogueName;
    s.iconPath = s.kelpDir + kIconTableName;
    return ok;
}

bool IsPlainFormName(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || std::string_view("\\/:.*?\"<>| ").find(char(c)) != std::string_view::npos)
            return false;
    return true;
}

std::string FormFilePath(std::string_view name) {
    if (!IsPlainFormName(name)) return std::string();
    return State().kelpDir + std::string(name) + kFormExtension;
}

std::string IconPicturePath(std::string_view kelpDir, const char (&iconFile)[128]) {
    std::string_view value(iconFile, sizeof iconFile);
    size_t end = 0;
    while (end < value.size() && value[end] != ' ' && value[end] != '\0') ++end;
    value = value.substr(0, end);
    if (value.empty()) return {};
    if (value.find(':') != std::string_view::npos || value.size() >= kShortIconName) return std::string(value);
    return std::string(kelpDir) + std::string(value);
}

}  // namespace catalogue
