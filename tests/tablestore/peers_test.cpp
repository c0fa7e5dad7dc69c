// Tables the engine writes are read by real dBASE readers (python3-dbfread, GDAL's ogrinfo)
// with the values the engine meant, and tables GDAL writes are read by the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "index_support.h"
#include "scratch.h"

namespace {

// Runs the command through the shell and gathers its standard output until fread returns 0. The
// exit status is dropped and a pipe that can't be opened gives an empty string, so callers add
// 2>&1 and compare the text: an error message then shows up in the failed comparison.
std::string Capture(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The Debian interpreter carries python3-dbfread; another python3 on PATH may not.
std::string PythonWithDbfread() {
    for (const char *python : {"/usr/bin/python3", "python3"})
        if (tstest::Run(std::string(python) + " -c 'import dbfread' >/dev/null 2>&1") == 0) return python;
    // An empty name means that neither interpreter can import the module, and the caller skips its
    // test.
    return {};
}

class Peers : public ::testing::Test {
protected:
    void SetUp() override { ts::ClearErrorCell(); }
    void TearDown() override { EXPECT_EQ(plat::OpenFileCount(), 0); }

    // Writes PEOPLE.DBF the way the engine writes every table: header, descriptors, 0x0D,
    // records one after another, then the header again with the count and today's date.
    void WriteTable() {
        // StampToday takes its date from this clock, and the dbfread test expects exactly
        // 2026-12-23 in the header.
        plat::SetFixedClock({2026, 12, 23, 3}, {});
        plat::FileGuard f(ts::OpenEngineFile("PEOPLE.DBF", ts::OpenMode::CreateExclusive, ts::FileRole::SecondFile));
        ASSERT_TRUE(f.valid());
        struct Field {
            const char *name;
            char type;
            uint8_t width, decimals;
        } fields[] = {{"NAME", 'C', 12, 0}, {"AMOUNT", 'N', 10, 2}, {"BORN", 'D', 8, 0}};
        ts::TableHeader header;
        header.headerLength = ts::HeaderLengthFor(3);
        // The leading 1 is the deletion mark, which comes before the first field, so NAME starts
        // at offset 1, AMOUNT at 13 and BORN at 23 of 31 bytes.
        header.recordLength = 1 + 12 + 10 + 8;
        ASSERT_TRUE(ts::WriteTableHeader(f.get(), header));
        for (const auto &fd : fields) {
            ts::FieldDescriptor d;
            std::strcpy(d.name, fd.name);
            d.type = fd.type;
            d.width = fd.width;
            d.decimals = fd.decimals;
            ASSERT_TRUE(ts::WriteFieldDescriptor(f.get(), d));
        }
        uint8_t end = ts::kHeaderEnd;
        ASSERT_EQ(plat::WriteFile(f.get(), &end, 1), 1);
        // Each row carries an edge case: a plain value, a Latin-1 byte with a negative number that
        // must be rounded, a deleted record, and a number that fills all ten characters of AMOUNT
        // next to a date before 1900.
        struct Row {
            const char *name;
            double amount;
            const char *born;
            bool deleted;
        } rows[] = {{"Anna", 0.5, "20000229", false}, {"B\xFCrger", -3.14159, "19991231", false},
                    {"Gone", 7, "20010101", true}, {"Carl", 1234567.891, "18991231", false}};
        uint32_t k = 0;
        for (const auto &row : rows) {
            // Starting from spaces leaves the rest of NAME and the left part of AMOUNT blank
            // without any further padding.
            std::string record(header.recordLength, ' ');
            record[0] = row.deleted ? char(ts::kDeletedMark) : char(ts::kLiveMark);
            std::memcpy(&record[1], row.name, std::strlen(row.name));
            // The text must not be longer than 10 characters or it would run back into NAME.
            // "-3.14" has 5 and lands at offset 18; "1234567.89" has 10 and lands at 13, the first
            // byte of the field.
            std::string number = ts::NumberToText(row.amount, 2);
            std::memcpy(&record[1 + 12 + 10 - number.size()], number.data(), number.size());  // right-aligned
            std::memcpy(&record[1 + 12 + 10], row.born, 8);
            ASSERT_TRUE(ts::WriteRecord(f.get(), header, ++k, reinterpret_cast<const uint8_t *>(record.data())));
        }
        // k is 4 here, because the deleted record still takes up a place in the file. The 3 that
        // dbfread prints counts live records only.
        header.recordCount = k;
        ts::StampToday(&header);
        ASSERT_TRUE(ts::WriteTableHeader(f.get(), header));
        plat::ClearFixedClock();
    }
    tstest::ScratchDir dir_;
};

TEST_F(Peers, DbfreadReadsWhatTheEngineWrites) {
    std::string python = PythonWithDbfread();
    if (python.empty()) GTEST_SKIP() << "python3-dbfread is not installed";
    WriteTable();
    std::ofstream(dir_.file("read.py")) << R"(import dbfread, sys
t = dbfread.DBF(sys.argv[1], encoding='latin-1', char_decode_errors='strict')
print(t.date, len(t), [f.name + f.type + str(f.length) + '.' + str(f.decimal_count) for f in t.fields])
for r in t: print(repr(r['NAME']), repr(r['AMOUNT']), r['BORN'].isoformat())
print('deleted', [r['NAME'] for r in t.deleted])
)";
    std::string out = Capture(python + " " + dir_.file("read.py") + " " + dir_.file("PEOPLE.DBF") + " 2>&1");
    // The byte 0xFC must come out as the two UTF-8 bytes C3 BC, which shows that it was stored as
    // Latin-1. The deleted record is missing from the main list and appears only in the last line.
    EXPECT_EQ(out,
              "2026-12-23 3 ['NAMEC12.0', 'AMOUNTN10.2', 'BORND8.0']\n"
              "'Anna' 0.5 2000-02-29\n"
              "'B\xC3\xBCrger' -3.14 1999-12-31\n"
              "'Carl' 1234567.89 1899-12-31\n"
              "deleted ['Gone']\n");
}

TEST_F(Peers, OgrinfoReadsWhatTheEngineWrites) {
    if (!tstest::HaveProgram("ogrinfo")) GTEST_SKIP() << "gdal-bin is not installed";
    WriteTable();
    std::string out = Capture("ogrinfo -ro -al -q " + dir_.file("PEOPLE.DBF") + " 2>&1");
    // Each piece of text is looked for anywhere in the output, so neither the order of the records
    // nor the layout around them matters.
    for (const char *expected : {"NAME (String) = Anna", "AMOUNT (Real) = 0.50", "BORN (Date) = 2000/02/29",
                                 "AMOUNT (Real) = -3.14", "NAME (String) = Carl",
                                 "AMOUNT (Real) = 1234567.89", "BORN (Date) = 1899/12/31"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    EXPECT_EQ(out.find("Gone"), std::string::npos) << out;
}

// GDAL writes a table (with its 0x1A after the last record); the engine reads its header,
// finds its fields, reads its records and indexes them through the record interface.
TEST_F(Peers, TheEngineReadsWhatGdalWrites) {
    if (!tstest::HaveProgram("ogr2ogr")) GTEST_SKIP() << "gdal-bin is not installed";
    std::ofstream(dir_.file("in.csv")) << "NAME,AMOUNT,BORN\nOtto,12.5,2000-12-31\nAnna,-3.25,1999-01-02\n"
                                          "Mia,0.75,2020-02-29\n";
    // Without this side file GDAL's CSV reader takes every column as a string, and AMOUNT and BORN
    // would not become N and D fields.
    std::ofstream(dir_.file("in.csvt")) << "\"String(10)\",\"Real(8.2)\",\"Date\"\n";
    ASSERT_EQ(tstest::Run("cd " + dir_.path() + " && ogr2ogr -f 'ESRI Shapefile' GDAL.DBF in.csv 2>&1"), 0);

    plat::FileGuard f(ts::OpenEngineFile("GDAL.DBF", ts::OpenMode::ReadShared, ts::FileRole::Table));
    ASSERT_TRUE(f.valid()) << ts::ErrorCell();
    ts::TableHeader header;
    int fields = ts::ReadTableHeader(f.get(), &header);
    ASSERT_EQ(fields, 3);
    ASSERT_EQ(header.recordCount, 3u);
    ts::FieldDescriptor amount, born, name;
    uint16_t amountAt = 0, bornAt = 0, nameAt = 0;
    ASSERT_TRUE(ts::FindField(f.get(), fields, "AMOUNT", &amount, &amountAt));
    // FindField reads on from the current file position, so each further search has to go back to
    // the first descriptor, right behind the 32-byte header. NAME comes before the two fields
    // already found and would be missed otherwise.
    plat::SeekFile(f.get(), 32, plat::SeekFrom::Start);
    ASSERT_TRUE(ts::FindField(f.get(), fields, "BORN", &born, &bornAt));
    plat::SeekFile(f.get(), 32, plat::SeekFrom::Start);
    ASSERT_TRUE(ts::FindField(f.get(), fields, "NAME", &name, &nameAt));
    EXPECT_EQ(amount.type, 'N');
    EXPECT_EQ(amount.decimals, 2);
    EXPECT_EQ(born.type, 'D');
    EXPECT_EQ(ts::CheckFieldDefinition(amount.type, std::to_string(amount.width), std::to_string(amount.decimals)), 0);

    double amounts[] = {12.5, -3.25, 0.75};
    const char *dates[] = {"20001231", "19990102", "20200229"};
    std::vector<uint8_t> record(header.recordLength);
    // The number of slots travels in the pointer argument itself; nothing is read through it.
    ASSERT_EQ(ts::RecordInterface(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))), 1);
    ParmBlock pb{};
    std::strcpy(pb.key, "NAME");
    pb.keyLength = name.width;
    pb.indexName = "NAMES.NDX";
    ASSERT_EQ(ts::RecordInterface(1, DBM_CREATE_INDEX, &pb, const_cast<char *>("NAMES.NDX")), 0);
    ASSERT_EQ(ts::RecordInterface(1, DBM_OPEN_INDEX, nullptr, const_cast<char *>("NAMES.NDX")), 0);
    for (uint32_t k = 1; k <= header.recordCount; ++k) {
        ASSERT_TRUE(ts::ReadRecord(f.get(), header, k, record.data()));
        std::string_view rec(reinterpret_cast<char *>(record.data()), record.size());
        EXPECT_EQ(ts::TextToNumber(rec.substr(amountAt, amount.width)), amounts[k - 1]);
        EXPECT_EQ(rec.substr(bornAt, 8), dates[k - 1]);
        ParmBlock key{};
        // The field is copied with its trailing spaces and has no terminator of its own; the
        // zeroed block supplies one behind it.
        std::memcpy(key.key, rec.data() + nameAt, name.width);
        key.recno = k;
        key.duplicates = 1;
        ASSERT_EQ(ts::RecordInterface(1, DBM_INSERT_KEY, &key, nullptr), 0);
    }
    EXPECT_EQ(ts::RecordInterface(1, DBM_FIRST, &pb, nullptr), 2);  // Anna
    EXPECT_EQ(ts::RecordInterface(1, DBM_NEXT, &pb, nullptr), 3);   // Mia
    EXPECT_EQ(ts::RecordInterface(1, DBM_NEXT, &pb, nullptr), 1);   // Otto
    EXPECT_EQ(ts::RecordInterface(1, DBM_CLOSE_INDEX, nullptr, nullptr), 0);
    ts::ReleaseRecordInterface();
    EXPECT_TRUE(tstest::IndexSound(dir_.file("NAMES.NDX")));
}

}  // namespace
