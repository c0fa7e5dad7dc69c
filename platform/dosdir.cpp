/*
 * Carries out DOS file and directory operations on the host's file system: attributes, delete,
 * rename, directories and wildcard searches. A DOS path is first resolved to a host path, then a
 * system call does the work, and failures are recorded as DOS errors through the detail helpers. A
 * search lists its directory once and keeps the names in a process-wide map under the id stored in
 * the caller's FindData. FindFirstFile starts it, FindNextFile continues it, and running out of
 * names or calling FindClose removes it.
 */
#include "platform/dosdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "platform/dospath.h"
#include "platform/internal.h"

namespace plat {
namespace {

constexpr const char *kDosAttribXattr = "user.DOSATTRIB";
// These bits have no counterpart in the host's file mode, so they live in the extended attribute.
// Read-only comes from the write permissions and directory from the file type.
constexpr uint8_t kXattrBits = kAttrHidden | kAttrSystem | kAttrArchive;

// Lets a test make an operation fail with a chosen DOS error before it touches the disk.
bool CheckInjected(fault::Op op) {
    if (uint16_t e = detail::InjectedFailure(op)) return detail::FailDos(e);
    return true;
}

// Resolves a path that must name something that exists.
bool ResolveExisting(std::string_view dosPath, std::string *hostPath) {
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return false;
    if (!path.exists) return detail::FailDos(kDosFileNotFound);
    *hostPath = std::move(path.hostPath);
    return true;
}

uint8_t ReadXattrBits(const std::string &hostPath) {
    char value[64] = {};
    ssize_t n = getxattr(hostPath.c_str(), kDosAttribXattr, value, sizeof value - 1);
    // A missing attribute, or a file system that keeps none, reads as no bits set.
    if (n <= 0) return 0;
    value[n] = '\0';
    // Samba's text form: "0x" and hexadecimal digits.
    return static_cast<uint8_t>(std::strtoul(value, nullptr, 16)) & kXattrBits;
}

uint8_t AttributesOf(const std::string &hostPath, const struct stat &st) {
    uint8_t attributes = ReadXattrBits(hostPath);
    // Read-only means that nobody may write: mode 0444 has the attribute, 0644 does not.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= kAttrReadOnly;
    if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
    return attributes;
}

// ---- wildcards -------------------------------------------------------------------------

// Matches one part (base name or extension) in the 8.3 sense: '?' matches any character or the
// end of the part, '*' matches the rest of the part.
bool MatchPart(std::string_view pattern, std::string_view part) {
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        // Past the end of the part '?' still matches, so "AB?" accepts "AB", while a literal
        // character fails.
        if (i >= part.size()) {
            if (p != '?') return false;
            continue;
        }
        if (p != '?' && detail::FoldAscii(p) != detail::FoldAscii(part[i])) return false;
    }
    // The part must be used up too: pattern "A" does not match "AB".
    return i >= part.size();
}

// Matches a whole name with '*' as any run and '?' as one character, without regard to case.
bool MatchGlob(std::string_view pattern, std::string_view name) {
    // star is the place of the last '*' seen and mark is where the name resumes after the run it
    // covers. On a mismatch that run grows by one character and matching restarts after the star.
    // With "*ab" on "aab", the 'b' fails at the second 'a', so the run becomes "a" and the rest
    // matches. Only the last star needs retrying.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' ||
                                   detail::FoldAscii(pattern[p]) == detail::FoldAscii(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Splits at the last dot. A name whose only dot comes first, such as ".profile", is all base and
// has no extension.
void SplitName(std::string_view name, std::string_view *base, std::string_view *ext) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        *base = name;
        *ext = {};
    } else {
        *base = name.substr(0, dot);
        *ext = name.substr(dot + 1);
    }
}

bool IsShortName(std::string_view name) {
    std::string_view base, ext;
    SplitName(name, &base, &ext);
    // Comparing the first and last dot limits the name to one; without a dot both are npos and the
    // test holds. "a.b.c" is not short.
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 &&
           name.find('.') == name.rfind('.');
}

// ---- searches --------------------------------------------------------------------------

struct Search {
    std::string directory;
    std::string pattern;
    uint8_t filter = 0;
    std::vector<std::string> names;  // directory order, read once when the search starts
    size_t next = 0;
};

std::map<uint32_t, Search> &Searches() {
    static std::map<uint32_t, Search> searches;
    return searches;
}
// Ids start at 1 because 0 in a FindData means that it has no search.
uint32_t gNextSearchId = 1;

bool Qualifies(const Search &s, const std::string &name, FindData *data) {
    if (name == "." || name == "..") {
        if (!(s.filter & kAttrDirectory)) return false;
    }
    if (!MatchDosWildcard(s.pattern, name)) return false;
    std::string host = s.directory + "/" + name;
    struct stat st;
    // The names were listed earlier, so a file deleted since then fails here and is passed over.
    if (lstat(host.c_str(), &st) != 0) return false;
    uint8_t attributes = AttributesOf(host, st);
    uint8_t special = attributes & (kAttrHidden | kAttrSystem | kAttrDirectory);
    // Hidden, system and directory entries appear only if the filter asks for them. Read-only and
    // archive never exclude an entry.
    if ((special & ~s.filter) != 0) return false;
    data->name = name;
    data->attributes = attributes;
    // The size field has 32 bits, so a larger file is reported as 0xFFFFFFFF rather than wrapped
    // to a small number.
    data->size = st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    detail::DosStampOf(st.st_mtime, &data->dosDate, &data->dosTime);
    return true;
}

// Moves to the next name that qualifies. At the end the search is removed and the id cleared, so a
// further call finds no search and again reports no more files.
bool Advance(FindData *data) {
    auto it = Searches().find(data->searchId);
    if (it == Searches().end()) return detail::FailDos(kDosNoMoreFiles);
    Search &s = it->second;
    while (s.next < s.names.size()) {
        const std::string &name = s.names[s.next++];
        if (Qualifies(s, name, data)) return true;
    }
    Searches().erase(it);
    data->searchId = 0;
    return detail::FailDos(kDosNoMoreFiles);
}

}  // namespace

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
    // "*.*" also takes names without a dot, which the glob match would refuse for want of the '.'.
    if (pattern == "*.*" || pattern == "*") return true;
    // Long names are matched whole, since the part-by-part rules assume 8.3. For short names
    // "RE*.TX?" accepts "readme.tx": the base ends at '*', and '?' matches the end of the
    // extension.
    if (!IsShortName(name)) return MatchGlob(pattern, name);
    std::string_view pBase, pExt, nBase, nExt;
    size_t dot = pattern.find('.');
    pBase = pattern.substr(0, dot);
    pExt = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    SplitName(name, &nBase, &nExt);
    return MatchPart(pBase, nBase) && MatchPart(pExt, nExt);
}

bool GetFileAttributes(std::string_view dosPath, uint8_t *attributes) {
    std::string host;
    if (!ResolveExisting(dosPath, &host)) return false;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
    *attributes = AttributesOf(host, st);
    return true;
}

bool SetFileAttributes(std::string_view dosPath, uint8_t attributes) {
    std::string host;
    if (!ResolveExisting(dosPath, &host)) return false;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
    mode_t mode = st.st_mode & 07777;
    if (attributes & kAttrReadOnly) {
        // Clearing read-only changes the mode only if nobody can write, so a file that is already
        // writable keeps its permissions.
        mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        // The process mask can be read only by setting it, so it is put back at once.
        mode_t mask = umask(0);
        umask(mask);
        mode |= (S_IWUSR | S_IWGRP | S_IWOTH) & ~mask;
        // The owner's bit is added whatever the mask says, or the file could stay read-only. With
        // mask 022, mode 0444 becomes 0644.
        mode |= S_IWUSR;
    }
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) return detail::FailErrno(errno);
    uint8_t bits = attributes & kXattrBits;
    if (bits == 0) {
        removexattr(host.c_str(), kDosAttribXattr);  // absent already is fine
    } else {
        char value[8];
        std::snprintf(value, sizeof value, "0x%x", bits);
        // Where the file system keeps no extended attributes, these bits are simply not kept.
        setxattr(host.c_str(), kDosAttribXattr, value, std::char_traits<char>::length(value), 0);
    }
    return true;
}

bool DosFileExists(std::string_view dosPath) {
    uint16_t dos = DosLastError();
    int16_t crt = CrtLastError();
    ResolvedPath path = ResolveDosPath(dosPath);
    SetLastErrors(dos, crt);  // a question, not a failure
    return path.dosError == 0 && path.exists;
}

bool DeleteFile(std::string_view dosPath) {
    if (!CheckInjected(fault::Op::Delete)) return false;
    std::string host;
    if (!ResolveExisting(dosPath, &host)) return false;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return detail::FailErrno(errno);
    if (S_ISDIR(st.st_mode)) return detail::FailDos(kDosAccessDenied);
    // The host lets a file be unlinked if its directory is writable, whatever the file's own mode,
    // so the DOS rule that a read-only file cannot be deleted is enforced here.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return detail::FailDos(kDosAccessDenied);
    if (unlink(host.c_str()) != 0) return detail::FailErrno(errno);
    return true;
}

bool RenameFile(std::string_view fromDosPath, std::string_view toDosPath) {
    if (!CheckInjected(fault::Op::Rename)) return false;
    std::string from;
    if (!ResolveExisting(fromDosPath, &from)) return false;
    ResolvedPath to = ResolveDosPath(toDosPath);
    if (to.dosError != 0) return false;
    if (to.exists) {
        SetLastErrors(kDosAccessDenied, kCrtExist);
        return false;
    }
    // The name may have been taken since the check above. RENAME_NOREPLACE makes the kernel refuse
    // it in the same step, where a plain rename would overwrite the file.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.hostPath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        SetLastErrors(kDosAccessDenied, kCrtExist);
        return false;
    }
    // EINVAL and ENOSYS mean that the flag or the call is not supported, and the hard link is
    // tried instead; other errors are final.
    if (errno != EINVAL && errno != ENOSYS) return detail::FailErrno(errno);
    // File systems without RENAME_NOREPLACE: a hard link refuses an existing name too.
    if (link(from.c_str(), to.hostPath.c_str()) != 0) {
        if (errno == EEXIST) {
            SetLastErrors(kDosAccessDenied, kCrtExist);
            return false;
        }
        return detail::FailErrno(errno);
    }
    // Both names lead to the same file until this succeeds. If it fails, the new name remains
    // beside the old one and the call reports failure.
    if (unlink(from.c_str()) != 0) return detail::FailErrno(errno);
    return true;
}

bool MakeDirectory(std::string_view dosPath) {
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return false;
    if (path.exists) return detail::FailDos(kDosAccessDenied);
    // The process's umask reduces this mode.
    if (mkdir(path.hostPath.c_str(), 0777) != 0) return detail::FailErrno(errno);
    return true;
}

bool RemoveDirectory(std::string_view dosPath) {
    std::string host;
    if (!ResolveExisting(dosPath, &host)) return false;
    if (rmdir(host.c_str()) != 0) return detail::FailErrno(errno == ENOTDIR ? EACCES : errno);
    return true;
}

bool FindFirstFile(std::string_view dosPattern, uint8_t attributeFilter, FindData *data) {
    // A FindData used again gives up its earlier search first. Its searchId must therefore be 0 or
    // its own, or another caller's search would be closed.
    if (data->searchId != 0) FindClose(data);
    std::string pattern(dosPattern);
    for (char &c : pattern)
        if (c == '\\') c = '/';
    // Splits directory from name pattern: "C:\DATA\*.TXT" gives "C:/DATA/" and "*.TXT", "C:*.TXT"
    // gives "C:" and "*.TXT". The slash stays with the directory so that a pattern in the root
    // does not leave it empty. "DATA\" has no name part and lists everything.
    size_t slash = pattern.rfind('/');
    std::string dirPart;
    std::string namePart = pattern;
    if (slash != std::string::npos) {
        dirPart = pattern.substr(0, slash + 1);
        namePart = pattern.substr(slash + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dirPart = pattern.substr(0, 2);
        namePart = pattern.substr(2);
    }
    if (namePart.empty()) namePart = "*.*";
    ResolvedPath dir = ResolveDosPath(dirPart.empty() ? std::string_view(".") : dirPart);
    if (dir.dosError != 0) return false;
    struct stat st;
    if (!dir.exists || stat(dir.hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return detail::FailDos(kDosPathNotFound);

    Search search;
    search.directory = dir.hostPath;
    search.pattern = namePart;
    search.filter = attributeFilter;
    {
        std::unique_ptr<DIR, int (*)(DIR *)> d(opendir(dir.hostPath.c_str()), closedir);
        if (!d) return detail::FailErrno(errno);
        while (dirent *e = readdir(d.get())) search.names.emplace_back(e->d_name);
    }
    // The host's directory order differs from one file system to the next (hashed on ext4,
    // newest first on tmpfs); in name order a search gives the same results everywhere.
    std::sort(search.names.begin(), search.names.end());
    data->searchId = gNextSearchId++;
    Searches().emplace(data->searchId, std::move(search));
    if (Advance(data)) return true;
    // Advance has already removed the search and reported no more files; a first call with no
    // match reports file not found instead.
    return detail::FailDos(kDosFileNotFound);
}

bool FindNextFile(FindData *data) { return Advance(data); }

void FindClose(FindData *data) {
    // Erasing an id that is not in the map does nothing, so closing a finished search or closing
    // twice is harmless.
    Searches().erase(data->searchId);
    data->searchId = 0;
}

std::string CurrentDirectory() {
    // With a null buffer getcwd allocates the text itself, so it must be released with free. On
    // failure the result is an empty string.
    std::unique_ptr<char, void (*)(void *)> cwd(getcwd(nullptr, 0), std::free);
    return cwd ? std::string(cwd.get()) : std::string();
}

bool SetCurrentDirectory(std::string_view dosPath) {
    ResolvedPath path = ResolveDosPath(dosPath);
    if (path.dosError != 0) return false;
    if (!path.exists) return detail::FailDos(kDosPathNotFound);
    if (chdir(path.hostPath.c_str()) != 0) return detail::FailErrno(errno == ENOENT ? ENOTDIR : errno);
    return true;
}

}  // namespace plat
