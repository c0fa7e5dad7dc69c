// EXPORT and IMPORT: the bytes of each format, the round trips, bad input and failure paths.
#include <gtest/gtest.h>

#include <string>

#include "jax/export_lines.h"
#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::ReadBytes;
using jaxtest::Row;
using jaxtest::WriteBytes;

// Runs EXPORT and IMPORT command lines against small tables and compares return codes and files
// byte for byte. The two fixtures for a single direction write a fresh T.DBF before each test, so
// a test may change it freely. Export tests read the target file and expect none to be left after
// a fault. Import tests read the new records back from the table and expect the old record count
// after a failure. The round trips join both directions, so what EXPORT writes must be readable by
// IMPORT in the same format. ExpectNothingHeld runs after failures as well as after successes.
class Exporting : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        // Records 2 and 5 are marked as deleted, record 3 has no date, and record 4 has neither
        // name nor amount. The text formats must therefore skip records in the middle and at the
        // end, and still write a place for each empty value. The blanks around Smith show which
        // formats trim.
        table_ = jaxtest::MakeTable(kFields, {{{"  Smith ", "12.50", "19940131"}},
                                              {{"Gone", "1", "20000101"}, true},
                                              {{"Jones", "-3", ""}},
                                              {{"", "", "19991231"}},
                                              {{"Marked", "2", ""}, true}});
        WriteBytes("T.DBF", table_);
    }
    const std::vector<Field> kFields = {{"NAME", 'C', 10}, {"AMOUNT", 'N', 8, 2}, {"BORN", 'D', 8}};
    std::string table_;
};

TEST_F(Exporting, SdfWritesTheLiveRecordsAsStored) {
    ASSERT_EQ(Run("EXPORT T OUT SDF"), 0);
    std::string out = ReadBytes("OUT.SDF");
    std::string expected;
    // Record numbers start at 1. substr(1) drops the delete flag in front of each record, so a
    // line holds 10 + 8 + 8 = 26 field bytes, blanks kept, plus the line end.
    for (uint32_t r : {1u, 3u, 4u}) expected += jaxtest::RecordOf(table_, r).substr(1) + "\r\n";
    // One 0x1A end mark follows the last line.
    EXPECT_EQ(out, expected + "\x1A");
    EXPECT_TRUE(Reported("\n\nJAX Export completed.\n"));
    ExpectNothingHeld();
}

TEST_F(Exporting, DelimitedAndMergeValueForms) {
    ASSERT_EQ(Run("EXPORT T OUT ACDL"), 0);
    // Values lose their surrounding blanks, and numbers stand without quotes. An empty number
    // leaves nothing between its separators, while an empty name or date keeps its pair of quotes.
    EXPECT_EQ(ReadBytes("OUT.ACD"),
              "\"Smith\",12.50,\"19940131\"\r\n\"Jones\",-3,\"\"\r\n\"\",,\"19991231\"\r\n\x1A");
    // The number 10 selects the blank-separated form and its ABD extension. An empty amount shows
    // up here as two blanks in a row.
    ASSERT_EQ(Run("EXPORT T OUT 10"), 0);
    EXPECT_EQ(ReadBytes("OUT.ABD"),
              "\"Smith\" 12.50 \"19940131\"\r\n\"Jones\" -3 \"\"\r\n\"\"  \"19991231\"\r\n\x1A");
    ASSERT_EQ(Run("EXPORT T OUT ASC"), 0);
    EXPECT_EQ(ReadBytes("OUT.ASC"), ReadBytes("OUT.ACD"));
    ASSERT_EQ(Run("EXPORT T OUT MRG"), 0);
    std::string m = ReadBytes("OUT.MRG");
    // Stops the test before substr(76) below, which would throw if the file were shorter than the
    // fixed header.
    ASSERT_GT(m.size(), 76u);
    EXPECT_EQ(m.substr(0, 76), std::string(reinterpret_cast<const char *>(jax::kMergeHeader), 76));
    // In the merge form 0x12 ends a value and 0x05 takes its place after the last value of a
    // record, each followed by a newline. Dates change from 19940131 to 01/31/1994, and an empty
    // date stays empty.
    EXPECT_EQ(m.substr(76), "Smith\x12\n12.50\x12\n" "01/31/1994\x05\n"
                            "Jones\x12\n-3\x12\n\x05\n"
                            "\x12\n\x12\n" "12/31/1999\x05\n");
    ExpectNothingHeld();
}

TEST_F(Exporting, TableCopiesOfEachVersion) {
    ASSERT_EQ(Run("EXPORT T COPY4 DB4"), 0);
    std::string c = ReadBytes("COPY4.DBF");
    EXPECT_EQ(c[0], 3);
    // Byte 1 of a table header holds the year counted from 1900, so 126 means the test clock
    // stands in 2026.
    EXPECT_EQ(c[1], 126);
    // The comparison starts at byte 4 because the version byte and the three date bytes before it
    // belong to the copy.
    EXPECT_EQ(c.substr(4), table_.substr(4));  // every record, marked ones included
    std::string memo = table_;
    // 0x83 is the version byte of a dBASE III table with a memo file. The DB4 copy must turn it
    // into 0x8B, the dBASE IV form, and a table that already has that byte is refused as a source
    // with 70.
    memo[0] = char(0x83);
    WriteBytes("M.DBF", memo);
    ASSERT_EQ(Run("EXPORT M MCOPY DB4"), 0);
    EXPECT_EQ(uint8_t(ReadBytes("MCOPY.DBF")[0]), 0x8B);
    EXPECT_EQ(Run("EXPORT MCOPY AGAIN DB4"), 70);
    EXPECT_FALSE(jaxtest::Exists("AGAIN.DBF"));
    for (const char *line : {"EXPORT T E2 DB2", "EXPORT T E3 3"}) EXPECT_EQ(Run(line), 0) << line;
    EXPECT_EQ(ReadBytes("E2.DBF"), "");
    EXPECT_EQ(ReadBytes("E3.DBF"), "");
    ExpectNothingHeld();
}

TEST_F(Exporting, RefusalsTouchNothing) {
    WriteBytes("HERE.SDF", "keep me");
    struct Case {
        const char *line;
        int16_t code;
    };
    // HERE.SDF exists, so it gives 87 and must keep its bytes. Naming the source as its own target
    // gives 47. LUX gets the same 75 as an unknown word, because it can only be imported.
    const Case cases[] = {
        {"EXPORT T HERE SDF", 87}, {"EXPORT T T DB4", 47},    {"EXPORT T X LUX", 75},
        {"EXPORT T X.TXT SDF", 71}, {"EXPORT T X WHAT", 75},  {"EXPORT NONE X SDF", 99},
    };
    for (const Case &c : cases) EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(ReadBytes("HERE.SDF"), "keep me");
    EXPECT_EQ(ReadBytes("T.DBF"), table_);
    EXPECT_FALSE(jaxtest::Exists("X.SDF"));
    ExpectNothingHeld();
}

TEST_F(Exporting, AFullDiskLeavesNoTarget) {
    for (const char *format : {"SDF", "ACDL", "ABDL", "MRG", "DB4"}) {
        // The SDF output would be only 3 * 28 + 1 = 85 bytes, yet 600 free bytes are already too
        // few: the command asks for more room than the finished file needs.
        plat::fault::SetFreeSpace(600);
        EXPECT_EQ(Run(std::string("EXPORT T FULL ") + format), 46) << format;
        // The limit is lifted before the next format so that it applies to one command at a time.
        plat::fault::ClearFreeSpace();
        EXPECT_TRUE(ReadBytes("FULL.DBF").empty());
        for (const char *ext : {"SDF", "ACD", "ABD", "MRG", "DBF"})
            EXPECT_FALSE(jaxtest::Exists(std::string("FULL.") + ext)) << format;
    }
    ExpectNothingHeld();
}

TEST_F(Exporting, EveryFailedStepDeletesTheTarget) {
    for (const char *format : {"SDF", "ACDL", "MRG", "DB4"}) {
        for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                        plat::fault::Op::Seek, plat::fault::Op::Alloc}) {
            // The setup step is empty because EXPORT only reads T.DBF. The check after each failed
            // run proves that, by comparing the table with its first bytes.
            jaxtest::FaultLoop(
                op, op == plat::fault::Op::Write, [] {},
                [&] { return Run(std::string("EXPORT T F ") + format); },
                [&](int n, int16_t code) {
                    EXPECT_NE(code, 0) << format << " op " << int(op) << " n " << n;
                    // All four extensions are checked, whichever format ran, so a target left
                    // under another format's extension is noticed too.
                    for (const char *ext : {"SDF", "ACD", "MRG", "DBF"})
                        EXPECT_FALSE(jaxtest::Exists(std::string("F.") + ext)) << format << n;
                    EXPECT_EQ(ReadBytes("T.DBF"), table_);
                    ExpectNothingHeld();
                });
            // A target left by a run that succeeded would make the next runs stop with 87, for an
            // existing target, before they reach the injected fault.
            for (const char *ext : {"SDF", "ACD", "MRG", "DBF"}) std::filesystem::remove(std::string("F.") + ext);
        }
    }
}

// ---- Import --------------------------------------------------------------------------------

class Importing : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        // One record is already there, so an import has to append after it: the first imported
        // record is number 2, and a failed import must leave the count at 1.
        empty_ = jaxtest::MakeTable(kFields, {{{"First", "1", "20010101"}}});
        WriteBytes("T.DBF", empty_);
    }
    // Imports `file` (written with `bytes`) and checks the code; on failure the table must count
    // no new record.
    void Expect(const std::string &file, const std::string &bytes, const std::string &line, int16_t code) {
        // The table is put back before each import, so the cases do not build on each other and
        // record 2 is the first new one.
        WriteBytes("T.DBF", empty_);
        WriteBytes(file, bytes);
        EXPECT_EQ(Run(line), code) << line << " with " << bytes.substr(0, 60);
        if (code != 0) {
            EXPECT_EQ(jaxtest::RecordCount(ReadBytes("T.DBF")), 1u) << line;
        }
        ExpectNothingHeld();
    }
    std::string Record(uint32_t r) { return jaxtest::RecordOf(ReadBytes("T.DBF"), r); }
    const std::vector<Field> kFields = {{"NAME", 'C', 10}, {"AMOUNT", 'N', 5}, {"BORN", 'D', 8}};
    std::string empty_;
};

TEST_F(Importing, DelimitedValuesTakeTheirPlaces) {
    Expect("IN.ACD", "\"Jones\",17,\"19990203\"\r\n\"Long name here\",123456,\"\"\r\n\x1A", "IMPORT IN T ACDL", 0);
    // A name is filled up on the right and a number on the left: a blank flag, Jones plus five
    // blanks, three blanks plus 17, then the date. That makes 1 + 10 + 5 + 8 = 24 bytes.
    EXPECT_EQ(Record(2), " Jones        1719990203");
    // A value wider than its field keeps its left part without an error: the name is cut to 10
    // characters and 123456 to 12345. The empty date becomes eight blanks.
    EXPECT_EQ(Record(3), " Long name 12345        ");
    EXPECT_EQ(jaxtest::RecordCount(ReadBytes("T.DBF")), 3u);
    EXPECT_TRUE(Reported("\n\nJAX Import completed.\n"));
    Expect("IN.ABD", "\"A\" 5 \"20200229\"\r\n", "IMPORT IN T ABDL", 0);
    EXPECT_EQ(Record(2), " A             520200229");
    // The line has two values for three fields, so BORN stays blank. The file also has no 0x1A,
    // which is not required at the end.
    Expect("IN.ASC", "\"B\",6\r\n", "IMPORT IN T ASC", 0);
    EXPECT_EQ(Record(2), " B             6        ");
}

TEST_F(Importing, BadInputGivesItsCodeAndCountsNothing) {
    // The line is 4104 bytes long with quotes and line end, which is beyond what a delimited line
    // may have.
    const std::string longLine = "\"" + std::string(4100, 'x') + "\"\r\n";
    struct Case {
        const char *file;
        std::string bytes;
        const char *line;
        int16_t code;
    };
    // An SDF line must be exactly 10 + 5 + 8 = 23 bytes long. The case with 23 and then 24 bytes
    // shows that a good first line is not counted either when a later one fails. A brace header in
    // a merge file needs the plus sign before the format, otherwise it gives 79. The literals are
    // split after \x12 where a digit follows, because a hex escape would swallow that digit.
    const Case cases[] = {
        {"IN.ACD", "\"A\",1,\"1999020\"\r\n", "IMPORT IN T ACDL", 86},
        {"IN.ACD", "A,1\r\n", "IMPORT IN T ACDL", 100},
        {"IN.ACD", "\"A,1\r\n", "IMPORT IN T ACDL", 100},
        {"IN.ACD", longLine, "IMPORT IN T ACDL", 102},
        {"IN.ACD", "\"A\",1,\"19990101\"", "IMPORT IN T ACDL", 102},  // no line end at all
        {"IN.ACD", "\"A\";" + std::string(4000, 'y'), "IMPORT IN T ACDL", 84},
        {"IN.ABD", "\"A\";" + std::string(4000, 'y'), "IMPORT IN T ABDL", 101},
        {"IN.SDF", "short\r\n" + std::string(30, 'x'), "IMPORT IN T SDF", 78},
        {"IN.SDF", std::string(23, 'x') + "\r\n" + std::string(24, 'y') + "\r\n", "IMPORT IN T SDF", 78},
        {"IN.MRG", "{\x12" "NAME,C,10}\x05\n", "IMPORT IN T MRG", 79},
        {"IN.MRG", "A\x12" "1\x12" "1/2/99\x05", "IMPORT IN T MRG", 86},
        {"IN.MRG", "A\x12" "1", "IMPORT IN T MRG", 102},
        {"IN.ACD", "\"A\"\r\n", "IMPORT IN NEW ACDL", 88},
        {"IN.ACD", "", "IMPORT IN.ACD T LUX", 108},
        {"IN.LUX", "", "IMPORT IN T +LUX", 109},
        {"IN.ACD", "", "IMPORT IN T DB3", 75},
        {"IN.ACD", "", "IMPORT T.DBF T ACDL", 72},
    };
    for (const Case &c : cases) Expect(c.file, c.bytes, c.line, c.code);
    // A plain ACDL import needs an existing table, so the 88 case must not have created one.
    EXPECT_FALSE(jaxtest::Exists("NEW.DBF"));
}

TEST_F(Importing, ALastLineWithoutItsEndAndEmptyValues) {
    std::string line = jaxtest::RecordOf(empty_, 1).substr(1);
    // The last line may lack its line end and may then also be short: Tail is filled up to 23
    // bytes with 19 blanks. The same short line followed by a line end would give 78.
    Expect("IN.SDF", line + "\r\n" + "Tail", "IMPORT IN T SDF", 0);
    EXPECT_EQ(Record(2), jaxtest::RecordOf(empty_, 1));
    EXPECT_EQ(Record(3), " Tail" + std::string(19, ' '));
    Expect("IN.ACD", "\"\",,\"\"\r\n", "IMPORT IN T ACDL", 0);
    // Three empty values still make a record: one flag byte and 23 field bytes, all blank.
    EXPECT_EQ(Record(2), std::string(24, ' '));
    Expect("IN.MRG", "\x12\x12\x05", "IMPORT IN T MRG", 0);
    EXPECT_EQ(Record(2), std::string(24, ' '));
}

TEST_F(Importing, StructureHeaderCreatesOrMatches) {
    // Text before the brace, blanks around the commas and lower case names are all accepted. The
    // decimals may be left out, as NAME and BORN show.
    const std::string header = "Fields {\r\n NAME,C,10\r\n amount , n , 5 , 0\r\n BORN,D,8\r\n}\r\n";
    WriteBytes("IN.ACD", header + "\"Zed\",9,\"20240229\"\r\n\x1A");
    // The plus sign says that a structure header stands in front of the data. With it, a target
    // table that does not exist is created from that header.
    ASSERT_EQ(Run("IMPORT IN NEW +ACDL"), 0);
    std::string t = ReadBytes("NEW.DBF");
    EXPECT_EQ(jaxtest::RecordCount(t), 1u);
    // A table header is 32 bytes, plus 32 for each field, plus one end byte. Three fields give
    // 129.
    EXPECT_EQ(jaxtest::HeaderLength(t), 32 * 4 + 1);
    EXPECT_EQ(jaxtest::FieldName(t, 1), "AMOUNT");
    EXPECT_EQ(jaxtest::RecordOf(t, 1), " Zed           920240229");
    // Into an existing table: only the fields whose names match.
    WriteBytes("OTHER.DBF", jaxtest::MakeTable({{"BORN", 'D', 8}, {"EXTRA", 'C', 3}}, {}));
    // Values are matched by field name and not by position: BORN is third in the file but first in
    // the table. NAME and AMOUNT are dropped, and EXTRA stays blank.
    ASSERT_EQ(Run("IMPORT IN OTHER +ACDL"), 0);
    EXPECT_EQ(jaxtest::RecordOf(ReadBytes("OTHER.DBF"), 1), " 20240229   ");
    WriteBytes("NONE.DBF", jaxtest::MakeTable({{"ZZZ", 'C', 3}}, {}));
    // When no field name matches at all, the import is refused with 33.
    EXPECT_EQ(Run("IMPORT IN NONE +ACDL"), 33);
    // SDF with a header: the header's record length must be the table's.
    WriteBytes("IN.SDF", header + "Sdf name      7" + "20240101\r\n");
    ASSERT_EQ(Run("IMPORT IN T +SDF"), 0);
    EXPECT_EQ(Record(2), " Sdf name      720240101");
    // This header describes 9 bytes per record while T holds 23, so the import stops with 78
    // although the data line itself is short too.
    WriteBytes("IN.SDF", "{\r\nNAME,C,9\r\n}\r\nabc\r\n");
    EXPECT_EQ(Run("IMPORT IN T +SDF"), 78);
    // Merge: the header is part of the document text.
    WriteBytes("IN.MRG", std::string(reinterpret_cast<const char *>(jax::kMergeHeader), 76) +
                             "{\x12\nNAME,C,10\x12\nBORN,D,8}\x05\nMia\x12\n02/29/2024\x05\n");
    ASSERT_EQ(Run("IMPORT IN MNEW +MRG"), 0);
    EXPECT_EQ(jaxtest::RecordOf(ReadBytes("MNEW.DBF"), 1), " Mia       20240229");
    // And into an existing table: BORN matches, NAME has no field there.
    WriteBytes("OTHER.DBF", jaxtest::MakeTable({{"BORN", 'D', 8}, {"EXTRA", 'C', 3}}, {}));
    ASSERT_EQ(Run("IMPORT IN OTHER +MRG"), 0);
    EXPECT_EQ(jaxtest::RecordOf(ReadBytes("OTHER.DBF"), 1), " 20240229   ");
    EXPECT_EQ(Run("IMPORT IN NONE +MRG"), 33);
    ExpectNothingHeld();
}

TEST_F(Importing, FaultyStructureHeaders) {
    struct Case {
        std::string header;
        int16_t code;
    };
    // 129 fields are one more than the 128 a table may have, so this header gives 140.
    std::string many = "{\r\n";
    for (int i = 0; i < 129; ++i) many += "F" + std::to_string(i) + ",C,1\r\n";
    // 17 fields of 250 bytes make a record of 4251 bytes with its flag. That passes the record
    // limit of 4000 while each field alone is valid, so it gives 102 and not the width code 40.
    std::string wide = "{\r\n";
    for (int i = 0; i < 17; ++i) wide += "W" + std::to_string(i) + ",C,250\r\n";
    const Case cases[] = {
        {"NAME,C,10\r\n}\r\n", 81},          {"{\r\nNAME C,10\r\n}\r\n", 84},
        {"{\r\nNAME,\r\n}\r\n", 83},         {"{\r\nNAME,C,10", 85},
        {"{\r\n1NAME,C,10\r\n}\r\n", 43},    {"{\r\nNA-ME,C,10\r\n}\r\n", 37},
        {"{\r\nNAME,X,10\r\n}\r\n", 39},     {"{\r\nNAME,C,300\r\n}\r\n", 40},
        {"{\r\nNAME,N,5,4\r\n}\r\n", 41},    {"{\r\n_NAME,C,1\r\n}\r\n", 49},
        {"{\r\nELEVENCHARS,C,1\r\n}\r\n", 38}, {many + "}\r\n", 140},
        {wide + "}\r\n", 102},
        {"{\r\n}\r\n", 33},  // no field at all
    };
    for (const Case &c : cases) {
        WriteBytes("IN.ACD", c.header + "\"x\"\r\n");
        EXPECT_EQ(Run("IMPORT IN FRESH +ACDL"), c.code) << c.header.substr(0, 40);
        // FRESH.DBF must not exist after any case. A table left behind would also change what the
        // next case tests, since it would then import into an existing table.
        EXPECT_FALSE(jaxtest::Exists("FRESH.DBF")) << c.header.substr(0, 40);
    }
    const Case merge[] = {
        {"NAME,C,10\x05{", 81}, {"{\x12NAME,C,10\x05", 82}, {"{\x12NAME,C,10\x12}x\x05", 104},
        {"{}\x05", 33},
        {"{\x12NAME C,10\x12}\x05", 84}, {"{\x12NAME,C,10\x12   ", 83},
    };
    for (const Case &c : merge) {
        WriteBytes("IN.MRG", c.header);
        EXPECT_EQ(Run("IMPORT IN FRESH +MRG"), c.code) << c.header;
        EXPECT_FALSE(jaxtest::Exists("FRESH.DBF"));
    }
    ExpectNothingHeld();
}

TEST_F(Importing, AHeaderShorterThanItsFieldsIsDamaged) {
    // The fields need 1 + 10 + 5 = 16 bytes, but the header says 8. Reading fields by their
    // offsets would run into the next record, so every command below must refuse the table with
    // 44, whether it is source or target.
    std::string t = jaxtest::MakeDamagedTable({{"NAME", 'C', 10}, {"AMOUNT", 'N', 5}}, {{{"a", "1"}}, {{"b", "2"}}},
                                              [](tablebytes::TableOptions &o) { o.recordLength = 8; });  // of 16
    WriteBytes("D.DBF", t);
    WriteBytes("IN.ACD", "\"x\",1\r\n");
    WriteBytes("E.DBF", jaxtest::MakeTable({{"NAME", 'C', 10}}, {{{"z"}}}));
    for (const char *line : {"EXPORT D OUT ACDL", "EXPORT D OUT SDF", "IMPORT IN D ACDL", "COPY D E",
                             "COPY E D", "SUM D AMOUNT", "UPDATE D 1 NAME=x", "FIELD READ D 2 1 0"})
        EXPECT_EQ(Run(line), 44) << line;
    EXPECT_EQ(ReadBytes("D.DBF"), t);
    ExpectNothingHeld();
}

TEST_F(Importing, TablesThatCannotTakeRecords) {
    // The header length claims 129 fields, one above the limit, though only one field was given.
    // The second table breaks the record limit by one byte, 4001 against 4000.
    std::string tooMany = jaxtest::MakeDamagedTable(
        {{"A", 'C', 1}}, {}, [](tablebytes::TableOptions &o) { o.headerLength = tablebytes::HeaderLength(129); });
    WriteBytes("BIG.DBF", tooMany);
    std::string tooLong =
        jaxtest::MakeDamagedTable({{"A", 'C', 1}}, {}, [](tablebytes::TableOptions &o) { o.recordLength = 4001; });
    WriteBytes("LONG.DBF", tooLong);
    WriteBytes("IN.ACD", "\"x\"\r\n");
    EXPECT_EQ(Run("IMPORT IN BIG ACDL"), 140);
    EXPECT_EQ(Run("IMPORT IN LONG ACDL"), 102);
    EXPECT_EQ(ReadBytes("BIG.DBF"), tooMany);
    EXPECT_EQ(ReadBytes("LONG.DBF"), tooLong);
    ExpectNothingHeld();
}

TEST_F(Importing, LuxListings) {
    // The title line sets the width: |FLUX1 listing| has 15 characters, so every later line needs
    // 14 characters and a closing bar. The record is then 1 + 14 = 15 bytes long.
    const std::string ok = "|FLUX1 listing|\r\nabcdefghijklmn|\r\n12345678901234|\r\n\x1A";
    WriteBytes("FORMS.LUX", ok);
    ASSERT_EQ(Run("IMPORT FORMS L LUX"), 0);
    std::string t = ReadBytes("L.DBF");
    EXPECT_EQ(jaxtest::RecordCount(t), 2u);
    EXPECT_EQ(jaxtest::HeaderLength(t), 65);
    EXPECT_EQ(jaxtest::RecordLength(t), 15);
    // The single field is named after the listing and not after the new table L.
    EXPECT_EQ(jaxtest::FieldName(t, 0), "FORMS");
    EXPECT_EQ(t[32 + 11], 'C');
    EXPECT_EQ(t[32 + 16], 14);
    EXPECT_EQ(jaxtest::RecordOf(t, 2), " 12345678901234");
    // A LUX import creates its table, so a second run meets an existing target and gives 87. The
    // other formats append to it.
    EXPECT_EQ(Run("IMPORT FORMS L LUX"), 87);
    struct Case {
        std::string bytes;
        int16_t code;
    };
    // A wrong or missing bar gives 110 and a file that ends inside a line gives 44. The title
    // |FLUX1 abc| has 11 characters, so the X in column 11 stands where the bar must be.
    const Case cases[] = {
        {"FLUX1|\r\n", 110},
        {"|FLUX2 x|\r\n", 111},
        {"|FLU", 44},
        {"|FLUX1 no end\r\n", 110},
        {"|FLUX1 abc|\r\nabcdefghij|\r\nabcdefghijX\r\n", 110},
        {"|FLUX1 abc|\r\nabcdefghij|\r\nabcde", 44},
        {"|FLUX1" + std::string(4100, 'w') + "|\r\n", 102},
    };
    for (const Case &c : cases) {
        WriteBytes("BAD.LUX", c.bytes);
        EXPECT_EQ(Run("IMPORT BAD B LUX"), c.code) << c.bytes.substr(0, 40);
        EXPECT_FALSE(jaxtest::Exists("B.DBF"));
    }
    ExpectNothingHeld();
}

TEST_F(Importing, EveryFailedStepCountsNothing) {
    const std::string data = "\"Jones\",17,\"19990203\"\r\n\"Smith\",2,\"\"\r\n";
    WriteBytes("IN.ACD", data);
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                    plat::fault::Op::Seek, plat::fault::Op::Alloc}) {
        jaxtest::FaultLoop(
            op, op == plat::fault::Op::Read, [&] { WriteBytes("T.DBF", empty_); },
            [] { return Run("IMPORT IN T ACDL"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << int(op) << " " << n;
                std::string t = ReadBytes("T.DBF");
                // The first 8 bytes hold the version, the date and the record count. Comparing
                // only these allows record bytes already written behind the old data, which do not
                // count while the header is unchanged.
                EXPECT_EQ(t.substr(0, 8), empty_.substr(0, 8)) << int(op) << " " << n;
                EXPECT_EQ(ReadBytes("IN.ACD"), data);
                ExpectNothingHeld();
            });
    }
    WriteBytes("FORMS.LUX", "|FLUX1 ab|\r\nabcdefghi|\r\n");
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write}) {
        // L.DBF is removed before each run, because an existing target would give 87 instead of
        // the injected fault.
        jaxtest::FaultLoop(
            op, false, [] { std::filesystem::remove("L.DBF"); }, [] { return Run("IMPORT FORMS L LUX"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << n;
                EXPECT_FALSE(jaxtest::Exists("L.DBF")) << int(op) << " " << n;
                ExpectNothingHeld();
            });
    }
}

// ---- Round trips ---------------------------------------------------------------------------

class RoundTrips : public jaxtest::WritingTest {};

TEST_F(RoundTrips, ExportThenImportGivesTheSameLiveRecords) {
    const std::vector<Field> fields = {{"NAME", 'C', 12}, {"AMOUNT", 'N', 9, 2}, {"COUNT", 'N', 4},
                                       {"BORN", 'D', 8}};
    // The rows cover the edges: all values empty, negative numbers, a deleted record that must not
    // come back, leading blanks, and values that fill their fields to the last character.
    std::vector<Row> rows = {
        {{"Anna Smith", "1234.50", "12", "19940131"}},
        {{"", "", "", ""}},
        {{"Negative", "-0.75", "-3", "20000229"}},
        {{"Deleted", "1.00", "1", "20010101"}, true},
        {{"  lead", ".05", "0", ""}},
        {{"Full width x", "999999.99", "9999", "18991231"}},
    };
    std::string table = jaxtest::MakeTable(fields, rows);
    WriteBytes("SRC.DBF", table);
    std::vector<std::string> live = jaxtest::LiveRecords(table);
    // What survives a trip: delimited and merge values lose their surrounding blanks, so a C
    // value comes back left-aligned.
    auto trimmedLive = [&] {
        std::vector<std::string> out;
        for (std::string r : live) {
            // Only this row changes. The name starts at byte 1 behind the flag, and its 12 bytes
            // become lead and eight blanks. Numbers need no such step because the import sets them
            // to the right again.
            if (r.substr(1, 6) == "  lead") r.replace(1, 12, "lead        ");
            out.push_back(r);
        }
        return out;
    };
    const std::string header = "{\r\nNAME,C,12\r\nAMOUNT,N,9,2\r\nCOUNT,N,4,0\r\nBORN,D,8\r\n}\r\n";
    struct Trip {
        const char *format, *ext;
        bool exact;
    };
    for (const Trip &trip : {Trip{"SDF", "SDF", true}, Trip{"ACDL", "ACD", false},
                             Trip{"ABDL", "ABD", false}, Trip{"ASC", "ASC", false},
                             Trip{"MRG", "MRG", false}}) {
        std::vector<std::string> expected = trip.exact ? live : trimmedLive();
        std::string file = std::string("OUT.") + trip.ext;
        std::filesystem::remove(file);
        ASSERT_EQ(Run(std::string("EXPORT SRC OUT ") + trip.format), 0) << trip.format;
        // Without the mark into an empty copy of the layout.
        std::filesystem::remove("BACK.DBF");
        // SCOPY copies the layout without records, so the records found in BACK.DBF afterwards
        // come from the import alone.
        ASSERT_EQ(Run("SCOPY SRC BACK"), 0);
        ASSERT_EQ(Run(std::string("IMPORT OUT BACK ") + trip.format), 0) << trip.format;
        EXPECT_EQ(jaxtest::LiveRecords(ReadBytes("BACK.DBF")), expected) << trip.format;
        // With the mark: a structure header in front creates the table.
        std::string exported = ReadBytes(file);
        if (std::string(trip.format) == "MRG") {
            std::string mheader = "{\x12\nNAME,C,12\x12\nAMOUNT,N,9,2\x12\nCOUNT,N,4,0\x12\nBORN,D,8}\x05\n";
            // The structure text goes in at byte 76, behind the fixed merge header. The other
            // formats take it at the very start of the file.
            exported.insert(76, mheader);
        } else {
            exported = header + exported;
        }
        WriteBytes("MARKED." + std::string(trip.ext), exported);
        std::filesystem::remove("FRESH.DBF");
        ASSERT_EQ(Run(std::string("IMPORT MARKED FRESH +") + trip.format), 0) << trip.format;
        std::string fresh = ReadBytes("FRESH.DBF");
        EXPECT_EQ(jaxtest::LiveRecords(fresh), expected) << trip.format;
        // The four field descriptors, 32 bytes each from byte 32, must equal those of the source.
        // A table created from the text header thus has the same layout in every byte, not just in
        // names and widths.
        EXPECT_EQ(fresh.substr(32, 32 * 4), table.substr(32, 32 * 4)) << trip.format;
    }
    ExpectNothingHeld();
}

}  // namespace
