// kelpsample: writes a KELP directory for trying and testing the forms catalogue.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catalogue/catalogue_layout.h"
#include "sample_kelp.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: kelpsample DIR                      the sample KELP directory\n"
    "       kelpsample DIR --records N [--categories C]   a big catalogue (tables and one form;\n"
    "                                          C from 1 to 26, 26 when not given)\n"
    "       kelpsample DIR --from LIST.TXT         a small fixture from a list of records\n"
    "\n"
    "Writes DIR/KELP (the KELP directory) and DIR/WIN.INI, whose [VelDrives] K stands for DIR\n"
    "and whose [ArdVel] Path1 (and Path2, the help files) is K:\\KELP. Run velhost in DIR, or\n"
    "name DIR/WIN.INI in VEL_WININI.\n"
    "\n"
    "The sample: 44 form files in 13 categories and an archive of 120 earlier editions (a\n"
    "category longer than one page), one form in two categories, a deleted record and one\n"
    "removed from its category; the pictures ICON01.TIF, ICON02.BMP, ICON03.PCX, ... and\n"
    "KELPDEF.TIF are drawn by kelppics when it is beside kelpsample; VelKelp.hlx and VelLib.hlx\n"
    "are copied from beside kelpsample.\n"
    "\n"
    "A list has one line per item, its fields separated by |, # for comments:\n"
    "  category|NAME|ICON_FILE                 an icon record (else one per record category)\n"
    "  record|CATEGORY|TITLE|FILE|FLAGS|FORMNUM|YYYYMMDD|DEPARTMENT|DESIGNER|DESCRIPTION\n"
    "        FLAGS: * deleted, X removed from the category, n no form file; a form file\n"
    "        FILE.VOR is written from the first record naming it\n"
    "  many|CATEGORY|TITLE|FILE|N|FLAGS          N records titled TITLE 001 to TITLE N\n"
    "  bytes|NAME|HEX BYTES                    a file of exactly these bytes\n"
    "  damage|catalogue|count=N|reclen=N|cut=N a header record count, record length, or the\n"
    "  damage|icon|...                         file cut to N bytes\n"
    "  without|catalogue   without|icon        leave that table out\n";

std::string ToolDirectory() {
    // readlink does not end the text with a zero byte. One byte of the buffer is therefore kept
    // back, and the zero is set at the length it returned.
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // Without a readable /proc entry the current directory stands in, so the help files and
    // kelppics are then looked for there.
    if (n <= 0) return ".";
    path[n] = '\0';
    return fs::path(path).parent_path().string();
}

// The generated files never go into the source tree.
bool InsideSourceTree(const std::string &dir) {
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest as
    // written, so a target that has not been created yet can be checked too.
    std::error_code error;
    fs::path target = fs::weakly_canonical(fs::absolute(dir), error);
    fs::path source = fs::weakly_canonical(VEL_SOURCE_DIR, error);
    auto s = source.begin(), t = target.begin();
    // The paths are compared one component at a time, not as text: with the source at /a/vel,
    // /a/vel/out is inside but /a/vel2 is not. The source directory itself counts as inside.
    for (; s != source.end(); ++s, ++t)
        if (t == target.end() || *s != *t) return false;
    return true;
}

// A count as typed: decimal digits only, within its range.
bool WholeNumber(const char *text, long low, long high, long *value) {
    // strtol alone would accept a sign, leading blanks or trailing letters, so the digits are
    // checked first. The limit of nine characters keeps the value within any long; it counts
    // leading zeros as well.
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 9) return false;
    *value = std::strtol(text, nullptr, 10);
    // The value is stored even when it is out of range, so a caller may use it only after a true
    // result.
    return *value >= low && *value <= high;
}

// Gives 2, the exit status for bad usage, so that main can return the call directly.
int BadNumber(const std::string &option, const char *text) {
    std::fprintf(stderr, "kelpsample: %s takes a whole number in its range, not \"%s\" (see --help)\n",
                 option.c_str(), text);
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::string dir, from;
    // -1 means that --records was not given. 0 is a valid count and still selects the big
    // catalogue.
    long records = -1;
    int categories = 26;
    // An option that takes a value matches only when another argument follows. As the last
    // argument it falls through to the "unexpected" message, as does a second directory.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--records" && i + 1 < argc) {
            // The condition has already moved i on to the value, so argv[i] in the error call is
            // the text that was refused.
            if (!WholeNumber(argv[++i], 0, 10000000, &records)) return BadNumber(arg, argv[i]);
        } else if (arg == "--categories" && i + 1 < argc) {
            long n = 0;
            if (!WholeNumber(argv[++i], 1, catalogue::kMaxCategories, &n)) return BadNumber(arg, argv[i]);
            categories = int(n);
        } else if (arg == "--from" && i + 1 < argc) from = argv[++i];
        else if (dir.empty() && arg[0] != '-') dir = arg;
        else {
            std::fprintf(stderr, "kelpsample: unexpected %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (dir.empty()) {
        std::fputs("kelpsample: name the directory to write (see --help)\n", stderr);
        return 2;
    }
    // This must come before create_directories, or a refused run would already have left a
    // directory in the source tree.
    if (InsideSourceTree(dir)) {
        std::fprintf(stderr, "kelpsample: %s is inside the source tree; write it elsewhere\n", dir.c_str());
        return 2;
    }
    std::error_code error;
    fs::create_directories(dir, error);
    std::string report;
    // A list wins over --records when both are given, and --categories matters only together with
    // --records. The cast to uint32_t loses nothing, because WholeNumber has held the count to 0
    // to 10000000.
    bool ok = !from.empty()   ? kelpsample::WriteFixture(dir, from, &report)
              : records >= 0 ? kelpsample::WriteBigCatalogue(dir, uint32_t(records), categories, &report)
                             : kelpsample::WriteSampleKelp(dir, ToolDirectory(), &report);
    // The report is printed on failure too, because a writer may have put the reason there, such
    // as the list line it could not read.
    std::fputs(report.c_str(), ok ? stdout : stderr);
    if (!ok) {
        std::fprintf(stderr, "kelpsample: cannot write %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
