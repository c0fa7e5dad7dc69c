/*
 * Gives a test its own directory and reads and writes host files with the standard library. The
 * current directory and the environment belong to the whole process, so an object affects all code
 * that runs while it lives, and nested objects must end in reverse order for each to return to the
 * right place.
 */
#include "scratch_dir.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace veltest {

ScratchDir::ScratchDir() {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/veltest-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
    char *cwd = getcwd(nullptr, 0);
    previous_ = cwd ? cwd : "/";
    free(cwd);
    if (chdir(path_.c_str()) != 0) std::abort();
    setenv("VEL_WININI", file("WIN.INI").c_str(), 1);
}

ScratchDir::~ScratchDir() {
    (void)chdir(previous_.c_str());
    std::error_code ec;
    // Owner rights are added first, since entries cannot be removed from a folder without write
    // permission. The error_code overloads keep the destructor from throwing.
    for (auto &e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchDir::Write(const std::string &name, std::string_view bytes) const {
    std::string host = file(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(host).parent_path(), ec);
    WriteText(host, bytes);
    return host;
}

std::vector<uint8_t> ReadBytes(const std::string &hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string &hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string &hostPath, const std::vector<uint8_t> &bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string &hostPath, std::string_view text) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool HostExists(const std::string &hostPath) {
    struct stat st;
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return lstat(hostPath.c_str(), &st) == 0;
}

bool SetHostWriteTime(const std::string &hostPath, int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2. The -1 below
    // lets mktime work out daylight saving.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    return utime(hostPath.c_str(), &times) == 0;
}

std::string CommandOutput(const std::string &command) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

}  // namespace veltest
