/*
 * Builds on ScratchDir, whose constructor runs first and so supplies the path that both the spool
 * directory and WIN.INI are placed under.
 */
#include "print_scratch.h"

#include <algorithm>
#include <filesystem>

namespace veltest {

PrintScratch::PrintScratch(const std::string &moreIni) {
    std::filesystem::create_directories(spool());
    SetIni(moreIni);
}

void PrintScratch::SetIni(const std::string &moreIni) const {
    WriteText(file("WIN.INI"), "[VelPrint]\nSpoolDir=" + spool() + "\n" + moreIni);
}

std::vector<std::string> PrintScratch::SpoolFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Directory order is unspecified, hence the sort; an unreadable directory gives no names.
    for (auto &e : std::filesystem::directory_iterator(spool(), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace veltest
