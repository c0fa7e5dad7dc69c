// ndxdump: prints an index file's header and pages and checks the tree's invariants.
//   ndxdump [--pages] [--decimals N] [--date] FILE.NDX
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ndxcheck.h"

namespace {

constexpr char kUsage[] =
    "usage: ndxdump [--pages] [--decimals N] [--date] FILE.NDX\n"
    "       prints the index's header (with --pages every page) and checks the tree\n"
    "Exit status: 0 every invariant holds; 1 some does not; 2 bad usage; 3 a file that cannot be\n"
    "opened or read (missing, a folder, no right to read it).\n";

constexpr int kBadUsage = 2;
constexpr int kCannotRead = 3;

}  // namespace

int main(int argc, char **argv) {
    // Help is recognised only as the sole argument. Next to others it counts as an unknown option
    // and ends in the usage text on stderr with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    ndx::Options options;
    bool pages = false;
    // Null stands for no file name as well as for arguments that were refused, so one test after
    // the loop covers both.
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pages") == 0) pages = true;
        else if (std::strcmp(argv[i], "--date") == 0) options.dateKey = true;
        else if (std::strcmp(argv[i], "--decimals") == 0 && i + 1 < argc) options.decimals = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && file == nullptr) file = argv[i];
        else file = nullptr, i = argc;
    }
    if (file == nullptr) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    ndx::Report report = ndx::Check(file, options);
    // A file that could not be read also has a problem on its list, so this is tested first;
    // otherwise status 1 would hide status 3.
    if (report.cannotRead) {
        std::fprintf(stderr, "ndxdump: cannot open or read %s\n", file);
        return kCannotRead;
    }
    // The description is printed whether or not the tree holds, since it is what lists the
    // problems.
    std::fputs(ndx::Describe(report, options, pages).c_str(), stdout);
    return report.ok() ? 0 : 1;
}
