/*
 * Turns a DOS path into a host path by walking it one component at a time from a starting
 * directory. Each step takes the exact name when the host has it and scans the directory for a
 * caseless match only on a miss. A failure stores the last errors and comes back with an empty
 * host path, so dosError has to be tested before the rest of the result is used.
 */
#include "platform/dospath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

#include "platform/internal.h"
#include "platform/profile.h"

namespace plat {
namespace {

// The name in `dir` that equals `name` without regard to case, the first in byte order when
// several do; empty when none.
std::string FindNoCase(const std::string &dir, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR *)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
    if (!d) return {};
    std::string best;
    // Entries come in no set order, so the whole directory is read and the smallest match kept:
    // with kelp and Kelp both present, Kelp wins because K sorts before k.
    while (dirent *e = readdir(d.get())) {
        std::string_view candidate(e->d_name);
        if (detail::EqualNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

std::string Join(const std::string &dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

ResolvedPath Failure(uint16_t dosError) {
    detail::FailDos(dosError);
    ResolvedPath r;
    r.dosError = dosError;
    return r;
}

}  // namespace

std::string DriveDirectory(char letter) {
    char upper = detail::FoldAscii(letter);
    if (upper < 'A' || upper > 'Z') return {};
    std::string dir = ProfileString("VelDrives", std::string_view(&upper, 1));
    if (dir.empty() && upper == 'C') return std::string(1, '/');
    return dir;
}

ResolvedPath ResolveDosPath(std::string_view dosPath) {
    if (dosPath.empty() || dosPath.size() > kMaxDosPath ||
        dosPath.find('\0') != std::string_view::npos)
        return Failure(kDosPathNotFound);

    std::string path(dosPath);
    for (char &c : path)
        if (c == '\\') c = '/';

    // The starting directory: a drive's directory, the root, or the current directory.
    std::string current;
    std::string_view rest(path);
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        current = DriveDirectory(rest[0]);
        if (current.empty()) return Failure(kDosInvalidDrive);
        // A slash after the colon leaves only an empty component, which the loop skips, so C:\FOO
        // and C:FOO both start in the drive's directory.
        rest.remove_prefix(2);
    } else if (!rest.empty() && rest[0] == '/') {
        current = "/";
    }

    ResolvedPath result;
    bool exists = true;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Trailing slashes don't count as another component: after KELP is taken from KELP//, rest
        // is a lone slash and KELP is still the last.
        bool last = rest.find_first_not_of('/') == std::string_view::npos;
        if (component.empty() || component == ".") continue;
        if (!exists) return Failure(kDosPathNotFound);  // below a component that is missing

        std::string next = Join(current, component);
        struct stat st;
        if (component != ".." && lstat(next.c_str(), &st) != 0) {
            std::string found = FindNoCase(current, component);
            if (!found.empty()) {
                next = Join(current, found);
            } else if (!last) {
                return Failure(kDosPathNotFound);
            } else {
                exists = false;  // a new file keeps the name as given
            }
        }
        if (!last && exists) {
            // Unlike the lstat above, stat follows links, so a link to a directory may stand in
            // the middle of a path.
            if (stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Failure(kDosPathNotFound);
        }
        current = std::move(next);
    }
    if (current.empty()) current.push_back('.');
    result.hostPath = std::move(current);
    result.exists = exists;
    return result;
}

}  // namespace plat
