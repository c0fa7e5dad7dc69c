// jaxsample: writes a sample table of realistic data for trying the JAX commands.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "samplegen.h"

// Turns the command line into a path and a SampleOptions, then leaves all the writing to
// WriteSampleTable. Options may stand before or after the file name, and a repeated option keeps
// its last value. The exit code is 0 for a written table or for help, 1 when the writing fails and
// 2 for a command line that cannot be used.
int main(int argc, char **argv) {
    jaxsample::SampleOptions options;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts("usage: jaxsample FILE.DBF [--records N] [--numeric] [--seed N] [--marked PERCENT]\n"
                      "Writes a dBASE III table of generated data: by default a forms catalogue\n"
                      "(308-byte records: TITLE C50, CATEGORY C30, FILENAME, AUTHOR, KEYWORDS, NOTES,\n"
                      "PAGES, PRICE, FORMNO, UPDATED, DISPLAY, LOCKED, LANG), with --numeric a table\n"
                      "of numbers and dates (ID, AMOUNT, QTY, DAY, CODE). --marked gives that share of\n"
                      "records the deletion mark. The same options give the same table.");
            return 0;
        }
        // An option with a value matches only when another argument follows, and ++i takes that
        // argument out of the loop. A trailing --seed therefore reaches the path test, fails it
        // for its dash and is reported as unexpected, as is a second file name.
        if (arg == "--numeric") options.kind = jaxsample::SampleKind::Numeric;
        else if (arg == "--records" && i + 1 < argc) options.records = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc) options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--marked" && i + 1 < argc) options.markedPercent = std::atoi(argv[++i]);
        else if (path.empty() && arg[0] != '-') path = arg;
        else {
            std::fprintf(stderr, "jaxsample: unexpected %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs("jaxsample: name the table to write (see --help)\n", stderr);
        return 2;
    }
    if (!jaxsample::WriteSampleTable(path, options)) {
        std::fprintf(stderr, "jaxsample: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %u records of %u bytes\n", path.c_str(), options.records,
                jaxsample::SampleRecordLength(options.kind));
    return 0;
}
