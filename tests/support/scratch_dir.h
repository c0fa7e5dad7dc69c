// What every test program shares: a fresh temporary directory per test, and host file access
// that goes around the platform (so that a test can look at what the system wrote).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltest {

// A new directory under /tmp, made the current directory for the life of the object, with
// VEL_WININI naming a WIN.INI inside it. On the way out the previous directory comes back and
// the whole tree goes, read-only files and folders included.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    // The host path of a name inside the directory.
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes bytes to a name inside the directory (making the folders it names); gives its host
    // path.
    std::string Write(const std::string &name, std::string_view bytes) const;

private:
    std::string path_;
    std::string previous_;
};

std::vector<uint8_t> ReadBytes(const std::string &hostPath);
std::string ReadText(const std::string &hostPath);
void WriteBytes(const std::string &hostPath, const std::vector<uint8_t> &bytes);
void WriteText(const std::string &hostPath, std::string_view text);
bool HostExists(const std::string &hostPath);
// Sets a host file's last-write (and access) time to a local date and time; false on failure.
bool SetHostWriteTime(const std::string &hostPath, int year, int month, int day, int hour, int minute);
// Runs a shell command and gives what it wrote to standard output (empty when it cannot run).
std::string CommandOutput(const std::string &command);

}  // namespace veltest
