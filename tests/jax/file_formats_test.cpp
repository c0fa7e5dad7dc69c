// The line builders and readers of the export and import formats, on bytes in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jax/export_lines.h"
#include "jax/import_lines.h"
#include "jax/layout_listing.h"
#include "jax/structure_header.h"

namespace {

using jax::ImportStep;
using jax::RecordField;

// The iterator pair in braces picks the range constructor, since an iterator can't convert to a
// byte. The result has no terminating zero, so its size is the true end of the input, which the
// cut-off cases rely on.
std::vector<uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }
// The text is taken by length because the builders return a byte count and the buffer behind it is
// larger and filled with zeros.
std::string Text(const uint8_t *p, size_t n) { return std::string(reinterpret_cast<const char *>(p), n); }

// A record of NAME C 10, AMOUNT N 6 2, BORN D 8 (record length 25).
const std::vector<RecordField> kFields = {{'C', 10, 0, 1}, {'N', 6, 2, 11}, {'D', 8, 0, 17}};
// Offset 0 is the byte before the first field, then NAME fills 1 to 10, AMOUNT 11 to 16 and BORN
// 17 to 24. NAME starts with a blank on purpose, to show which formats trim on the left.
const std::string kRecord = std::string(" ") + " Smith    " + " 12.50" + "19940131";

// Builds kRecord in one format, chosen by the separator itself for the delimited forms and by a
// letter for the others. A format without a case leaves n at 0 and gives an empty string.
std::string Export(char format) {
    std::vector<uint8_t> out(4096);
    const auto *rec = reinterpret_cast<const uint8_t *>(kRecord.data());
    size_t n = 0;
    switch (format) {
    // The length 25 counts the byte at offset 0, but the line leaves that byte out: 24 data bytes
    // and CR LF make 26.
    case 'S': n = jax::BuildSdfLine(rec, 25, out.data()); break;
    case ',': n = jax::BuildDelimitedLine(rec, kFields, ',', out.data()); break;
    case ' ': n = jax::BuildDelimitedLine(rec, kFields, ' ', out.data()); break;
    case 'M': n = jax::BuildMergeLine(rec, kFields, out.data()); break;
    }
    return Text(out.data(), n);
}

// SDF copies the fields at full width, blanks included. The other forms trim both ends, so " Smith
// " becomes Smith. Delimited lines quote C and D values but not N. The merge form turns 19940131
// into 01/31/1994, ends inner values with 0x12 and a line feed, and ends the record with 0x05 and
// a line feed.
TEST(ExportLines, ValueFormsOfEachFormat) {
    EXPECT_EQ(Export('S'), " Smith     12.5019940131\r\n");
    EXPECT_EQ(Export(','), "\"Smith\",12.50,\"19940131\"\r\n");
    EXPECT_EQ(Export(' '), "\"Smith\" 12.50 \"19940131\"\r\n");
    EXPECT_EQ(Export('M'), "Smith\x12\n12.50\x12\n" "01/31/1994\x05\n");
}

// A blank value still holds its place, so later values keep their position: C and D give an empty
// pair of quotes, N gives nothing between the separators. In the merge form a blank date gives no
// slashes, just its end mark.
TEST(ExportLines, BlankValuesAndCapacity) {
    std::string blank(25, ' ');
    const auto *rec = reinterpret_cast<const uint8_t *>(blank.data());
    std::vector<uint8_t> out(jax::DelimitedLineCapacity(kFields));
    size_t n = jax::BuildDelimitedLine(rec, kFields, ',', out.data());
    EXPECT_EQ(Text(out.data(), n), "\"\",,\"\"\r\n");
    out.assign(jax::MergeLineCapacity(kFields), 0);
    n = jax::BuildMergeLine(rec, kFields, out.data());
    EXPECT_EQ(Text(out.data(), n), "\x12\n\x12\n\x05\n");
    // A full record of every field fits the capacity.
    std::string full = " " + std::string(24, 'x');
    // The date needs real digits to take its longest merge form, 10 characters from 8 stored. With
    // 10 for NAME, 6 for AMOUNT and a two-byte end mark after each value, a full record comes to
    // 32 bytes.
    full.replace(17, 8, "20001231");
    out.assign(jax::MergeLineCapacity(kFields), 0);
    EXPECT_LE(jax::BuildMergeLine(reinterpret_cast<const uint8_t *>(full.data()), kFields, out.data()),
              out.size());
}

// Elements are compared as numbers, except 1 to 3, which are read as text. The check of index 75
// needs an array of at least 76 bytes.
TEST(ExportLines, MergeHeaderBytes) {
    EXPECT_EQ(jax::kMergeHeader[0], 0xFF);
    EXPECT_EQ(Text(jax::kMergeHeader + 1, 3), "WPC");
    EXPECT_EQ(jax::kMergeHeader[4], 76);
    EXPECT_EQ(jax::kMergeHeader[9], 0x0A);
    EXPECT_EQ(jax::kMergeHeader[16], 0xFB);
    EXPECT_EQ(jax::kMergeHeader[26], 0x06);
    EXPECT_EQ(jax::kMergeHeader[36], 0x08);
    EXPECT_EQ(jax::kMergeHeader[70], 0x78);
    EXPECT_EQ(jax::kMergeHeader[75], 0x00);
}

// One input line with the code it must give. Cases with a nonzero code carry a null record,
// because what the reader has stored by then is not fixed.
struct DelimitedCase {
    const char *line;
    char separator;
    int16_t code;
    const char *record;  // expected record when the code is 0
};

TEST(ImportLines, DelimitedRecords) {
    // A date of 7 characters gives 86 while one of 9 gives 100, the code also given for missing
    // quotes. Input that stops before CR LF gives 102 after a good value; after a wrong separator
    // it gives 84 for a comma and 101 for a blank.
    const DelimitedCase cases[] = {
        {"\"Jones\",17,\"19990203\"\r\nnext", ',', 0, " Jones         1719990203"},
        {"\"Jones\" 17 \"19990203\"\r\n", ' ', 0, " Jones         1719990203"},
        // A short line leaves the rest blank; "" leaves a date blank.
        {"\"Jones\"\r\n", ',', 0, " Jones                   "},
        {"\"A\",,\"\"\r\n", ',', 0, " A                       "},
        // Over-long values are cut: C left part, N first width characters right-aligned.
        {"\"ABCDEFGHIJKL\",1234567,\"19990203\"\r\n", ',', 0, " ABCDEFGHIJ12345619990203"},
        {"Jones,17\r\n", ',', 100, nullptr},
        {"\"Jones,17\r\n", ',', 100, nullptr},
        {"\"Jones\",17,\"1999020\"\r\n", ',', 86, nullptr},
        {"\"Jones\",17,19990203\r\n", ',', 100, nullptr},
        {"\"Jones\",17,\"199902031\"\r\n", ',', 100, nullptr},
        {"\"Jones\",17", ',', 102, nullptr},
        // Something other than the separator after a value abandons the line.
        {"\"Jones\";17\r\n", ',', 0, " Jones                   "},
        {"\"Jones\";17", ',', 84, nullptr},
        {"\"Jones\";17", ' ', 101, nullptr},
    };
    for (const DelimitedCase &c : cases) {
        // Each case starts from blanks, so a field the line doesn't reach is expected to be blank,
        // and so is offset 0. A short number is right-aligned: 17 lands as four blanks and 17 in
        // AMOUNT.
        std::string record(25, ' ');
        ImportStep step;
        std::vector<uint8_t> in = Bytes(c.line);
        int16_t code = jax::ReadDelimitedRecord(in.data(), in.size(), kFields, 3, c.separator,
                                                reinterpret_cast<uint8_t *>(record.data()), &step);
        EXPECT_EQ(code, c.code) << c.line;
        if (c.code == 0 && c.record != nullptr) {
            EXPECT_EQ(record, c.record) << c.line;
        }
    }
}

// Each of the two records takes 7 bytes, for example three for the quoted a, one comma, one digit
// and CR LF. The 0x1A therefore sits at offset 14, where the second call starts.
TEST(ImportLines, DelimitedPositionsAndEnd) {
    std::vector<uint8_t> in = Bytes("\"a\",1\r\n\"b\",2\r\n\x1A");
    std::string record(25, ' ');
    ImportStep step;
    ASSERT_EQ(jax::ReadDelimitedRecord(in.data(), in.size(), kFields, 3, ',',
                                       reinterpret_cast<uint8_t *>(record.data()), &step), 0);
    EXPECT_EQ(step.consumed, 7u);
    ASSERT_EQ(jax::ReadDelimitedRecord(in.data() + 14, 1, kFields, 3, ',',
                                       reinterpret_cast<uint8_t *>(record.data()), &step), 0);
    // The end of the data is reported through the step with code 0, not as an error. Both a 0x1A
    // and an input of no bytes count as the end.
    EXPECT_TRUE(step.end);
    ASSERT_EQ(jax::ReadDelimitedRecord(in.data(), 0, kFields, 3, ',',
                                       reinterpret_cast<uint8_t *>(record.data()), &step), 0);
    EXPECT_TRUE(step.end);
    // The field limit stops reading after the first field.
    record.assign(25, ' ');
    ASSERT_EQ(jax::ReadDelimitedRecord(in.data(), in.size(), kFields, 1, ',',
                                       reinterpret_cast<uint8_t *>(record.data()), &step), 0);
    EXPECT_EQ(record, " a" + std::string(23, ' '));
    // The limit affects only what is stored. The rest of the line is still passed over, so the
    // next read starts at the second record.
    EXPECT_EQ(step.consumed, 7u);
}

TEST(ImportLines, MergeRecords) {
    struct Case {
        std::string in;
        int16_t code;
        const char *record;
        // Bytes up to and including the 0x05, plus a line feed directly after it. The first case
        // counts 5+2+5+2+10+2 = 26 and leaves Next unread.
        size_t consumed;
    };
    // A 0x05 may come early, leaving the later fields blank, or late: in the third case the text
    // after the last field is skipped up to it, giving 17. A date such as 1/3/94 gives 86, and
    // input without a 0x05 gives 102.
    const Case cases[] = {
        {"Smith\x12\n12.50\x12\n" "01/31/1994\x05\nNext", 0, " Smith      12.5019940131", 26},
        {"Smith\x05\n", 0, " Smith                   ", 7},
        {"Smith\x12\n\x12\n\x12\nextra\x05", 0, " Smith                   ", 17},
        {"Smith\x12\n12\x12\n" "1/3/94\x05\n", 86, nullptr, 0},
        {"Smith\x12\n12", 102, nullptr, 0},
        // A function code after the 0x12 is skipped.
        {"A\x12\xD4xyz\xD4q\n7\x05", 0, " A              7        ", 11},
    };
    for (const Case &c : cases) {
        std::string record(25, ' ');
        ImportStep step;
        std::vector<uint8_t> in = Bytes(c.in);
        int16_t code = jax::ReadMergeRecord(in.data(), in.size(), kFields,
                                            reinterpret_cast<uint8_t *>(record.data()), &step);
        EXPECT_EQ(code, c.code) << c.in;
        if (c.code == 0) {
            // The cut to 25 characters keeps extra blanks at the end of an expected literal from
            // failing the comparison.
            EXPECT_EQ(record, std::string(c.record).substr(0, 25)) << c.in;
            EXPECT_EQ(step.consumed, c.consumed) << c.in;
        }
    }
}

TEST(ImportLines, SdfLines) {
    std::string record(6, ' ');
    ImportStep step;
    // Captures record and step by reference, so the checks after a call see the results of that
    // call. The record is blanked first, which keeps text of an earlier, longer line out of a
    // short one.
    auto read = [&](const std::string &s, bool atEnd) {
        record.assign(6, ' ');
        std::vector<uint8_t> in = Bytes(s);
        return jax::ReadSdfLine(in.data(), in.size(), atEnd, 5, reinterpret_cast<uint8_t *>(record.data()),
                                &step);
    };
    EXPECT_EQ(read("abcde\r\n", false), 0);
    EXPECT_EQ(record, " abcde");
    EXPECT_EQ(step.consumed, 7u);
    // Away from the end of the file a line must have all 5 data bytes followed by CR LF. Here the
    // line feed stands where the fifth data byte belongs, which gives 78; with atEnd set, short
    // lines are accepted and the rest stays blank.
    EXPECT_EQ(read("abcd\r\nx", false), 78);
    EXPECT_EQ(read("abc", true), 0);
    EXPECT_EQ(record, " abc  ");
    EXPECT_EQ(read("ab\r\n", true), 0);
    EXPECT_EQ(record, " ab   ");
    EXPECT_EQ(read("\x1A", true), 0);
    EXPECT_TRUE(step.end);
}

// Numbers are aligned on the right and keep their last characters when the target is narrower, so
// 123.45 in 5 places becomes 23.45. Character values keep their left part. A type the copy doesn't
// handle leaves the target's blanks untouched.
TEST(ImportLines, CopyFieldValueAlignsByType) {
    struct Case {
        char type;
        uint8_t fromWidth, toWidth;
        const char *from, *expected;
    };
    const Case cases[] = {
        {'N', 8, 5, "  123.45", "23.45"},
        {'N', 3, 6, "  7", "     7"},
        {'C', 6, 3, "Lease ", "Lea"},
        {'D', 8, 8, "19990101", "19990101"},
        {'L', 1, 1, "T", "T"},
        {'X', 4, 4, "abcd", "    "},
    };
    for (const Case &c : cases) {
        // The extra byte in front makes the field start at offset 1, as in a table record, and
        // matches the offset given in both field descriptions.
        std::string src = " " + std::string(c.from);
        std::string dst(1 + c.toWidth, ' ');
        jax::CopyFieldValue(reinterpret_cast<const uint8_t *>(src.data()), {c.type, c.fromWidth, 0, 1},
                            reinterpret_cast<uint8_t *>(dst.data()), {c.type, c.toWidth, 0, 1});
        EXPECT_EQ(dst.substr(1), c.expected) << c.type << c.from;
    }
}

TEST(StructureHeader, TextForm) {
    std::vector<jax::StructureEntry> e;
    size_t used = 0;
    // The header mixes what the parser has to accept: text before the opening brace, blanks and
    // tabs around values, a lower-case type, and text after the decimals and after the closing
    // brace.
    std::string h = "Fields {\r\n TITLE , C , 50\r\n\tamount,n,10,2 rest\r\n BORN,D,8\r\n} end\r\ndata";
    std::vector<uint8_t> in = Bytes(h);
    ASSERT_EQ(jax::ParseTextStructureHeader(in.data(), in.size(), &e, &used), 0);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "TITLE");
    EXPECT_EQ(e[0].type, 'C');
    EXPECT_EQ(e[0].width, "50");
    // Decimals left out of a C field read as the text 0. Width and decimals stay strings here,
    // names keep their case, and only the type is turned to upper case.
    EXPECT_EQ(e[0].decimals, "0");
    EXPECT_EQ(e[1].name, "amount");
    EXPECT_EQ(e[1].type, 'N');
    EXPECT_EQ(e[1].width, "10");
    EXPECT_EQ(e[1].decimals, "2");
    // The used count goes past the whole line of the closing brace, including its CR LF, so the
    // records begin right there.
    EXPECT_EQ(h.substr(used), "data");
}

TEST(StructureHeader, TextFaults) {
    struct Case {
        const char *text;
        int16_t code;
    };
    // A missing comma gives 84 and a missing value gives 83; an N field must state its decimals,
    // so A,N,5 alone is a missing value. Code 85 means the input ended too soon, even when only
    // the CR LF after the closing brace is absent.
    const Case cases[] = {
        {"no brace\r\nA,C,5\r\n}\r\n", 81},
        {"{\r\nA C,5\r\n}\r\n", 84},
        {"{\r\nA,C 5\r\n}\r\n", 84},
        {"{\r\nA,N,5 2\r\n}\r\n", 84},
        {"{\r\nA,N,5\r\n}\r\n", 83},
        {"{\r\nA,  \r\n}\r\n", 83},
        {"{\r\n   \r\n}\r\n", 83},
        {"{\r\nA,C,5", 85},
        {"{\r\nA,C,5\r\n}", 85},
        {"{", 85},
        {"Fields { and more", 85},
    };
    for (const Case &c : cases) {
        std::vector<jax::StructureEntry> e;
        size_t used = 0;
        std::vector<uint8_t> in = Bytes(c.text);
        EXPECT_EQ(jax::ParseTextStructureHeader(in.data(), in.size(), &e, &used), c.code) << c.text;
    }
    std::string many = "{\r\n";
    // Each line is valid by itself, so 140 can only come from the number of fields.
    for (int i = 0; i < 129; ++i) many += "F" + std::to_string(i) + ",C,1\r\n";
    many += "}\r\n";
    std::vector<jax::StructureEntry> e;
    size_t used = 0;
    std::vector<uint8_t> in = Bytes(many);
    EXPECT_EQ(jax::ParseTextStructureHeader(in.data(), in.size(), &e, &used), 140);
}

TEST(StructureHeader, MergeForm) {
    struct Case {
        std::string text;
        int16_t code;
        size_t entries;
        std::string rest;
    };
    // The 0x12 after the opening brace and the line feeds after end marks are optional, and the
    // closing brace may follow the last entry directly or stand alone. Reaching 0x05 without a
    // closing brace gives 82; text between that brace and the 0x05 gives 104.
    const Case cases[] = {
        {"{\x12\nTITLE,C,50\x12\nAMOUNT,N,10,2\x12\nBORN,D,8}\x05\nrest", 0, 3, "rest"},
        {"{TITLE , C , 5 \x12}\x05rest", 0, 1, "rest"},
        {"TITLE,C,5\x05{", 81, 0, ""},
        {"{\x12TITLE,C,5\x05", 82, 0, ""},
        {"{\x12TITLE,C,5\x12}x\x05", 104, 0, ""},
        {"{\x12TITLE C,5\x12}\x05", 84, 0, ""},
        {"{\x12TITLE,C,5\x12   ", 83, 0, ""},
    };
    for (const Case &c : cases) {
        std::vector<jax::StructureEntry> e;
        size_t used = 0;
        std::vector<uint8_t> in = Bytes(c.text);
        EXPECT_EQ(jax::ParseMergeStructureHeader(in.data(), in.size(), &e, &used), c.code) << c.text;
        if (c.code == 0) {
            EXPECT_EQ(e.size(), c.entries);
            EXPECT_EQ(c.text.substr(used), c.rest);
        }
    }
}

TEST(LayoutListing, LinesOfFieldsAndRows) {
    struct Case {
        const char *name;
        char type;
        uint8_t width, decimals;
        int textWidth, depth;
        const char *line;
    };
    // A C field wider than the text width is split into rows of equal width, rounded up: 81 in 80
    // gives 2 rows of 41. Depth stops at 4, so 200 in 40 gives 4 rows of 50, wider than asked,
    // instead of 5 rows of 40.
    const Case cases[] = {
        {"TITLE", 'C', 50, 0, 65, 1, "TITLE           C          050     001  015 001 000 000"},
        {"AMOUNT", 'N', 10, 2, 65, 1, "AMOUNT          N          010  02 001  015 001 000 000"},
        {"NOTE", 'C', 120, 0, 40, 3, "NOTE            C          040     003  015 001 000 000"},
        {"LONG", 'C', 200, 0, 40, 4, "LONG            C          050     004  015 001 000 000"},
        {"MID", 'C', 81, 0, 80, 2, "MID             C          041     002  015 001 000 000"},
    };
    for (const Case &c : cases) {
        char out[jax::kListingLineWidth];
        EXPECT_EQ(jax::BuildListingLine(c.name, c.type, c.width, c.decimals, c.textWidth, 15, 1, out),
                  c.depth);
        // The line fills the array exactly and has no terminating zero, so its length must be
        // passed along.
        EXPECT_EQ(std::string(out, sizeof out), c.line);
        jax::ListingLine l;
        ASSERT_TRUE(jax::ParseListingLine(out, sizeof out, &l));
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.row, 1);
        // The parser multiplies the row width by the depth, and rounding up can make that larger
        // than the field: 2 rows of 41 read back as 82 for a width of 81.
        EXPECT_GE(l.width, c.width);
    }
    jax::ListingLine l;
    // A line as it may look after editing: lower-case type, a repeat count, an asterisk in the
    // depth, one blank column and text past the end. The depth 00* counts as one row, so the width
    // stays 10.
    std::string ref = "NAME            c  2       010     00*      020 132 000 trailing";
    ASSERT_TRUE(jax::ParseListingLine(ref.data(), ref.size(), &l));
    EXPECT_EQ(l.repeat, 2);
    EXPECT_EQ(l.width, 10);
    EXPECT_EQ(l.flags, 132);
    EXPECT_EQ(l.row, 20);
    std::string memo = "NOTES           M          010     001  015 001 000 000";
    // Type M is refused although the columns are well formed, and so is a text too short to hold
    // them.
    EXPECT_FALSE(jax::ParseListingLine(memo.data(), memo.size(), &l));
    EXPECT_FALSE(jax::ParseListingLine("short", 5, &l));
}

}  // namespace
