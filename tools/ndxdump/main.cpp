// ndxdump: prints an index file's header and pages and checks the tree's invariants.
//   ndxdump [--pages] [--decimals N] [--date] FILE.NDX
// Exit status: 0 when every invariant holds, 1 when some does not, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ndxcheck.h"

int main(int argc, char **argv) {
    ndx::Options options;
    bool pages = false;
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pages") == 0) pages = true;
        else if (std::strcmp(argv[i], "--date") == 0) options.dateKey = true;
        else if (std::strcmp(argv[i], "--decimals") == 0 && i + 1 < argc) options.decimals = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && file == nullptr) file = argv[i];
        else file = nullptr, i = argc;
    }
    if (file == nullptr) {
        std::fprintf(stderr, "usage: ndxdump [--pages] [--decimals N] [--date] FILE.NDX\n");
        return 2;
    }
    ndx::Report report = ndx::Check(file, options);
    std::fputs(ndx::Describe(report, options, pages).c_str(), stdout);
    return report.ok() ? 0 : 1;
}
