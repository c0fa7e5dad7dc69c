// The table builder writes what a dBASE III table holds, byte by byte, states a damaged header
// exactly as asked and nothing else, and a dBASE reader reads what it writes.
#include "tools/tablebytes/table_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/endian.h"
#include "support/scratch_dir.h"

namespace {

using tablebytes::Field;
using tablebytes::Record;
using tablebytes::TableOptions;

// The widths 5, 6 and 8 add up to 19. With the mark byte in front a record takes 20 bytes, and the
// header takes 32 + 3 * 32 + 1 = 129; the tests below rely on both sums.
const std::vector<Field> kFields = {{"NAME", 'C', 5}, {"AMOUNT", 'N', 6, 2}, {"BORN", 'D', 8}};

// Builds the 32 bytes by hand, independent of the builder: 11 for the zero-padded name, 1 type, 4
// zeros, 1 width, 1 decimals, 14 zeros. A name longer than 11 characters would make the padding
// count wrap round.
std::string Descriptor(const std::string &name, char type, int width, int decimals) {
    std::string d = name + std::string(11 - name.size(), '\0') + type + std::string(4, '\0');
    d += char(width);
    d += char(decimals);
    return d + std::string(14, '\0');
}

TEST(TableBytes, WritesHeaderDescriptorsAndRecordsAsDbaseLaysThemOut) {
    TableOptions options;
    // The year is stated as years since 1900, so 96, 5, 14 appear as the bytes 60 05 0E after the
    // version byte.
    options.updated = {96, 5, 14};
    const std::string t = tablebytes::Table(kFields, {{{"Anna", "1.5", "20000229"}}, {{"Bo"}, true}}, options);
    // The length 12 must be given because the literal holds zero bytes, where a plain C string
    // would end. The numbers are low byte first: 2 records, 0x81 = 129 header bytes, 0x14 = 20
    // record bytes.
    std::string expected("\x03\x60\x05\x0E" "\x02\x00\x00\x00" "\x81\x00" "\x14\x00", 12);
    expected += std::string(20, '\0');
    expected += Descriptor("NAME", 'C', 5, 0) + Descriptor("AMOUNT", 'N', 6, 2) + Descriptor("BORN", 'D', 8, 0);
    expected += '\x0D';
    // A blank mark, "Anna" filled to 5 on the right, "1.5" filled to 6 on the left, then the 8
    // date digits.
    expected += " Anna    1.520000229";
    // The row gives one value and the deleted mark, so the two fields without a value come out as
    // blanks.
    expected += "*Bo                 ";
    EXPECT_EQ(t, expected);
    EXPECT_EQ(tablebytes::HeaderLength(kFields.size()), 129);
    EXPECT_EQ(tablebytes::RecordLength(kFields), 20);
    // The header alone is the same first bytes, and a record appended to it the same record.
    std::string built = tablebytes::Header(kFields, 2, options);
    tablebytes::AppendRecord(built, kFields, {{"Anna", "1.5", "20000229"}});
    tablebytes::AppendRecord(built, kFields, {{"Bo"}, true});
    EXPECT_EQ(built, expected);
}

TEST(TableBytes, ValuesAreCutToTheirFieldAndAlignedByTypeOrLeft) {
    struct Case {
        Field field;
        std::string value;
        tablebytes::Align align;
        std::string stored;
    } cases[] = {
        {{"N", 'N', 6}, "12.5", tablebytes::Align::ByType, "  12.5"},
        {{"N", 'N', 6}, "12.5", tablebytes::Align::Left, "12.5  "},
        {{"C", 'C', 6}, "ab", tablebytes::Align::ByType, "ab    "},
        {{"D", 'D', 8}, "2026", tablebytes::Align::ByType, "2026    "},
        {{"C", 'C', 3}, "abcdef", tablebytes::Align::ByType, "abc"},
        {{"N", 'N', 3}, "12345", tablebytes::Align::ByType, "123"},
        {{"Z", 'C', 0}, "x", tablebytes::Align::ByType, ""},
    };
    for (const Case &c : cases) {
        std::string record;
        // The record starts empty and has one field, so the result is the blank mark followed by
        // just the stored value.
        tablebytes::AppendRecord(record, {c.field}, {{c.value}}, c.align);
        EXPECT_EQ(record, " " + c.stored) << c.field.type << " " << c.value;
    }
    // A record with no values at all still has its full length: the mark and 19 blanks.
    std::string blank;
    tablebytes::AppendRecord(blank, kFields, {});
    EXPECT_EQ(blank, std::string(20, ' '));
}

TEST(TableBytes, ADamagedHeaderStatesWhatItIsGivenAndNothingElse) {
    const std::vector<Record> rows = {{{"Anna", "1.5", "20000229"}}, {{"Bo"}, true}};
    const std::string good = tablebytes::Table(kFields, rows);
    struct Case {
        const char *what;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        void (*damage)(TableOptions &);
        size_t offset, size;
        uint32_t value;
    } cases[] = {
        {"version", [](TableOptions &o) { o.version = 0x8B; }, 0, 1, 0x8B},
        {"record count", [](TableOptions &o) { o.recordCount = 1000; }, 4, 4, 1000},
        {"header length", [](TableOptions &o) { o.headerLength = 33; }, 8, 2, 33},
        {"record length", [](TableOptions &o) { o.recordLength = 4001; }, 10, 2, 4001},
    };
    for (const Case &c : cases) {
        TableOptions options;
        c.damage(options);
        const std::string damaged = tablebytes::Table(kFields, rows, options);
        // Stops the test here on a different size, since the reads and the replace below use
        // offsets that must lie inside both strings.
        ASSERT_EQ(damaged.size(), good.size()) << c.what;
        // The cast to uint8_t matters where char is signed: 0x8B would otherwise widen to
        // 0xFFFFFF8B and not match.
        const uint32_t stated = c.size == 1   ? uint8_t(damaged[c.offset])
                                : c.size == 2 ? plat::LoadU16(&damaged[c.offset])
                                              : plat::LoadU32(&damaged[c.offset]);
        EXPECT_EQ(stated, c.value) << c.what;
        // Puts the good bytes back over the one damaged field; a difference that remains must come
        // from a byte outside it.
        std::string restored = damaged;
        restored.replace(c.offset, c.size, good, c.offset, c.size);
        EXPECT_EQ(restored, good) << c.what << ": other bytes changed";
    }
    TableOptions ends;
    ends.endMark = true;
    EXPECT_EQ(tablebytes::Table(kFields, rows, ends), good + "\x1A");
    TableOptions cut;
    // 20 lies inside the 129-byte header, so the cut leaves no record and not even a whole
    // descriptor.
    cut.cutTo = 20;
    EXPECT_EQ(tablebytes::Table(kFields, rows, cut), good.substr(0, 20));
    cut.cutTo = good.size() + 5;  // longer than the file: nothing to cut
    EXPECT_EQ(tablebytes::Table(kFields, rows, cut), good);
}

TEST(TableBytes, RecordsAlreadyLaidOutCountAsWholeRecords) {
    struct LayoutField {
        const char *name;
        char type;
        uint8_t width;
    } layout[] = {{"CATEGORY", 'C', 3}, {"ICON_FILE", 'C', 4}};
    const std::vector<Field> fields = tablebytes::FieldsOf(layout, 2);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1].name, "ICON_FILE");
    EXPECT_EQ(fields[1].width, 4);
    // Two records of 1 + 3 + 4 = 8 bytes, each starting with its mark: blank for the first, '*'
    // for the deleted second.
    const std::string records = " abcdefg*hijklmn";
    EXPECT_EQ(tablebytes::TableOfRecordBytes(fields, records),
              tablebytes::Table(fields, {{{"abc", "defg"}}, {{"hij", "klmn"}, true}}));
    // A piece of a record is written but not counted.
    const std::string withPiece = tablebytes::TableOfRecordBytes(fields, records + " ab");
    // The count at offset 4 stays 2 although 19 record bytes were passed, while the last 3 bytes
    // are still at the end.
    EXPECT_EQ(plat::LoadU32(&withPiece[4]), 2u);
    EXPECT_EQ(withPiece.substr(withPiece.size() - 3), " ab");
}

// python3-dbfread reads the fields, values, marks and date the builder wrote.
TEST(TableBytes, DbfreadReadsWhatItWrites) {
    // A nonzero status means that the interpreter or the module is missing, and the test is then
    // skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";
    veltest::ScratchDir dir;
    TableOptions options;
    options.endMark = true;
    veltest::WriteText(dir.file("T.DBF"), tablebytes::Table(kFields, {{{"Anna", "1.5", "20000229"}},
                                                                     {{"Gone", "-2", "19991231"}, true},
                                                                     {{"Carl", "12.25", "18991231"}}},
                                                            options));
    veltest::WriteText(dir.file("read.py"), R"(import dbfread, sys
t = dbfread.DBF(sys.argv[1], encoding='latin-1')
print(t.date, len(t), [f.name + f.type + str(f.length) + '.' + str(f.decimal_count) for f in t.fields])
for r in t: print(r['NAME'], r['AMOUNT'], r['BORN'].isoformat())
print('deleted', [r['NAME'] for r in t.deleted])
)");
    // Standard error is joined to the output, so a Python traceback shows up in the failed
    // comparison. The length 2 leaves out the deleted row, which is listed on its own.
    EXPECT_EQ(veltest::CommandOutput("/usr/bin/python3 " + dir.file("read.py") + " " + dir.file("T.DBF") + " 2>&1"),
              "2026-12-23 2 ['NAMEC5.0', 'AMOUNTN6.2', 'BORND8.0']\n"
              "Anna 1.5 2000-02-29\n"
              "Carl 12.25 1899-12-31\n"
              "deleted ['Gone']\n");
}

}  // namespace
