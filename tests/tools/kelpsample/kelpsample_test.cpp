// kelpsample's command line: counts that are not whole numbers in their range and lists that
// cannot be read are refused with their status, and nothing is written for them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace {

// Runs kelpsample in a scratch directory and checks its exit status, its error text and whether
// any output appeared. A bad count must end with 2 and an unreadable list with 1, so scripts can
// tell them apart.
struct Outcome {
    int status = -1;
    std::string err;
};

Outcome Kelpsample(const veltest::ScratchDir &dir, const std::string &arguments) {
    // Only standard error is kept, in a file inside the scratch directory that each run
    // overwrites.
    std::string command = "cd '" + dir.path() + "' && '" VEL_BIN_DIR "/kelpsample' " + arguments + " >/dev/null 2>.err";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, veltest::ReadText(dir.file(".err"))};
}

TEST(KelpsampleProgram, RefusesCountsThatAreNotWholeNumbersInTheirRange) {
    veltest::ScratchDir dir;
    // Covers text, trailing letters, a negative and an empty value, then categories just outside 1
    // to 26.
    for (const char *arguments : {"OUT --records abc", "OUT --records 12x", "OUT --records -5", "OUT --records ''",
                                  "OUT --records 10 --categories 0", "OUT --records 10 --categories 27",
                                  "OUT --records 10 --categories two"}) {
        Outcome run = Kelpsample(dir, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("takes a whole number"), std::string::npos) << arguments << "\n" << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("OUT"))) << arguments;
    }
    // The upper limit itself must be accepted.
    Outcome made = Kelpsample(dir, "OUT --records 40 --categories 26");
    EXPECT_EQ(made.status, 0) << made.err;
    // A 321-byte header and 40 records of 308 bytes make exactly 12641 bytes, with no room for an
    // end-of-file byte.
    EXPECT_EQ(std::filesystem::file_size(dir.file("OUT/KELP/KELP2.DBF")), 321u + 40u * 308u);
}

TEST(KelpsampleProgram, AListThatCannotBeReadIsRefused) {
    veltest::ScratchDir dir;
    std::filesystem::create_directory(dir.file("LIST.TXT"));  // opens as a stream, fails to read
    for (const char *list : {"LIST.TXT", "NONE.TXT"}) {
        Outcome run = Kelpsample(dir, std::string("OUT --from ") + list);
        EXPECT_EQ(run.status, 1) << list;
        EXPECT_NE(run.err.find(std::string("cannot read ") + list), std::string::npos) << list << "\n" << run.err;
        // The refusal must come before the table is created.
        EXPECT_FALSE(std::filesystem::exists(dir.file("OUT/KELP/KELP2.DBF"))) << list;
    }
}

}  // namespace
