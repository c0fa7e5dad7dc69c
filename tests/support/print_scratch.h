// What the printing tests share: a scratch directory whose WIN.INI names a spool directory inside
// it, and a look at what the spool directory holds.
#pragma once
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace veltest {

class PrintScratch : public ScratchDir {
public:
    // WIN.INI gets [VelPrint] SpoolDir=<scratch>/spool plus `moreIni`.
    explicit PrintScratch(const std::string &moreIni = "");
    std::string spool() const { return file("spool"); }
    // The names of the files in the spool directory, sorted.
    std::vector<std::string> SpoolFiles() const;
    // WIN.INI again: the spool directory plus `moreIni`.
    void SetIni(const std::string &moreIni) const;
};

}  // namespace veltest
