// The PDF driver's setup dialog, played by velhost as the user: see scripts/pdf_mode.vel.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "print_test_support.h"

namespace {

TEST(PdfModeDialog, ShowsTheSettingsAndWritesWhatTheUserChose) {
    // Made before velhost runs, because the WIN.INI and the picture that the run leaves are looked
    // for in this directory.
    printtest::PrintScratch scratch;
    std::string command = std::string("'") + VEL_BIN_DIR + "/velhost' --script '" + VEL_SOURCE_DIR +
                          "/tests/platform/print/scripts/pdf_mode.vel' 2>&1";
    std::string transcript;
    FILE *p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[1024];
    // The pipe is drained to its end before pclose, so velhost can't block on a full pipe while
    // the test waits for it to exit.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) transcript.append(buffer, n);
    int status = pclose(p);
    // The exit code means something only if the process ended by itself, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << transcript;
    EXPECT_NE(transcript.find("call DEVICEMODE -> 1"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("call DEVICEMODE -> 0"), std::string::npos) << transcript;
    std::string ini = veltest::ReadText(scratch.file("WIN.INI"));
    EXPECT_NE(ini.find("[VelPdf]\nPaper=Letter\nResolution=150\n"), std::string::npos) << ini;
    EXPECT_TRUE(veltest::HostExists(scratch.file("pdfmode.png")));
}

}  // namespace
