// The jax tool as people and scripts use it: output, exit status, -f, the INDEX question.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "samplegen.h"
#include "support/scratch_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

// Runs the jax program through a shell in a scratch directory and judges it by exit status,
// printed text and the files it leaves. SetUp gives every test a fresh sample table of 300
// records, and the Jax helper runs one command with no terminal attached. The progress test builds
// its own command instead, because it needs a terminal for the output. Statuses below 254 here are
// codes of command lines, while 254 stands for arguments or a line file jax could not use.
struct Result {
    int status = -1;
    std::string out;
};

class JaxTool : public ::testing::Test {
protected:
    void SetUp() override {
        jaxsample::SampleOptions options;
        options.records = 300;
        // A fatal failure here keeps the test body from running without its table.
        ASSERT_TRUE(jaxsample::WriteSampleTable((dir_ / "KELP2.DBF").string(), options));
    }

    // Runs jax in the test's directory with standard input from /dev/null (no terminal).
    Result Jax(const std::string &args) {
        // The change of directory lets the arguments name tables without a path and keeps the
        // files jax writes inside the scratch directory.
        std::string command = "cd '" + dir_.string() + "' && VEL_WININI=WIN.INI '" VEL_BIN_DIR
                              "/jax' " + args + " </dev/null 2>&1";
        Result r;
        FILE *pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return r;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
        int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    // Declared before dir_, which takes its path.
    veltest::ScratchDir scratch_;
    std::filesystem::path dir_{scratch_.path()};
};

TEST_F(JaxTool, PrintsEachLinesCodeCountAndRecord) {
    Result r = Jax("'COUNT KELP2 CATEGORY=Legal' 'LOCATE KELP2 CATEGORY=Legal' 'COUNT KELP2 X=1'");
    // The two lines that succeed do not hide the third: its code, 34, becomes the exit status.
    EXPECT_EQ(r.status, 34);
    EXPECT_NE(r.out.find("COUNT KELP2 CATEGORY=Legal\n  => 0: success; count "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("LOCATE KELP2 CATEGORY=Legal\n  => 0: success; record "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("=> 34: no field of that name"), std::string::npos) << r.out;
}

TEST_F(JaxTool, TheExitStatusIsTheLastFailingLinesCode) {
    // The failing line comes first and a good one follows, so a later success must not reset the
    // status to 0.
    EXPECT_EQ(Jax("'PACK' 'COUNT KELP2 TITLE=x'").status, 89);
    EXPECT_EQ(Jax("'COUNT KELP2 TITLE=x' 'COUNT KELP2 TITLE=y'").status, 0);
    EXPECT_EQ(Jax("'COUNT NONE A=1' 'FROB'").status, 2);
}

TEST_F(JaxTool, RunsTheLinesOfAFile) {
    // Mixes a comment, an empty line and both kinds of line end. The commands depend on each
    // other: INDEX makes the KT.NDX that LOCATE and SORT then use.
    std::ofstream(dir_ / "LINES.TXT") << "# a comment\n\nINDEX KELP2 TITLE KT\r\nLOCATE KELP2 "
                                         "TITLE=...Form... KT.NDX\nSORT KELP2 KT.NDX KS\n";
    Result r = Jax("-f LINES.TXT");
    EXPECT_EQ(r.status, 0) << r.out;
    // KS.DBF comes from the last line, so its presence shows that the file was run to its end.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "KS.DBF"));
    EXPECT_EQ(r.out.find("comment"), std::string::npos);
    EXPECT_EQ(Jax("-f NOSUCH.TXT").status, 254);
}

TEST_F(JaxTool, AnswersTheIndexQuestionAsTold) {
    // A table with a 120-character field: INDEX asks whether to index its first 100.
    std::ofstream(dir_ / "LONG.DBF", std::ios::binary) << tablebytes::Table({{"TEXT", 'C', 120}}, {tablebytes::Record{}});
    EXPECT_EQ(Jax("--no 'INDEX LONG TEXT L1'").status, 54);
    EXPECT_EQ(Jax("'INDEX LONG TEXT L1'").status, 54);  // no terminal, no answer: No
    // Only this run may build the index; the file checked next is named by the two refused runs as
    // well.
    EXPECT_EQ(Jax("--yes 'INDEX LONG TEXT L1'").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "L1.NDX"));
}

TEST_F(JaxTool, DrawsProgressOnATerminalOnly) {
    // script(1) gives jax a terminal for its output; a machine without pseudo-terminals (a bare
    // chroot) cannot show this.
    int pty = posix_openpt(O_RDWR | O_NOCTTY);
    if (pty < 0) GTEST_SKIP() << "no pseudo-terminal to be had here";
    // Opened only to learn whether one can be had; script opens its own.
    close(pty);
    // The -c option takes the whole jax command as one string, hence the single quotes inside
    // double ones. The typescript goes to /dev/null, so the terminal output is read from the pipe
    // alone.
    std::string command = "cd '" + dir_.string() + "' && VEL_WININI=WIN.INI script -qec \"'" VEL_BIN_DIR
                          "/jax' --progress 'COUNT KELP2 CATEGORY=Legal'\" /dev/null </dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    // 300 is the number of records SetUp writes.
    EXPECT_NE(out.find("100% 300/300"), std::string::npos) << out;
    EXPECT_NE(out.find("JAX Count Completed."), std::string::npos) << out;
    // Without a terminal --progress draws nothing.
    Result plain = Jax("--progress 'COUNT KELP2 CATEGORY=Legal'");
    // Neither the command nor its result holds a percent sign, so finding one would mean progress
    // was drawn.
    EXPECT_EQ(plain.out.find('%'), std::string::npos) << plain.out;
}

TEST_F(JaxTool, HelpAndBadUsage) {
    Result help = Jax("--help");
    EXPECT_EQ(help.status, 0);
    for (const char *word : {"-f FILE", "--yes", "--no", "--progress", "Exit status"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(Jax("").status, 254);
    EXPECT_EQ(Jax("--frob 'PACK'").status, 254);
    // A directory exists under its name yet cannot be read as text, so it must be refused just
    // like the missing file.
    std::filesystem::create_directory(dir_ / "LINES");
    for (const char *file : {"LINES", "NONE.TXT"}) {
        Result unreadable = Jax(std::string("-f ") + file);
        EXPECT_EQ(unreadable.status, 254) << file;
        EXPECT_NE(unreadable.out.find(std::string("jax: cannot read ") + file), std::string::npos) << unreadable.out;
    }
}

}  // namespace
