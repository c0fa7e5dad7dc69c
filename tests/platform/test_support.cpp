/*
 * Gives a test a fresh temporary directory as its current directory, and helpers that write, read
 * and probe files by host path. The constructor remembers the previous directory, and the
 * destructor goes back there before it deletes the tree. Nested scratch directories therefore have
 * to end in reverse order.
 */
#include "test_support.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace plattest {

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/velplat-XXXXXX";
    path_ = mkdtemp(pattern);
    char *cwd = getcwd(nullptr, 0);
    previous_ = cwd ? cwd : "/";
    // With a null buffer getcwd allocates the result itself, so it is freed once copied.
    free(cwd);
    (void)chdir(path_.c_str());
    setenv("VEL_WININI", file("WIN.INI").c_str(), 1);
}

ScratchDir::~ScratchDir() {
    (void)chdir(previous_.c_str());
    std::error_code ec;
    // Read-only files and folders are made writable again so that the whole tree goes.
    for (auto &e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteText(const std::string &hostPath, const std::string &text) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::string &hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HostExists(const std::string &hostPath) {
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

}  // namespace plattest
