// Other programs read what the commands write: python3-dbfread and GDAL read the tables, libwpd
// reads the merge file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "writing_support.h"

namespace {

using jaxtest::ReadBytes;
using jaxtest::WriteBytes;

// Runs a shell command in the test's directory and gives what it printed.
std::string Capture(const std::string &command) {
    std::string out;
    // Error output is joined to the normal output, so a failing program shows up in the text. The
    // dbfread check in SetUp relies on this.
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    // A command that cannot be started gives an empty string, the same as one that prints nothing.
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The exit status is dropped, so callers can judge a command only by its text.
    pclose(p);
    return out;
}

// The shell's own lookup decides: "command -v" exits with 0 only when it finds the program, and
// its output is thrown away.
bool Have(const std::string &program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// One line per field (name type length decimals), then one line per live record of the values
// as dbfread gives them, then the number of deleted records.
const char kDbfDump[] = R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='replace')
for f in t.fields: print(f.name, f.type, f.length, f.decimal_count)
for r in t.records: print('|'.join(str(v) for v in r.values()))
print('deleted', len(t.deleted))
)";

// Builds table P with the engine's own commands and keeps in kPeople what dbfread should print for
// it. The tests derive further tables from P and compare their dumps with the same text, so a
// change to the fields or rows in SetUp needs the same change in kPeople.
class Peers : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        // A successful import prints nothing, so any text at all means that dbfread cannot be
        // used. Skipping in SetUp keeps the test bodies from running.
        if (!Have("/usr/bin/python3") || Capture("/usr/bin/python3 -c 'import dbfread'") != "")
            GTEST_SKIP() << "python3-dbfread is not installed";
        WriteBytes("dump.py", kDbfDump);
        // A table built with CREATE and FIELD ADD, filled by IMPORT.
        ASSERT_EQ(Run("CREATE P"), 0);
        // The fields must exist before IMPORT, which fills them in this order from the columns of
        // each line.
        ASSERT_EQ(Run("FIELD ADD P NAME C 12"), 0);
        ASSERT_EQ(Run("FIELD ADD P AMOUNT N 9 2"), 0);
        ASSERT_EQ(Run("FIELD ADD P BORN D 8"), 0);
        // The second line has a blank date, the third a blank name and no amount, so each field
        // type occurs blank once.
        WriteBytes("IN.ACD", "\"Anna Smith\",1234.50,\"19940131\"\r\n\"Bo\",-0.75,\"\"\r\n\"\",,\"20000229\"\r\n");
        ASSERT_EQ(Run("IMPORT IN P ACDL"), 0);
    }
    static std::string Dump(const std::string &file) { return Capture("/usr/bin/python3 dump.py " + file); }
    // dbfread turns values into Python ones: 1234.50 prints as 1234.5, and a blank number or date
    // as None, while a blank name stays an empty text.
    const std::string kPeople =
        "NAME C 12 0\nAMOUNT N 9 2\nBORN D 8 0\n"
        "Anna Smith|1234.5|1994-01-31\nBo|-0.75|None\n|None|2000-02-29\n";
};

TEST_F(Peers, DbfreadReadsEveryWrittenTable) {
    EXPECT_EQ(Dump("P.DBF"), kPeople + "deleted 0\n");
    // COPY into a structure copy, CLONE, UPDATE, and the dBASE IV copy.
    ASSERT_EQ(Run("SCOPY P Q"), 0);
    ASSERT_EQ(Run("COPY P Q"), 0);
    ASSERT_EQ(Run("CLONE Q 2"), 0);
    // The live lines are the same as before the clone, and the one extra record is counted as
    // deleted.
    EXPECT_EQ(Dump("Q.DBF"), kPeople + "deleted 1\n");
    ASSERT_EQ(Run("UPDATE Q 1 NAME=Eve"), 0);
    // The leading line break ties the match to the start of a line, so Eve must be the whole NAME
    // and the other fields must have kept their values.
    EXPECT_NE(Dump("Q.DBF").find("\nEve|1234.5|1994-01-31\n"), std::string::npos);
    ASSERT_EQ(Run("EXPORT P P4 DB4"), 0);
    EXPECT_EQ(Dump("P4.DBF"), kPeople + "deleted 0\n");
    // A table created from an import's structure header.
    WriteBytes("H.ACD", "{\r\nCITY,C,8\r\nPOP,N,7,0\r\n}\r\n\"Oslo\",709000\r\n");
    ASSERT_EQ(Run("IMPORT H CITIES +ACDL"), 0);
    EXPECT_EQ(Dump("CITIES.DBF"), "CITY C 8 0\nPOP N 7 0\nOslo|709000\ndeleted 0\n");
    // The LUX listing's table.
    WriteBytes("FORMS.LUX", "|FLUX1 forms|\r\nLease form  |\r\nTax return  |\r\n\x1A");
    ASSERT_EQ(Run("IMPORT FORMS L LUX"), 0);
    // The width 12 comes from the listing: "Lease form" is ten characters followed by two blanks
    // before the bar. dbfread drops the trailing blanks.
    EXPECT_EQ(Dump("L.DBF"), "FORMS C 12 0\nLease form\nTax return\ndeleted 0\n");
    ExpectNothingHeld();
}

// A table takes at most 128 fields here. Of F0 to F129 the first 128 go to FORM.DBF, and the
// remaining two go to FORM.DBX.
TEST_F(Peers, OverflowTablesOfAListingAreTablesToo) {
    std::string listing = ".NLX            T REP DG F WID  DC DEP  COL ROW FLG DBG COMMENTS\r\n";
    for (int i = 0; i < 130; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16sC          005     001  015 %03d 000 000\r\n",
                      ("F" + std::to_string(i)).c_str(), i + 1);
        listing += line;
    }
    WriteBytes("IN.NLX", listing + "\x1A");
    ASSERT_EQ(Run("SCOPY IN.NLX FORM"), 0);
    std::string main = Dump("FORM.DBF"), overflow = Dump("FORM.DBX");
    // F127 directly before the deleted count shows that it is the last field and that the table
    // has no records.
    EXPECT_NE(main.find("F127 C 5 0\ndeleted 0\n"), std::string::npos) << main.substr(0, 200);
    EXPECT_EQ(overflow, "F128 C 5 0\nF129 C 5 0\ndeleted 0\n");
    if (Have("ogrinfo")) {
        // GDAL goes by the extension: the overflow table is read under a .dbf name.
        std::filesystem::copy_file("FORM.DBX", "FORMX.dbf");
        EXPECT_NE(Capture("ogrinfo -ro -so -al FORMX.dbf").find("F129: String (5.0)"), std::string::npos);
    }
    ExpectNothingHeld();
}

// Here the record length splits the tables, not the number of fields. Fifteen fields of 250 and
// the mark make 3751 bytes; a sixteenth would make 4001. So 60 fields fill four tables of 15.
TEST_F(Peers, EveryOverflowTableOfAWideListing) {
    std::string listing = ".NLX            T REP DG F WID  DC DEP  COL ROW FLG DBG COMMENTS\r\n";
    for (int i = 0; i < 60; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16sC          250     001  015 %03d 000 000\r\n",
                      ("W" + std::to_string(i)).c_str(), i + 1);
        listing += line;
    }
    WriteBytes("WIDE.NLX", listing + "\x1A");
    ASSERT_EQ(Run("SCOPY WIDE.NLX WIDE"), 0);
    const char *names[] = {"WIDE.DBF", "WIDE.DBX", "WIDE.DBY", "WIDE.DBZ"};
    for (int t = 0; t < 4; ++t) {
        std::string d = Dump(names[t]);
        // The text before the first blank is the name of the first field. For t = 2 the table must
        // run from W30 to W44.
        EXPECT_EQ(d.substr(0, d.find(' ')), "W" + std::to_string(15 * t)) << names[t];
        EXPECT_NE(d.find("W" + std::to_string(15 * t + 14) + " C 250 0\ndeleted 0\n"), std::string::npos) << d;
    }
    ExpectNothingHeld();
}

TEST_F(Peers, GdalReadsTheTablesWithTheirValues) {
    if (!Have("ogrinfo")) GTEST_SKIP() << "GDAL is not installed";
    ASSERT_EQ(Run("EXPORT P P4 DB4"), 0);
    ASSERT_EQ(Run("SCOPY P Q"), 0);
    ASSERT_EQ(Run("COPY P Q"), 0);
    WriteBytes("H.ACD", "{\r\nNAME,C,12\r\nAMOUNT,N,9,2\r\nBORN,D,8\r\n}\r\n");
    std::string data = ReadBytes("IN.ACD");
    // The structure header is read back before the file is written again, so H.ACD ends up with
    // the header followed by the three data lines of IN.ACD.
    WriteBytes("H.ACD", ReadBytes("H.ACD") + data);
    ASSERT_EQ(Run("IMPORT H FRESH +ACDL"), 0);
    for (const char *file : {"P.DBF", "P4.DBF", "Q.DBF", "FRESH.DBF"}) {
        std::string info = Capture(std::string("ogrinfo -ro -al ") + file);
        // The four files came about in different ways but hold the same three records, so one set
        // of expectations serves them all.
        EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << file;
        EXPECT_NE(info.find("NAME (String) = Anna Smith"), std::string::npos) << info;
        EXPECT_NE(info.find("AMOUNT (Real) = 1234.50"), std::string::npos) << info;
        EXPECT_NE(info.find("BORN (Date) = 1994/01/31"), std::string::npos) << info;
        EXPECT_NE(info.find("AMOUNT (Real) = -0.75"), std::string::npos) << info;
        EXPECT_NE(info.find("BORN (Date) = 2000/02/29"), std::string::npos) << info;
    }
    WriteBytes("FORMS.LUX", "|FLUX1 forms|\r\nLease form  |\r\n\x1A");
    ASSERT_EQ(Run("IMPORT FORMS L LUX"), 0);
    EXPECT_NE(Capture("ogrinfo -ro -al L.DBF").find("FORMS (String) = Lease form"), std::string::npos);
    ExpectNothingHeld();
}

TEST_F(Peers, TheWordProcessorLibraryReadsTheMergeFile) {
    if (!Have("wpd2text")) GTEST_SKIP() << "libwpd-tools is not installed";
    ASSERT_EQ(Run("EXPORT P OUT MRG"), 0);
    // Every field ends a paragraph; blank fields give empty ones.
    EXPECT_EQ(Capture("wpd2text OUT.MRG"),
              "Anna Smith\n1234.50\n01/31/1994\nBo\n-0.75\n\n\n\n02/29/2000\n");
    ExpectNothingHeld();
}

}  // namespace
