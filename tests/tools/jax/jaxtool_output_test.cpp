// jax prints what the engine hands back: totals, FIELD READ's text, FIELD LIST's layout, and a
// table file's header and records with --table.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/scratch_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace {

// Each test gets a fresh directory with IN.ACD in it. Every Jax call is a process of its own, so
// state passes from one call to the next through the files there.
class JaxToolOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // Binary mode keeps the CR LF pairs as written, and the temporary stream closes at the end
        // of the statement, before jax reads the file.
        std::ofstream(dir_ / "IN.ACD", std::ios::binary)
            << "\"Legal\",10.50\r\n\"Tax\",-2.5\r\n\"Legal\",4\r\n";
    }
    std::string Jax(const std::string &args, int *status = nullptr) {
        // The fixed clock makes the last-update date predictable, the empty input keeps jax from
        // waiting, and its error messages land in the returned text. The shell parses args, so a
        // command with blanks needs its own quotes.
        std::string command = "cd '" + dir_.string() + "' && VEL_WININI=WIN.INI VEL_CLOCK=2026-12-23 '" VEL_BIN_DIR
                              "/jax' " + args + " </dev/null 2>&1";
        std::string out;
        FILE *pipe = popen(command.c_str(), "r");
        // The status stays untouched here, so a caller that starts it at -1 does not mistake this
        // for success.
        if (pipe == nullptr) return out;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        int s = pclose(pipe);
        if (status != nullptr) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return out;
    }
    // DELETE only marks record 2; it stays in the file and in the totals.
    void MakeTable() {
        Jax("'CREATE T' 'FIELD ADD T CAT C 6' 'FIELD ADD T AMOUNT N 8 2' 'IMPORT IN T ACDL' 'DELETE T 2'");
    }
    // Must precede dir_, which is initialized from it.
    veltest::ScratchDir scratch_;
    std::filesystem::path dir_{scratch_.path()};
};

TEST_F(JaxToolOutput, TotalsTextAndLayout) {
    MakeTable();
    std::string out = Jax("'SUM T AMOUNT' 'AVG T AMOUNT CAT=Legal' 'PCT T AMOUNT CAT=Tax' "
                          "'FIELD READ T CAT 2 0' 'FIELD LIST T'");
    EXPECT_NE(out.find("SUM T AMOUNT\n  => 0: success; sum 12 over 3 records\n"), std::string::npos) << out;
    EXPECT_NE(out.find("=> 0: success; average 7.25 over 2 records\n"), std::string::npos) << out;
    // -2.5 is -20.83 percent of 12, the sum 10.50 - 2.5 + 4 of all three records, the marked one
    // included.
    EXPECT_NE(out.find("=> 0: success; percent -20.8333333333333 (1 records, of a total of 12)\n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("=> 0: success; text 'Tax   '\n"), std::string::npos) << out;
    // Offset 0 holds the deletion mark, so CAT starts at 1 and AMOUNT at 1 + 6 = 7.
    EXPECT_NE(out.find("FIELD LIST T\n  => 0: success\n     NAME        TYPE  WIDTH  DEC  OFFSET\n"
                       "    1 CAT         C        6    0       1\n"
                       "    2 AMOUNT      N        8    2       7\n"),
              std::string::npos) << out;
    // A failed total prints no total.
    out = Jax("'SUM T CAT'");
    EXPECT_EQ(out.find("; sum"), std::string::npos) << out;
}

TEST_F(JaxToolOutput, TableDumpShowsLiveAndMarkedRecords) {
    MakeTable();
    int status = -1;
    std::string out = Jax("--table T.DBF", &status);
    EXPECT_EQ(status, 0);
    // The header is 32 bytes, 32 for each of the two fields and 1 terminator, 97 in all; a record
    // is 1 + 6 + 8 = 15.
    EXPECT_EQ(out, "T.DBF: version 3, last update 2026-12-23, 3 records, header 97 bytes, record 15 bytes\n"
                   "     NAME        TYPE  WIDTH  DEC  OFFSET\n"
                   "    1 CAT         C        6    0       1\n"
                   "    2 AMOUNT      N        8    2       7\n"
                   "     1   |Legal |   10.50|\n"
                   "     2 * |Tax   |    -2.5|\n"
                   "     3   |Legal |       4|\n");
    // The clone is appended as record 4 and comes out marked, though record 1 is live; the dump
    // follows in the same run and shows it.
    out = Jax("'CLONE T 1' --table T.DBF", &status);
    EXPECT_NE(out.find("     4 * |Legal |   10.50|\n"), std::string::npos) << out;
    // A table that cannot be read has a status of its own; 254 stays jax's own bad usage.
    tablebytes::TableOptions cut;
    cut.cutTo = 3;  // the version and two bytes of the date
    std::ofstream(dir_ / "SHORT.DBF", std::ios::binary) << tablebytes::Table({}, {}, cut);
    std::filesystem::create_directory(dir_ / "FOLDER.DBF");
    struct Case {
        const char *args, *says;
    } unreadable[] = {
        {"--table IN.ACD", "is not a dBASE table"},
        {"--table NONE.DBF", "cannot read NONE.DBF"},
        {"--table SHORT.DBF", "is not a table (3 bytes)"},
        {"'COUNT T CAT=Tax' --table SHORT.DBF", "is not a table"},
        {"--table FOLDER.DBF", "cannot read FOLDER.DBF"},  // opens as a stream, fails to read
    };
    // The COUNT row checks that a command run before --table leaves the status at 253.
    for (const Case &c : unreadable) {
        out = Jax(c.args, &status);
        EXPECT_EQ(status, 253) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    Jax("--table", &status);
    EXPECT_EQ(status, 254);
    out = Jax("--help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("--table FILE"), std::string::npos) << out;
    EXPECT_NE(out.find("for FIELD LIST the fields"), std::string::npos) << out;
}

}  // namespace
