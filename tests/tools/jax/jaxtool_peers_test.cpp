// jax against dBASE tools that are not ours: the indexes INDEX builds are walked by Perl's
// XBase::Index (libdbd-xbase-perl) in key order, every record once under its own key; and a
// table python3-dbf writes (a logical field, a deleted record, the end-of-file byte) is counted,
// summed, located and packed, the packed table read back by python3-dbf.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Drives jax, Perl and Python as shell commands in one scratch directory and compares what they
// print with values computed or written here. Data passes between the tools only as files in that
// directory, so a test first writes its input, then runs jax, then has the other tool read the
// result. The fixture's Run captures exit status and output, and both the jax and the
// index-walking helpers go through it. A test whose Perl or Python module is missing is skipped,
// not failed.
struct Output {
    int status = -1;
    std::string text;
};

// The Debian interpreter carries the Debian modules; another python3 on PATH may not.
std::string DebianPythonWith(const char *module) {
    // The fixed path is tried first, and the interpreter found on PATH is only the fallback.
    for (const char *python : {"/usr/bin/python3", "python3"}) {
        std::string probe = std::string(python) + " -c 'import " + module + "' >/dev/null 2>&1";
        // A missing interpreter and a failed import both give a nonzero status, so either one
        // moves on to the next candidate.
        if (std::system(probe.c_str()) == 0) return python;
    }
    // Empty means no interpreter can import the module; callers test for it and skip.
    return {};
}

bool PerlHasXBase() { return std::system("perl -MXBase::Index -e1 >/dev/null 2>&1") == 0; }

// Walks an index with XBase::Index: one line "RECORD<TAB>KEY" an entry, in the file's order.
constexpr const char *kWalk = R"(use XBase::Index;
my $index = XBase::Index->new($ARGV[0]) or die XBase::Index->errstr;
$index->prepare_select or die $index->errstr;
while (my @entry = $index->fetch()) { printf "%d\t%s\n", $entry[1], $entry[0]; }
die $index->errstr if $index->errstr;
)";

// Julian day number of a date, as the engine keys dates.
double JulianDay(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // keeps the month formula below free of leap years.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March: month 3 becomes 0 and month 2 becomes 11, so 1 March gives 0 and 1
    // January gives 306.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the count to days since 1 January 1970, whose Julian day number is 2440588. For
    // 1 January 2000 era is 4 and doe is 146037, so 584388 + 146037 - 719468 + 2440588 = 2451545.
    return era * 146097.0 + doe - 719468 + 2440588;
}

class JaxPeers : public ::testing::Test {
protected:
    // Standard error is merged into the text so that a failed expectation can show it, and input
    // comes from /dev/null so that no tool waits for an answer.
    Output Run(const std::string &command) {
        Output r;
        FILE *pipe = popen(("cd '" + dir_.string() + "' && " + command + " </dev/null 2>&1").c_str(), "r");
        // The status is still -1 here, which no normal exit gives, so a check for 0 fails.
        if (pipe == nullptr) return r;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.text.append(buffer.data(), n);
        // The pipe is read to its end first; closing it earlier could cut off a tool that is still
        // writing.
        int s = pclose(pipe);
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return r;
    }
    Output Jax(const std::string &args) {
        return Run("VEL_WININI=WIN.INI VEL_CLOCK=2026-12-23 '" VEL_BIN_DIR "/jax' --no " + args);
    }
    // The index's entries as XBase::Index walks them.
    std::vector<std::pair<int, std::string>> Walk(const std::string &index) {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Perl opens it.
        std::ofstream(dir_ / "walk.pl") << kWalk;
        Output out = Run("perl walk.pl " + index);
        // A fatal ASSERT needs a function returning void, so this one records the failure and the
        // walk goes on with whatever was printed.
        EXPECT_EQ(out.status, 0) << index << "\n" << out.text;
        std::vector<std::pair<int, std::string>> entries;
        std::istringstream lines(out.text);
        for (std::string line; std::getline(lines, line);) {
            size_t tab = line.find('\t');
            // Perl's own messages arrive in the same text and may hold no tab; they are reported
            // here instead of reaching stoi, which would throw.
            if (tab == std::string::npos) {
                ADD_FAILURE() << index << ": " << line;
                continue;
            }
            entries.emplace_back(std::stoi(line.substr(0, tab)), line.substr(tab + 1));
        }
        return entries;
    }
    // Must stay declared before dir_, which is initialised from it.
    veltest::ScratchDir scratch_;
    std::filesystem::path dir_{scratch_.path()};
};

// The expected contents of one record; record number n is element n - 1 of the list, in the order
// of the import file.
struct Person {
    std::string name;
    double pay;
    int year, month, day;
};

// 400 records with repeated names and amounts, negative amounts and dates across two centuries:
// enough for trees of three levels with C keys and two with numeric ones.
std::vector<Person> People() {
    std::vector<Person> people;
    for (int i = 0; i < 400; ++i) {
        char name[16];
        // Fixed arithmetic in place of random numbers keeps the data the same on every run. For i
        // = 1 the person is "Hd-11" with -20.81, born 1903-02-06. Days stop at 28, so each one
        // exists in every month.
        std::snprintf(name, sizeof name, "%c%c-%02d", 'A' + (i * 7) % 26, 'a' + (i * 3) % 26, (i * 11) % 37);
        people.push_back({name, ((i * 7919) % 20001 - 10000) / 100.0, 1890 + (i * 13) % 130, 1 + i % 12,
                          1 + (i * 5) % 28});
    }
    return people;
}

TEST_F(JaxPeers, XBaseWalksEveryIndexInKeyOrderWithEachRecordUnderItsOwnKey) {
    if (!PerlHasXBase()) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
    const std::vector<Person> people = People();
    {
        // The inner block closes the file, and so flushes it, before jax imports it.
        std::ofstream acd(dir_ / "PEOPLE.ACD", std::ios::binary);
        for (const Person &p : people) {
            char line[96];
            std::snprintf(line, sizeof line, "\"%s\",%.2f,\"%04d%02d%02d\"\r\n", p.name.c_str(), p.pay, p.year,
                          p.month, p.day);
            acd << line;
        }
    }
    // The order matters: the fields must exist before the import fills them, and the indexes are
    // built over the records already there.
    Output made = Jax("'CREATE T' 'FIELD ADD T NAME C 12' 'FIELD ADD T PAY N 9 2' 'FIELD ADD T BORN D 8' "
                      "'IMPORT PEOPLE.ACD T ACDL' 'INDEX T NAME TN' 'INDEX T PAY TP' 'INDEX T BORN TB' "
                      "'INDEX T PAY TPD D'");
    ASSERT_EQ(made.status, 0) << made.text;

    struct Case {
        const char *index;
        bool descending;
        std::function<double(const Person &)> number;  // empty: the key is the name
    } cases[] = {
        {"TN.NDX", false, {}},
        {"TP.NDX", false, [](const Person &p) { return p.pay; }},
        {"TB.NDX", false, [](const Person &p) { return JulianDay(p.year, p.month, p.day); }},
        {"TPD.NDX", true, [](const Person &p) { return p.pay; }},
    };
    for (const Case &c : cases) {
        auto entries = Walk(c.index);
        // Fatal, because entry by entry messages would say little about a walk of the wrong
        // length.
        ASSERT_EQ(entries.size(), people.size()) << c.index;
        // Collects distinct record numbers. With 400 entries, one record listed twice leaves at
        // most 399 here, so the size check after the loop finds both a repeat and a gap.
        std::set<int> records;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto &[record, key] = entries[i];
            // Guards the subscript below, since a record number of 0 or beyond the list would read
            // outside it.
            ASSERT_TRUE(record >= 1 && record <= int(people.size())) << c.index << " entry " << i;
            records.insert(record);
            const Person &p = people[size_t(record - 1)];
            if (!c.number) {
                // A character key keeps the full field width: the five characters of "Hd-11" are
                // followed by seven blanks.
                std::string padded = p.name + std::string(12 - p.name.size(), ' ');
                EXPECT_EQ(key, padded) << c.index << " record " << record;
                if (i > 0) {
                    EXPECT_LE(entries[i - 1].second, key) << c.index << " entry " << i;
                }
                continue;
            }
            // The key comes back as printed text, so numbers are compared within a small tolerance
            // and not as strings.
            EXPECT_NEAR(std::stod(key), c.number(p), 1e-6) << c.index << " record " << record;
            if (i > 0) {
                double before = std::stod(entries[i - 1].second), now = std::stod(key);
                // Equal neighbours pass in both directions; only a step the wrong way fails.
                if (c.descending) {
                    EXPECT_GE(before, now) << c.index << " entry " << i;
                } else {
                    EXPECT_LE(before, now) << c.index << " entry " << i;
                }
            }
        }
        EXPECT_EQ(records.size(), people.size()) << c.index << ": some record is missing or listed twice";
    }
}

TEST_F(JaxPeers, ATablePythonDbfWritesIsReadAndItsPackedCopyReadBack) {
    std::string python = DebianPythonWith("dbf");
    if (python.empty()) GTEST_SKIP() << "python3-dbf is not installed";
    std::ofstream(dir_ / "write.py") << R"(import dbf, datetime
t = dbf.Table('STOCK.DBF', 'NAME C(10); QTY N(6,1); WHEN D; OK L', dbf_type='db3')
t.open(dbf.READ_WRITE)
for row in [('bolt', 3.5, datetime.date(1999, 12, 31), True), ('nut', -1.0, datetime.date(2000, 1, 1), False),
            ('cog', 10.0, datetime.date(1900, 3, 1), True), ('cam', 0.5, datetime.date(2000, 2, 29), None)]:
    t.append(row)
dbf.delete(t[1])
t.close()
)";
    Output written = Run(python + " write.py");
    ASSERT_EQ(written.status, 0) << written.text;

    // Record 2, nut with -1.0, is the deleted one. It still takes part before the pack: the sum is
    // 3.5 - 1.0 + 10.0 + 0.5 = 13 over 4 records, and the date search finds it. PACK comes last
    // because it renumbers cog from 3 to 2 and cam from 4 to 3.
    Output out = Jax("'COUNT STOCK QTY>0' 'LOCATE STOCK NAME=c...' 'LOCATE STOCK WHEN>=20000101 2 999999 1' "
                     "'SUM STOCK QTY' 'INDEX STOCK NAME STOCKN' 'LOCATE STOCK NAME>=cog STOCKN.NDX' "
                     "'PACK STOCK' --table STOCK.DBF");
    ASSERT_EQ(out.status, 0) << out.text;
    // Each piece is searched for by itself, so their order is not checked. Field OK starts at
    // offset 25: one deletion flag byte, then 10, 6 and 8 bytes of fields.
    for (const char *said : {"COUNT STOCK QTY>0\n  => 0: success; count 3\n",
                             "LOCATE STOCK NAME=c...\n  => 0: success; record 3\n",
                             "LOCATE STOCK WHEN>=20000101 2 999999 1\n  => 0: success; record 2\n",
                             "SUM STOCK QTY\n  => 0: success; sum 13 over 4 records\n",
                             "LOCATE STOCK NAME>=cog STOCKN.NDX\n  => 0: success; record 3\n",
                             "    4 OK          L        1    0      25\n",
                             "     1   |bolt      |   3.5|19991231|T|\n",
                             "     2   |cog       |  10.0|19000301|T|\n",
                             "     3   |cam       |   0.5|20000229|?|\n"})
        EXPECT_NE(out.text.find(said), std::string::npos) << said << "\n" << out.text;

    std::ofstream(dir_ / "read.py") << R"(import dbf
t = dbf.Table('STOCK.DBF')
t.open()
for r in t:
    print(dbf.is_deleted(r), r.name.strip(), r.qty, r.when, r.ok)
t.close()
)";
    Output read = Run(python + " read.py");
    ASSERT_EQ(read.status, 0) << read.text;
    // The logical value written as None, shown by jax as a question mark, must come back as None
    // and not as False.
    EXPECT_EQ(read.text, "False bolt 3.5 1999-12-31 True\n"
                         "False cog 10.0 1900-03-01 True\n"
                         "False cam 0.5 2000-02-29 None\n");
}

TEST_F(JaxPeers, MemoTablesJaxWritesReadWithTheirMemoTexts) {
    std::string dbfread = DebianPythonWith("dbfread"), dbf = DebianPythonWith("dbf");
    if (dbfread.empty() || dbf.empty()) GTEST_SKIP() << "python3-dbfread or python3-dbf is not installed";
    // Memo texts of one block and of several, and a deleted record whose memo PACK leaves behind.
    std::ofstream(dir_ / "write.py") << R"(import dbf
t = dbf.Table('M.DBF', 'NAME C(10); NOTE M', dbf_type='db3')
t.open(dbf.READ_WRITE)
for row in [('pear', 'short note'), ('apple', 'long ' * 300), ('fig', 'gone'), ('date', 'line one\r\nline two')]:
    t.append(row)
dbf.delete(t[2])
t.close()
)";
    Output written = Run(dbf + " write.py");
    ASSERT_EQ(written.status, 0) << written.text;

    // Each command writes a table of its own, so all three start from the same unchanged M.
    Output out = Jax("'SORT M NAME MS' 'PACK M MP' 'SCOPY M MC'");
    ASSERT_EQ(out.status, 0) << out.text;

    // The length is taken before the line break is replaced, so "line one\r\nline two" counts 18,
    // while the text shown is cut to 12 characters after the replacement.
    std::ofstream(dir_ / "read.py") << R"(import sys, dbfread, dbf
for name in sys.argv[1:]:
    for r in dbfread.DBF(name + '.DBF'):
        print(name, r['NAME'], len(r['NOTE'] or ''), (r['NOTE'] or '').replace('\r\n', '|')[:12])
    t = dbf.Table(name + '.DBF')
    t.open()
    print(name, 'dbf', len(t), t.field_names)
    t.close()
)";
    Output read = Run(dbfread + " read.py MS MP MC");
    ASSERT_EQ(read.status, 0) << read.text;
    // dbfread passes over the deleted record SORT carries along; python3-dbf counts it.
    EXPECT_EQ(read.text, "MS apple 1500 long long lo\n"
                         "MS date 18 line one|lin\n"
                         "MS pear 10 short note\n"
                         "MS dbf 4 ['name', 'note']\n"
                         "MP pear 10 short note\n"
                         "MP apple 1500 long long lo\n"
                         "MP date 18 line one|lin\n"
                         "MP dbf 3 ['name', 'note']\n"
                         "MC dbf 0 ['name', 'note']\n");
}

}  // namespace
