// FIELD ADD, DELETE, RENAME, REPLACE, COPY, LIST, READ and SCOPY.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jax/layout_listing.h"
#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::ReadBytes;
using jaxtest::Row;
using jaxtest::WriteBytes;

// Changes table layouts through the FIELD commands and SCOPY and checks the resulting header
// bytes, field descriptors and return codes. Most checks rest on the same arithmetic: the header
// is 32 bytes plus 32 per field plus one end byte, and a record is one flag byte plus the field
// widths. The FIELD tests edit a table in place, while the SCOPY tests go between tables, listings
// and text files. Fault loops then repeat some of the commands with failing file operations and
// check that the layout can still be found, or that no new target is left.
class Fields : public jaxtest::WritingTest {};

TEST_F(Fields, BuildingATableFieldByField) {
    ASSERT_EQ(Run("CREATE F"), 0);
    ASSERT_EQ(Run("FIELD ADD F TITLE C 50"), 0);
    std::string t = ReadBytes("F.DBF");
    // One field gives a header of 32 + 32 + 1 = 65 bytes and a record of 1 + 50 = 51.
    EXPECT_EQ(jaxtest::HeaderLength(t), 65);
    EXPECT_EQ(jaxtest::RecordLength(t), 51);
    ASSERT_EQ(Run("FIELD ADD F amount N 10 2"), 0);
    t = ReadBytes("F.DBF");
    EXPECT_EQ(jaxtest::HeaderLength(t), 97);
    EXPECT_EQ(jaxtest::RecordLength(t), 61);
    // The file is exactly as long as its header: without records, nothing follows the end byte.
    ASSERT_EQ(t.size(), 97u);
    EXPECT_EQ(jaxtest::FieldName(t, 1), "AMOUNT");
    // The second descriptor starts at byte 64. Within it the type is at 11, the width at 16 and
    // the decimals at 17, and the 14 bytes after that must be zero.
    EXPECT_EQ(t[64 + 11], 'N');
    EXPECT_EQ(t[64 + 16], 10);
    EXPECT_EQ(t[64 + 17], 2);
    EXPECT_EQ(t.substr(64 + 18, 14), std::string(14, '\0'));
    // The end byte 0x0D has moved from byte 64 to byte 96 to make room for the new descriptor.
    EXPECT_EQ(t[96], 0x0D);
    ASSERT_EQ(Run("ADD X F BORN d 8"), 0);  // the subcommand as the first word; type in lower case
    t = ReadBytes("F.DBF");
    // The third descriptor now starts at byte 96, where the end byte was, and its type is stored
    // in upper case.
    EXPECT_EQ(t[96 + 11], 'D');
    EXPECT_TRUE(Reported("\n\nFIELD ADD completed.\n"));
    ExpectNothingHeld();
}

TEST_F(Fields, AddRefusals) {
    WriteBytes("R.DBF", jaxtest::MakeTable({{"A", 'C', 3}}, {{{"x"}}}));
    std::vector<Field> many;
    // 128 fields are the most a table may have, so adding one more gives 140.
    for (int i = 0; i < 128; ++i) many.push_back({"F" + std::to_string(i), 'C', 1});
    WriteBytes("M.DBF", jaxtest::MakeTable(many, {}));
    // The header claims a record of 3900 bytes, so adding 200 gives 4100 and passes the limit of
    // 4000. This reaches the length check without a table of many wide fields.
    WriteBytes("W.DBF", jaxtest::MakeDamagedTable({{"BIG", 'C', 250}}, {},
                                                  [](tablebytes::TableOptions &o) { o.recordLength = 3900; }));
    ASSERT_EQ(Run("CREATE E"), 0);
    ASSERT_EQ(Run("FIELD ADD E NAME C 5"), 0);
    struct Case {
        const char *line;
        int16_t code;
    };
    // R has a record, so its layout is fixed and gives 76. A numeric field needs its decimals, and
    // leaving them out gives 26. With 5 4 they are given, but four decimals do not fit a width of
    // five, which gives 41.
    const Case cases[] = {
        {"FIELD ADD R B C 2", 76},     {"FIELD ADD E NAME C 5", 42},  {"FIELD ADD M X C 1", 140},
        {"FIELD ADD W X C 200", 102},  {"FIELD ADD E 1X C 1", 43},    {"FIELD ADD E _X C 1", 49},
        {"FIELD ADD E X-Y C 1", 37},   {"FIELD ADD E ELEVENCHARS C 1", 38},
        {"FIELD ADD E X C 255", 40},   {"FIELD ADD E X L 1 0", 39},  {"FIELD ADD E X N 5 4", 41},
        {"FIELD ADD E X N 5", 26},     {"FIELD ADD NONE X C 1", 99},
    };
    for (const Case &c : cases) EXPECT_EQ(Run(c.line), c.code) << c.line;
    // The record is still 1 + 5 = 6 bytes, so none of the refused adds to E changed it.
    EXPECT_EQ(jaxtest::RecordLength(ReadBytes("E.DBF")), 6);
    ExpectNothingHeld();
}

class ChangingFields : public jaxtest::WritingTest {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        // The table has no records, because commands that change the record layout are refused
        // once there is one. Tests that need records write L.DBF again themselves.
        layout_ = jaxtest::MakeTable(kFields, {});
        WriteBytes("L.DBF", layout_);
    }
    const std::vector<Field> kFields = {{"FIRST", 'C', 5}, {"MIDDLE", 'N', 7, 2}, {"LAST", 'D', 8}};
    std::string layout_;
};

TEST_F(ChangingFields, DeleteMovesTheLaterFieldsUp) {
    ASSERT_EQ(Run("FIELD DELETE L MIDDLE"), 0);
    std::string t = ReadBytes("L.DBF");
    // The result must equal a table built without MIDDLE. The three date bytes are taken from the
    // result itself, so the test does not depend on them.
    EXPECT_EQ(t, jaxtest::MakeTable({{"FIRST", 'C', 5}, {"LAST", 'D', 8}}, {}).replace(1, 3, t.substr(1, 3)));
    // The delete works through a second file under this name, which must be gone after success.
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.DBF"));
    EXPECT_TRUE(Reported("FIELD DELETE completed."));
    ASSERT_EQ(Run("FIELD DELETE L FIRST"), 0);
    ASSERT_EQ(Run("FIELD DELETE L LAST"), 0);
    t = ReadBytes("L.DBF");
    EXPECT_EQ(t.size(), 33u);
    EXPECT_EQ(jaxtest::HeaderLength(t), 33);
    // Without fields the record length is 0 and not 1. The next add must therefore count the flag
    // byte again, which is why a C 3 field leads to 4 below.
    EXPECT_EQ(jaxtest::RecordLength(t), 0);
    EXPECT_EQ(Run("FIELD DELETE L LAST"), 11);
    ASSERT_EQ(Run("FIELD ADD L AGAIN C 3"), 0);
    EXPECT_EQ(jaxtest::RecordLength(ReadBytes("L.DBF")), 4);
    ExpectNothingHeld();
}

TEST_F(ChangingFields, AFailedDeleteKeepsTheTableUnderOneOfItsNames) {
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                    plat::fault::Op::Delete, plat::fault::Op::Rename}) {
        // Both names are reset before each run, because an earlier failed run may have left the
        // table under JAXTEMP.DBF only.
        jaxtest::FaultLoop(
            op, false, [&] { WriteBytes("L.DBF", layout_); std::filesystem::remove("JAXTEMP.DBF"); },
            [] { return Run("FIELD DELETE L MIDDLE"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << int(op) << " " << n;
                // The layout is in L.DBF, or (after the table was deleted) in the clean copy.
                std::string kept = jaxtest::Exists("L.DBF") ? ReadBytes("L.DBF") : ReadBytes("JAXTEMP.DBF");
                // 33 bytes are the smallest complete header, 32 plus the end byte. Reading a field
                // name from something shorter would go past its end.
                ASSERT_GE(kept.size(), 33u) << int(op) << " " << n;
                EXPECT_EQ(jaxtest::FieldName(kept, 0), "FIRST") << int(op) << " " << n;
                ExpectNothingHeld();
            });
    }
}

TEST_F(ChangingFields, AFailedAddLeavesTheLayoutWhole) {
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write}) {
        jaxtest::FaultLoop(
            op, false, [&] { WriteBytes("L.DBF", layout_); }, [] { return Run("FIELD ADD L MORE C 9"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << n;
                std::string t = ReadBytes("L.DBF");
                // Either nothing changed, or the descriptor is written and only the header is old.
                EXPECT_EQ(t.substr(0, 12), layout_.substr(0, 12)) << int(op) << " " << n;
                ExpectNothingHeld();
            });
    }
}

TEST_F(ChangingFields, RenameReplaceAndCopy) {
    ASSERT_EQ(Run("FIELD RENAME L MIDDLE CENTRE"), 0);
    std::string t = ReadBytes("L.DBF");
    EXPECT_EQ(jaxtest::FieldName(t, 1), "CENTRE");
    // From the type byte of the second descriptor to the end of the file nothing may differ, so a
    // rename touches only the name.
    EXPECT_EQ(t.substr(32 + 32 + 11), layout_.substr(32 + 32 + 11));
    ASSERT_EQ(Run("FIELD REPLACE L CENTRE WIDE C 20"), 0);
    t = ReadBytes("L.DBF");
    EXPECT_EQ(jaxtest::FieldName(t, 1), "WIDE");
    EXPECT_EQ(t[64 + 11], 'C');
    EXPECT_EQ(t[64 + 16], 20);
    // The old field had two decimals. They must be reset when a character field takes its place.
    EXPECT_EQ(t[64 + 17], 0);
    EXPECT_EQ(jaxtest::RecordLength(t), 1 + 5 + 20 + 8);
    ASSERT_EQ(Run("FIELD COPY L FIRST SECOND"), 0);
    t = ReadBytes("L.DBF");
    EXPECT_EQ(jaxtest::HeaderLength(t), 32 * 5 + 1);
    EXPECT_EQ(jaxtest::RecordLength(t), 1 + 5 + 20 + 8 + 5);
    EXPECT_EQ(jaxtest::FieldName(t, 3), "SECOND");
    // The copy is the fourth descriptor, at byte 128. Its 21 bytes behind the 11 name bytes must
    // equal those of FIRST at byte 32.
    EXPECT_EQ(t.substr(128 + 11, 21), t.substr(32 + 11, 21));
    struct Case {
        const char *line;
        int16_t code;
    };
    // The new name in a replace may not be the name of the field being replaced: WIDE to WIDE
    // gives 42 like any other duplicate. Decimals left out give 27 here, where FIELD ADD gives 26.
    const Case cases[] = {
        {"FIELD REPLACE L WIDE WIDE C 5", 42}, {"FIELD REPLACE L NONE X C 5", 34},
        {"FIELD REPLACE L WIDE X N 5", 27},    {"FIELD REPLACE L WIDE X N 30 0", 40},
        {"FIELD RENAME L NONE X", 34},         {"FIELD RENAME L WIDE FIRST", 42},
        {"FIELD COPY L NONE X", 34},           {"FIELD COPY L FIRST SECOND", 42},
        {"FIELD RENAME L WIDE 9X", 43},
    };
    std::string before = ReadBytes("L.DBF");
    for (const Case &c : cases) EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(ReadBytes("L.DBF"), before);
    ExpectNothingHeld();
}

TEST_F(ChangingFields, OnlyRenameWorksOnATableWithRecords) {
    std::string full = jaxtest::MakeTable(kFields, {{{"abc", "1.50", "20200101"}}});
    WriteBytes("L.DBF", full);
    for (const char *line : {"FIELD ADD L X C 1", "FIELD DELETE L FIRST", "FIELD REPLACE L FIRST X C 2",
                             "FIELD COPY L FIRST X"})
        EXPECT_EQ(Run(line), 76) << line;
    EXPECT_EQ(ReadBytes("L.DBF"), full);
    ASSERT_EQ(Run("FIELD RENAME L FIRST OTHER"), 0);
    std::string t = ReadBytes("L.DBF");
    EXPECT_EQ(jaxtest::RecordCount(t), 1u);
    // Compared from the end of the header on, the record bytes must be unchanged: a rename needs
    // no change in the data.
    EXPECT_EQ(t.substr(jaxtest::HeaderLength(t)), full.substr(jaxtest::HeaderLength(full)));
    ExpectNothingHeld();
}

TEST_F(ChangingFields, ListAndReadHandTheirResultsBack) {
    WriteBytes("L.DBF", jaxtest::MakeTable(kFields, {{{"abc", "1.50", "20200101"}}, {{"xy", "", ""}}}));
    ASSERT_EQ(Run("FIELD LIST L"), 0);
    JaxCommandOutput out = Output();
    ASSERT_EQ(out.kind, JAX_OUTPUT_LAYOUT);
    ASSERT_EQ(out.fieldCount, 3);
    EXPECT_STREQ(out.fields[1].name, "MIDDLE");
    EXPECT_EQ(out.fields[1].type, 'N');
    EXPECT_EQ(out.fields[1].width, 7);
    EXPECT_EQ(out.fields[1].decimals, 2);
    // Offsets count from the start of the record with its flag byte: FIRST is at 1, MIDDLE at 1 +
    // 5 = 6 and LAST at 6 + 7 = 13.
    EXPECT_EQ(out.fields[1].offset, 6);
    EXPECT_EQ(out.fields[2].offset, 13);
    EXPECT_TRUE(Reported("\n\nFIELD LIST completed.\n"));

    // The arguments are the field, by number or name, the record and the length. Fields and
    // records count from 1 here, and length 0 means the whole field.
    ASSERT_EQ(Run("FIELD READ L 2 1 0"), 0);
    out = Output();
    ASSERT_EQ(out.kind, JAX_OUTPUT_TEXT);
    // The value comes back as stored, with its leading blanks, so the text and the atom are both 7
    // characters long.
    EXPECT_EQ(std::string(out.text, size_t(out.textLength)), "   1.50");
    char atomText[64] = {};
    ASSERT_NE(out.atom, 0);
    EXPECT_EQ(plat::GlobalGetAtomName(out.atom, atomText, sizeof atomText), 7);
    EXPECT_STREQ(atomText, "   1.50");
    ASSERT_EQ(Run("FIELD READ L first 2 2"), 0);
    EXPECT_STREQ(Output().text, "xy");
    ASSERT_EQ(Run("FIELD READ L FIRST 2 0"), 0);
    EXPECT_STREQ(Output().text, "xy   ");
    // The next command clears what the last one handed back.
    ASSERT_EQ(Run("CREATE OTHER"), 0);
    EXPECT_EQ(Output().kind, JAX_OUTPUT_NONE);
    struct Case {
        const char *line;
        int16_t code;
    };
    // A length of 6 is over the width of FIRST, and record 3 is one past the last. Each refusal
    // must also leave the output empty, so a caller cannot take the earlier result for the new
    // one.
    const Case cases[] = {
        {"FIELD READ L 1 1 6", 107}, {"FIELD READ L 1 3 0", 106}, {"FIELD READ L 1 0 0", 106},
        {"FIELD READ L 4 1 0", 34},  {"FIELD READ L NONE 1 0", 34}, {"FIELD READ L 1 1 -1", 107},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Run(c.line), c.code) << c.line;
        EXPECT_EQ(Output().kind, JAX_OUTPUT_NONE) << c.line;
    }
    WriteBytes("Z.DBF", jaxtest::MakeTable(kFields, {}));
    // A table without records has a code of its own, 123, instead of the 106 for a record number
    // out of range.
    EXPECT_EQ(Run("FIELD READ Z 1 1 0"), 123);
    ExpectNothingHeld();
}

// ---- SCOPY ---------------------------------------------------------------------------------

class StructureCopies : public jaxtest::WritingTest {
protected:
    std::string Listing(const std::vector<std::string> &lines) {
        std::string out = std::string(jax::kListingHeading) + "\r\n";
        for (const std::string &l : lines) out += l + "\r\n";
        return out + "\x1A";
    }
    // A field line: name, type, repeat, width, decimals, depth, row, flags.
    static std::string Line(const std::string &name, char type, const std::string &rep, int wid,
                            const std::string &dc, int row, const std::string &flags) {
        char buf[64];
        // Each value has fixed columns, and empty strings are padded to their width, so a repeat
        // or decimals left out do not move the columns behind them. A full line has 55 characters,
        // which fits the buffer. Depth and column are fixed at 1 and 15.
        std::snprintf(buf, sizeof buf, "%-16s%c %3s %2s %c %03d  %2s %03d  %03d %03d %3s 000", name.c_str(),
                      type, rep.c_str(), "", ' ', wid, dc.c_str(), 1, 15, row, flags.c_str());
        return buf;
    }
};

TEST_F(StructureCopies, TableToTableCopiesTheLayoutOnly) {
    std::string t = jaxtest::MakeTable({{"A", 'C', 3}, {"B", 'N', 4, 1}}, {{{"x", "1.0"}}, {{"y", "2.0"}}});
    t[20] = 7;  // a reserved header byte travels with the layout
    WriteBytes("S.DBF", t);
    ASSERT_EQ(Run("SCOPY S C"), 0);
    std::string c = ReadBytes("C.DBF");
    std::string expected = t.substr(0, jaxtest::HeaderLength(t));
    // The expected copy is the source header with its record count, bytes 4 to 7, set to zero and
    // the date bytes replaced by year, month and day of the test clock: 126, 12 and 23.
    plat::StoreU32(&expected[4], 0);
    expected.replace(1, 3, "\x7E\x0C\x17");
    EXPECT_EQ(c, expected);
    EXPECT_TRUE(Reported("\n\nSCOPY completed.\n"));
    EXPECT_EQ(Run("SCOPY S S"), 47);
    EXPECT_EQ(Run("SCOPY S C"), 87);
    // The copy would need only 32 * 3 + 1 = 97 bytes, yet 100 free bytes give 46, so the command
    // asks for more than the exact size.
    plat::fault::SetFreeSpace(100);
    EXPECT_EQ(Run("SCOPY S D"), 46);
    plat::fault::ClearFreeSpace();
    EXPECT_FALSE(jaxtest::Exists("D.DBF"));
    ExpectNothingHeld();
}

TEST_F(StructureCopies, TableToListing) {
    WriteBytes("S.DBF", jaxtest::MakeTable({{"TITLE", 'C', 50}, {"MEMO", 'M', 10}, {"AMOUNT", 'N', 10, 2},
                                            {"OK", 'L', 1}, {"NOTE", 'C', 120}, {"LONG", 'C', 200},
                                            {"LAST", 'D', 8}},
                                           {}));
    ASSERT_EQ(Run("SCOPY S OUT.NLX"), 0);
    // Memo and logical fields get no line. A wide field is folded: 120 becomes 60 by 2 and 200
    // becomes 50 by 4. Each row number adds the depth before it, so NOTE at 3 puts LONG at 5, and
    // LONG puts LAST at 9.
    EXPECT_EQ(ReadBytes("OUT.NLX"),
              Listing({"TITLE           C          050     001  015 001 000 000",
                       "AMOUNT          N          010  02 001  015 002 000 000",
                       "NOTE            C          060     002  015 003 000 000",
                       "LONG            C          050     004  015 005 000 000",
                       "LAST            D          008     001  015 009 000 000"}));
    // The second number is the column where the values start. With less room to its right NOTE
    // folds to 40 by 3, and it begins at row 4 because TITLE and AMOUNT now take three rows
    // together.
    ASSERT_EQ(Run("SCOPY S NARROW.NLX 80 40"), 0);
    std::string n = ReadBytes("NARROW.NLX");
    EXPECT_NE(n.find("NOTE            C          040     003  040 004 000 000"), std::string::npos);
    EXPECT_NE(n.find("LONG            C          050     004  040 007 000 000"), std::string::npos);
    EXPECT_NE(n.find("LAST            D          008     001  040 011 000 000"), std::string::npos);
    EXPECT_EQ(Run("SCOPY S OUT.TXT"), 120);
    ExpectNothingHeld();
}

TEST_F(StructureCopies, ListingToText) {
    WriteBytes("IN.NLX", Listing({Line("FIRST", 'C', "", 10, "", 1, "000"), Line("FIFTH", 'N', "", 5, "00", 5, "000"),
                                  Line("SECOND", 'd', "", 8, "", 2, "000"), Line("MEMO", 'M', "", 10, "", 3, "000")}));
    ASSERT_EQ(Run("SCOPY IN.NLX OUT.TXT"), 0);
    // Names are written by their row and not by their order in the listing. Rows 3 and 4 come out
    // as empty lines: the memo line on row 3 is left out, and nothing stands on row 4.
    EXPECT_EQ(ReadBytes("OUT.TXT"), "FIRST\r\nSECOND\r\n\r\n\r\nFIFTH\r\n\x1A");
    WriteBytes("BAD.NLX", "Not a listing\r\n");
    EXPECT_EQ(Run("SCOPY BAD.NLX B.TXT"), 122);
    EXPECT_FALSE(jaxtest::Exists("B.TXT"));
    EXPECT_EQ(Run("SCOPY IN.NLX B.DOC"), 119);
    EXPECT_EQ(Run("SCOPY IN.LST B"), 118);
    ExpectNothingHeld();
}

TEST_F(StructureCopies, ListingToTables) {
    // The two NAME lines give three fields together, NAME1 to NAME3, and not one set each. The
    // memo line adds none, so four fields remain.
    WriteBytes("IN.NLX", Listing({Line("NAME", 'C', "2", 10, "", 1, "002"), Line("TOTAL", 'N', "", 8, "02", 4, "000"),
                                  Line("NAME", 'C', "3", 10, "", 5, "132"), Line("NOTES", 'M', "", 10, "", 6, "000")}));
    ASSERT_EQ(Run("SCOPY IN.NLX FORM"), 0);
    std::string t = ReadBytes("FORM.DBF");
    EXPECT_EQ(jaxtest::HeaderLength(t), 32 * 5 + 1);
    EXPECT_EQ(jaxtest::RecordLength(t), 1 + 30 + 8);
    EXPECT_EQ(jaxtest::FieldName(t, 0), "NAME1");
    EXPECT_EQ(jaxtest::FieldName(t, 2), "NAME3");
    EXPECT_EQ(jaxtest::FieldName(t, 3), "TOTAL");
    // TOTAL is the fourth field, so its descriptor starts at byte 128, and byte 17 in it holds the
    // decimals.
    EXPECT_EQ(t[32 * 4 + 17], 2);
    EXPECT_EQ(t.size(), 32u * 5 + 1);

    struct Case {
        std::vector<std::string> lines;
        int16_t code;
    };
    // A name used twice gives 42 when both lines have flags 000, but 136 when the second one has
    // 132. LONGNAME10 already has 10 characters, so the number added for a repeat would make it
    // 11, one too many. A listing whose only line is skipped still creates a table.
    const Case cases[] = {
        {{Line("REF", 'C', "", 5, "", 1, "000"), Line("REF", 'C', "", 5, "", 2, "132")}, 136},
        {{Line("TWICE", 'C', "", 5, "", 1, "000"), Line("TWICE", 'C', "", 5, "", 2, "000")}, 42},
        {{Line("LONGNAME10", 'C', "2", 5, "", 1, "000")}, 138},
        {{Line("BAD-NAME", 'C', "", 5, "", 1, "000")}, 37},
        {{Line("W", 'C', "", 300, "", 1, "000")}, 40},
        {{Line("W", 'X', "", 3, "", 1, "000")}, 0},  // not a field line: skipped
    };
    for (const Case &c : cases) {
        WriteBytes("IN.NLX", Listing(c.lines));
        // A table from an earlier case would hide whether this run created one, and SCOPY refuses
        // an existing target.
        std::filesystem::remove("OUT.DBF");
        EXPECT_EQ(Run("SCOPY IN.NLX OUT"), c.code) << c.lines[0];
        EXPECT_EQ(jaxtest::Exists("OUT.DBF"), c.code == 0) << c.lines[0];
    }
    ExpectNothingHeld();
}

TEST_F(StructureCopies, AListingBeyondOneTableSpillsIntoOverflowTables) {
    std::vector<std::string> lines;
    for (int i = 0; i < 130; ++i) lines.push_back(Line("F" + std::to_string(i), 'C', "", 10, "", i + 1, "000"));
    WriteBytes("IN.NLX", Listing(lines));
    ASSERT_EQ(Run("SCOPY IN.NLX FORM"), 0);
    std::string t0 = ReadBytes("FORM.DBF"), t1 = ReadBytes("FORM.DBX");
    // The first table takes 128 fields, 32 * 129 + 1 = 4129 header bytes, and the other two go to
    // FORM.DBX, which begins with F128.
    EXPECT_EQ(jaxtest::HeaderLength(t0), 32 * 129 + 1);
    EXPECT_EQ(jaxtest::RecordLength(t0), 1 + 1280);
    EXPECT_EQ(jaxtest::HeaderLength(t1), 32 * 3 + 1);
    EXPECT_EQ(jaxtest::FieldName(t1, 0), "F128");
    EXPECT_FALSE(jaxtest::Exists("FORM.DBY"));
    // Wide fields: a table whose record length reaches 4000 hands its last field on.
    lines.clear();
    for (int i = 0; i < 40; ++i) lines.push_back(Line("W" + std::to_string(i), 'C', "", 250, "", i + 1, "000"));
    WriteBytes("WIDE.NLX", Listing(lines));
    ASSERT_EQ(Run("SCOPY WIDE.NLX WIDE"), 0);
    // Sixteen fields of 250 bytes would make 4001 bytes, so each table stops at 15 fields and 3751
    // bytes. The 40 fields spread as 15, 15 and 10.
    EXPECT_EQ(jaxtest::RecordLength(ReadBytes("WIDE.DBF")), 1 + 15 * 250);
    EXPECT_EQ(jaxtest::RecordLength(ReadBytes("WIDE.DBX")), 1 + 15 * 250);
    EXPECT_EQ(jaxtest::RecordLength(ReadBytes("WIDE.DBY")), 1 + 10 * 250);
    // Five tables' worth: 139, and nothing is left behind.
    lines.clear();
    // Four tables hold 4 * 15 = 60 of the 70 fields. The rest would need a fifth, and there is no
    // name after DBZ, so the tables already made must be removed too.
    for (int i = 0; i < 70; ++i) lines.push_back(Line("V" + std::to_string(i), 'C', "", 250, "", i + 1, "000"));
    WriteBytes("HUGE.NLX", Listing(lines));
    EXPECT_EQ(Run("SCOPY HUGE.NLX HUGE"), 139);
    for (const char *ext : {"DBF", "DBX", "DBY", "DBZ"}) EXPECT_FALSE(jaxtest::Exists(std::string("HUGE.") + ext));
    ExpectNothingHeld();
}

TEST_F(StructureCopies, AFailedCopyLeavesNoTarget) {
    std::vector<std::string> lines;
    // 130 fields need two tables. A fault while the second one is written must also remove the
    // first, which may be complete by then.
    for (int i = 0; i < 130; ++i) lines.push_back(Line("F" + std::to_string(i), 'C', "", 10, "", i + 1, "000"));
    const std::string listing = Listing(lines);
    WriteBytes("IN.NLX", listing);
    for (auto op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                    plat::fault::Op::Alloc}) {
        jaxtest::FaultLoop(
            op, false, [] { std::filesystem::remove("FORM.DBF"); std::filesystem::remove("FORM.DBX"); },
            [] { return Run("SCOPY IN.NLX FORM"); },
            [&](int n, int16_t code) {
                EXPECT_NE(code, 0) << n;
                EXPECT_FALSE(jaxtest::Exists("FORM.DBF")) << int(op) << " " << n;
                EXPECT_FALSE(jaxtest::Exists("FORM.DBX")) << int(op) << " " << n;
                EXPECT_EQ(ReadBytes("IN.NLX"), listing);
                ExpectNothingHeld();
            });
    }
}

}  // namespace
