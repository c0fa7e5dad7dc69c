/*
 * Reads and rewrites an INI file line by line, with no cache between calls. Each lookup finds the
 * path, loads the lines and walks them with a flag that tells whether the current section is the
 * wanted one; the first matching key wins. The writer makes the same walk but builds a second list
 * of lines, so comments, blank lines and unrelated keys pass through in their order. Both use the
 * same two line parsers, so they agree on what counts as a section or a key.
 */
#include "platform/profile.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/internal.h"

namespace plat {
namespace {

// The result is a view into the caller's text, which must outlive it. A trailing '\r' goes too, so
// files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A file that can't be opened gives an empty list, which lookups treat as having no keys.
std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// "[name]" gives name; anything else gives false.
bool SectionName(std::string_view line, std::string_view *name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    // Text after the first ']' is ignored: in "[Fonts] x" close is 6, so the five characters from
    // 1 give "Fonts".
    size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    *name = Trim(line.substr(1, close - 1));
    return true;
}

// "key=value" gives key and value; comments and other lines give false.
bool KeyValue(std::string_view line, std::string_view *key, std::string_view *value) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    return true;
}

}  // namespace

std::string WinIniPath() {
    // A variable that is set but empty counts as unset.
    if (const char *named = std::getenv("VEL_WININI"); named != nullptr && *named != '\0') return named;
    std::unique_ptr<DIR, int (*)(DIR *)> d(opendir("."), closedir);
    if (d) {
        while (dirent *e = readdir(d.get()))
            if (detail::EqualNoCase(e->d_name, "WIN.INI")) return e->d_name;
    }
    return "WIN.INI";
}

std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    bool inSection = false;
    for (const std::string &line : ReadLines(WinIniPath())) {
        std::string_view name, k, v;
        if (SectionName(line, &name)) {
            // Each header sets the flag anew, so a section that appears twice is searched in both
            // places.
            inSection = detail::EqualNoCase(name, section);
        } else if (inSection && KeyValue(line, &k, &v) && detail::EqualNoCase(k, key)) {
            return std::string(v);
        }
    }
    return std::string(defaultValue);
}

int GetProfileString(const char *section, const char *key, const char *defaultValue, char *buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string value = ProfileString(section ? section : "", key ? key : "", defaultValue ? defaultValue : "");
    // One byte is kept for the NUL: with size 4, "HELLO" gives n = 3 and "HEL".
    size_t n = value.size() < size_t(size - 1) ? value.size() : size_t(size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

bool WriteProfileString(const char *section, const char *key, const char *value) {
    if (section == nullptr || key == nullptr) return detail::FailDos(kDosInvalidParameter);
    std::string path = WinIniPath();
    std::vector<std::string> lines = ReadLines(path);
    std::vector<std::string> out;
    bool inSection = false, sectionSeen = false, written = false;
    // A replaced key keeps the spelling it already had in the file.
    auto emit = [&](std::string_view spelling) {
        if (!written && value != nullptr) out.push_back(std::string(spelling) + "=" + value);
        // Set even when nothing is pushed, so later duplicates of the key are dropped and a
        // removed key isn't added back at the section's end.
        written = true;
    };
    for (const std::string &line : lines) {
        std::string_view name, k, v;
        if (SectionName(line, &name)) {
            // The section ends here without the key having been met, so the key goes in just
            // before the next header; if it was already written, this does nothing.
            if (inSection) emit(key);
            inSection = detail::EqualNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && KeyValue(line, &k, &v) && detail::EqualNoCase(k, key)) {
            emit(k);  // replaces the line (or drops it when the value is null)
            continue;
        }
        out.push_back(line);
    }
    if (inSection) emit(key);
    if (!sectionSeen && value != nullptr) {
        out.push_back(std::string("[") + section + "]");
        out.push_back(std::string(key) + "=" + value);
    }
    // Written to a side file and renamed over, so that a reader never sees half a file.
    std::string temp = path + ".new";
    {
        std::ofstream file(temp, std::ios::trunc);
        for (const std::string &line : out) file << line << '\n';
        // A failed open or an earlier failed write shows up here too, since the stream keeps its
        // error state.
        if (!file.flush()) {
            std::remove(temp.c_str());
            return detail::FailDos(kDosWriteFault);
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return detail::FailDos(kDosAccessDenied);
    }
    return true;
}

}  // namespace plat
