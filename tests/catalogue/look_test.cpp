// What the catalogue's windows look like to their user: the logo drawn whole inside its box.
#include <gtest/gtest.h>

#include <string>

#include "../host/host_test_support.h"

namespace {

using hosttest::RunHost;
using hosttest::TempDir;

std::string Fixture(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/fixtures/" + name; }

// Checks that the logo box (40 x 37 pixels or more) shows the red "OBW" and that its two outer
// columns on either side stay the black of the inverted box: no letter reaches its edges.
std::string LogoChecks() {
    std::string s = "expect drawn 999 0 0 40 37 FF0000\n";
    for (int x : {0, 1, 38, 39})
        for (int y = 0; y < 37; ++y)
            s += "expect pixel 999 " + std::to_string(x) + " " + std::to_string(y) + " 000000\n";
    return s;
}

TEST(CatalogueLook, TheLogoFitsWholeInsideItsBox) {
    struct Case {
        const char *what, *open, *close;
    } cases[] = {
        {"the main window", "call VELZEB.SYS VELKELPSYS host w:1 w:0 l:0 -> atom\n", "press 2\n"},
        {"the form information entry", "call VELZEB.SYS VELKELPSYS host w:2 w:0 b:block:1822\n", "press 2\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(std::system(("'" VEL_BIN_DIR "/kelpsample' '" + dir.path() + "' --from '" + Fixture("twelve.list") +
                               "' >/dev/null")
                                  .c_str()),
                  0);
        std::string script = dir.Write("logo.vel", std::string(c.open) + LogoChecks() + c.close);
        auto run = RunHost(dir, "--script '" + script + "'");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
    }
}

}  // namespace
