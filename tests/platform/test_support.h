// A fresh temporary directory per test, made the current directory, with WIN.INI inside it.
#pragma once
#include <string>

namespace plattest {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

void WriteText(const std::string &hostPath, const std::string &text);
std::string ReadText(const std::string &hostPath);
bool HostExists(const std::string &hostPath);

}  // namespace plattest
