/*
 * Turns the Path1 setting into the KELP directory text kept in the library state, and builds
 * table, form and picture paths on it. BuildKelpDir has to run before FormFilePath, which reads
 * the directory from that state. IconPicturePath and IconFileValue take the directory as an
 * argument and work as a pair: one expands a stored value, the other picks a value that expands to
 * the wanted file.
 */
#include "catalogue/kelp_paths.h"

#include <filesystem>

#include "catalogue/catalogue_state.h"
#include "catalogue/compare_text.h"
#include "platform/dospath.h"
#include "platform/platform.h"

namespace catalogue {

namespace {
constexpr int kPath1Limit = 200;
constexpr size_t kShortIconName = 13;
}  // namespace

// A Path1 of 64 characters just fits, as 64 + 1 is 65; one of 65 is refused.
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
    // Room for 200 characters lets an overlong Path1 arrive long enough to be refused; a buffer of
    // kMaxKelpDir bytes would cut it to a length that passes.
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
    // A value may fill all 128 bytes with no terminator, so the scan is bounded by the array's
    // size.
    std::string_view value(iconFile, sizeof iconFile);
    size_t end = 0;
    while (end < value.size() && value[end] != ' ' && value[end] != '\0') ++end;
    value = value.substr(0, end);
    if (value.empty()) return {};
    if (value.find(':') != std::string_view::npos || value.size() >= kShortIconName) return std::string(value);
    return std::string(kelpDir) + std::string(value);
}

std::string IconFileValue(std::string_view kelpDir, std::string_view path) {
    if (path.find(' ') == std::string_view::npos) return std::string(path);
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) return {};
    std::string_view folder = path.substr(0, cut + 1), name = path.substr(cut + 1);
    // A longer name, or one with a colon, would be read back without KelpDir in front.
    if (name.empty() || name.size() >= kShortIconName || name.find_first_of(" :") != std::string_view::npos) return {};
    // The file dialog may give the folder in another spelling (a host path for K:\MY KELP\).
    bool inKelpDir = folder.size() == kelpDir.size() && EqualNoCase(folder.data(), kelpDir.data(), folder.size());
    if (!inKelpDir) {
        plat::ResolvedPath chosen = plat::ResolveDosPath(folder), kelp = plat::ResolveDosPath(kelpDir);
        // With an error code passed in, a failed comparison yields false instead of throwing.
        std::error_code failed;
        inKelpDir = chosen.exists && kelp.exists && std::filesystem::equivalent(chosen.hostPath, kelp.hostPath, failed);
    }
    return inKelpDir ? std::string(name) : std::string();
}

}  // namespace catalogue
