// INDEX, REINDEX, SORT and LOCATE through an index.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "jax/jaxengine.h"
#include "ndxcheck.h"
#include "support/index_bytes.h"
#include "tablestore/tablestore.h"
#include "support/fault_loop.h"
#include "testtable.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;

class Indexes : public jaxtest::JaxTest {
protected:
    void SetUp() override {
        JaxTest::SetUp();
        const char *titles[] = {"Pear", "apple", "Fig", "Date", "Apple", "Cherry", "Banana",
                                "Elder", "Grape", "Apple"};
        for (int i = 0; i < 60; ++i) {
            std::string title = std::string(titles[i % 10]) + " " + std::to_string(i % 7);
            rows_.push_back({{title, std::to_string((i * 37) % 101), "2026" + std::string(i % 2 ? "0115" : "1201"),
                              i % 3 ? "T" : "F"},
                             i % 11 == 0});
        }
        table_ = jaxtest::MakeTable(kFields, rows_);
        jaxtest::WriteBytes("T.DBF", table_);
    }
    int16_t Run(const std::string &line) {
        return VELDB3JAX(1, 0, 0, const_cast<char *>(line.c_str()));
    }
    int32_t Locate(const std::string &line, int16_t *code) {
        JaxResultBlock block{};
        block.commandText = line.c_str();
        block.foundRecord = -1;
        *code = VELDB3JAX(1, 0, 1, &block);
        return block.foundRecord;
    }
    // The record numbers of an index in its order, read through the index layer.
    std::vector<uint32_t> IndexOrder(const char *name) {
        std::vector<uint32_t> order;
        plat::FileGuard file(ts::OpenEngineFile(name, ts::OpenMode::ReadShared, ts::FileRole::Index));
        EXPECT_TRUE(file.valid());
        ts::OpenIndex index;
        if (!index.Attach(file.get(), name) || index.empty()) return order;
        ts::IndexEntryText entry;
        if (!ts::IndexFirst(index, &entry)) return order;
        do {
            order.push_back(entry.recno);
            if (!ts::IndexNext(index, &entry)) break;
        } while (!index.endFlag());
        return order;
    }
    // The index passes every check of the independent reader.
    void ExpectSoundIndex(const char *name, bool descending = false, int decimals = -1) {
        ndx::Options options;
        options.decimals = decimals;
        ndx::Report report = ndx::Check((dir_ / name).string(), options);
        EXPECT_TRUE(report.ok()) << ndx::Describe(report, options, false);
        EXPECT_EQ(report.descending, descending) << name;
        EXPECT_EQ(report.keys, rows_.size()) << name;
    }
    // Record numbers 1..n stably sorted by a key taken from the fixture rows.
    template <typename Less>
    std::vector<uint32_t> Expected(Less less) {
        std::vector<uint32_t> order(rows_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i + 1);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return less(rows_[a - 1], rows_[b - 1]);
        });
        return order;
    }
    static int SignedCompare(const std::string &a, const std::string &b) {
        for (size_t i = 0;; ++i) {
            signed char x = i < a.size() ? static_cast<signed char>(a[i]) : 0;
            signed char y = i < b.size() ? static_cast<signed char>(b[i]) : 0;
            if (x != y) return x < y ? -1 : 1;
            if (x == 0) return 0;
        }
    }
    // The fault of the loops below: reads and writes come one byte short, other calls fail.
    static veltest::FaultKind FaultOf(plat::fault::Op op) {
        bool transfer = op == plat::fault::Op::Read || op == plat::fault::Op::Write;
        return {op, plat::kDosGeneralFailure, transfer ? 1u : 0u};
    }
    // Runs `line` with the n-th call of each op failing (reads and writes come short), for
    // n = 1, 2, ... until no fault fires: each failure gives a code, leaves neither `output` nor
    // any of `temporaries`, the table byte for byte and nothing held; the run without a fault
    // succeeds and its output is removed.
    void ExpectEveryFaultLeavesNoOutput(const char *line, std::initializer_list<plat::fault::Op> ops,
                                        const char *output, std::initializer_list<const char *> temporaries) {
        for (plat::fault::Op op : ops) {
            veltest::RunFaultLoop(FaultOf(op), [&](const veltest::FaultPoint &point) {
                point.Arm();
                int16_t code = Run(line);
                if (!point.Fired()) {
                    EXPECT_EQ(code, 0) << line;
                    plat::DeleteFile(output);
                    return;
                }
                std::string where = std::string(line) + ": " + point.Describe();
                EXPECT_NE(code, 0) << where;
                EXPECT_FALSE(jaxtest::Exists(output)) << where;
                for (const char *t : temporaries) EXPECT_FALSE(jaxtest::Exists(t)) << where;
                EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_) << where;
                ExpectNothingHeld();
            });
        }
    }
    static std::string Padded(const std::string &v, size_t width) {
        return v + std::string(width - v.size(), ' ');
    }

    const std::vector<Field> kFields = {
        {"TITLE", 'C', 12}, {"NUM", 'N', 5}, {"DAY", 'D', 8}, {"OK", 'L', 1}};
    std::vector<Row> rows_;
    std::string table_;
};

TEST_F(Indexes, IndexOnACharacterFieldOrdersRecordsStably) {
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    std::string bytes = jaxtest::ReadBytes("TI.NDX");
    ASSERT_GE(bytes.size(), 512u);
    EXPECT_EQ(bytes.size() % 512, 0u);
    EXPECT_EQ(bytes.substr(24, 7), std::string("TITLE \0", 7));
    EXPECT_EQ(plat::LoadU16(&bytes[12]), 12);  // key length: the field width
    auto expected = Expected([&](const Row &a, const Row &b) {
        return SignedCompare(Padded(a.values[0], 12), Padded(b.values[0], 12)) < 0;
    });
    EXPECT_EQ(IndexOrder("TI.NDX"), expected);
    ExpectSoundIndex("TI.NDX");
    EXPECT_EQ(jaxtest::ReadBytes("T.DBF"), table_);
    ExpectNothingHeld();
}

TEST_F(Indexes, IndexDescendingOnANumericField) {
    ASSERT_EQ(Run("INDEX T NUM NI D"), 0);
    auto expected = Expected([&](const Row &a, const Row &b) {
        return std::stod(a.values[1]) > std::stod(b.values[1]);
    });
    EXPECT_EQ(IndexOrder("NI.NDX"), expected);
    ExpectSoundIndex("NI.NDX", true, 0);
    ExpectNothingHeld();
}

TEST_F(Indexes, IndexCodes) {
    EXPECT_EQ(Run("INDEX T OK OI"), 165);
    EXPECT_EQ(Run("INDEX T NOSUCH XI"), 34);
    EXPECT_EQ(Run("INDEX T.DBF TITLE T.DBF"), 18);
    EXPECT_EQ(Run("INDEX T TITLE TI"), 0);
    EXPECT_EQ(Run("INDEX T TITLE TI"), 87);
    EXPECT_EQ(Run("INDEX NONE TITLE NX"), 99);
    jaxtest::WriteBytes("E.DBF", jaxtest::MakeTable(kFields, {}));
    EXPECT_EQ(Run("INDEX E TITLE EI"), 123);
    for (const char *name : {"OI.NDX", "XI.NDX", "NX.NDX", "EI.NDX"})
        EXPECT_FALSE(jaxtest::Exists(name)) << name;
    ExpectNothingHeld();
}

TEST_F(Indexes, ALongFieldAsksAndNoLeavesNoIndex) {
    jaxtest::WriteBytes("L.DBF", jaxtest::MakeTable({{"TEXT", 'C', 120}}, {{{"b"}}, {{"a"}}}));
    plat::ClearMessageBoxLog();
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) { return int16_t{plat::kIdNo}; });
    EXPECT_EQ(Run("INDEX L TEXT LI"), 54);
    EXPECT_FALSE(jaxtest::Exists("LI.NDX"));
    ASSERT_EQ(plat::MessageBoxLog().size(), 1u);
    EXPECT_EQ(plat::MessageBoxLog()[0].text, "Field length is too long. Index first 100 characters?");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "JAX INDEX");
    EXPECT_EQ(plat::MessageBoxLog()[0].style, plat::kMbIconQuestion | plat::kMbYesNo);
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) { return int16_t{plat::kIdYes}; });
    EXPECT_EQ(Run("INDEX L TEXT LI"), 0);
    plat::SetMessageBoxHandler(nullptr);
    std::string bytes = jaxtest::ReadBytes("LI.NDX");
    EXPECT_EQ(plat::LoadU16(&bytes[12]), 100);
    EXPECT_EQ(IndexOrder("LI.NDX"), (std::vector<uint32_t>{2, 1}));
}

TEST_F(Indexes, TheCachePageCountChangesNoByte) {
    ASSERT_EQ(Run("INDEX T TITLE A1"), 0);
    ASSERT_EQ(Run("INDEX T TITLE A2 2"), 0);
    ASSERT_EQ(Run("INDEX T TITLE A3 500"), 0);
    ASSERT_EQ(Run("INDEX T TITLE A4 3"), 0);  // outgrows 3 pages of memory and goes on in the file
    EXPECT_EQ(jaxtest::ReadBytes("A1.NDX"), jaxtest::ReadBytes("A2.NDX"));
    EXPECT_EQ(jaxtest::ReadBytes("A1.NDX"), jaxtest::ReadBytes("A3.NDX"));
    EXPECT_EQ(jaxtest::ReadBytes("A1.NDX"), jaxtest::ReadBytes("A4.NDX"));
}

// The whole tree in memory, and a build that outgrows 3 pages of memory and goes on in the file.
TEST_F(Indexes, EveryFaultOfIndexLeavesNoIndexFile) {
    for (const char *line : {"INDEX T TITLE TI", "INDEX T TITLE TI 3"})
        ExpectEveryFaultLeavesNoOutput(line,
                                       {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                                        plat::fault::Op::Alloc, plat::fault::Op::Seek},
                                       "TI.NDX", {});
}

TEST_F(Indexes, ReindexRebuildsFromTheKeyExpressionKeepingTheOrder) {
    ASSERT_EQ(Run("INDEX T NUM NI D"), 0);
    std::string built = jaxtest::ReadBytes("NI.NDX");
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);  // the last order is ascending now
    ASSERT_EQ(Run("REINDEX T NI"), 0);
    EXPECT_EQ(jaxtest::ReadBytes("NI.NDX"), built);
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.NDX"));
    EXPECT_EQ(Run("REINDEX T NONE"), 142);
    ExpectNothingHeld();
}

TEST_F(Indexes, AFailedReindexLeavesTheOldIndexUnderItsName) {
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    std::string before = jaxtest::ReadBytes("TI.NDX");
    // The table loses the key field: the rebuild fails with 34.
    jaxtest::WriteBytes("T.DBF", jaxtest::MakeTable({{"OTHER", 'C', 12}}, rows_));
    EXPECT_EQ(Run("REINDEX T TI"), 34);
    EXPECT_EQ(jaxtest::ReadBytes("TI.NDX"), before);
    // A JAXTEMP.NDX left by anything else is not in the way.
    jaxtest::WriteBytes("T.DBF", table_);
    jaxtest::WriteBytes("JAXTEMP.NDX", "x");
    EXPECT_EQ(Run("REINDEX T TI"), 0);
    EXPECT_EQ(jaxtest::ReadBytes("TI.NDX"), before);
    EXPECT_EQ(jaxtest::ReadBytes("JAXTEMP.NDX"), "x");
    ExpectNothingHeld();
}

// Whatever fails during REINDEX, the index is the old one, byte for byte, and nothing else is
// left in the directory.
TEST_F(Indexes, EveryFaultOfReindexLeavesTheOldIndex) {
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    const std::string built = jaxtest::ReadBytes("TI.NDX");
    for (plat::fault::Op op : {plat::fault::Op::Read, plat::fault::Op::Write, plat::fault::Op::Open,
                               plat::fault::Op::Alloc, plat::fault::Op::Rename,
                               plat::fault::Op::Flush}) {
        veltest::RunFaultLoop(FaultOf(op), [&](const veltest::FaultPoint &point) {
            jaxtest::WriteBytes("TI.NDX", built);
            point.Arm();
            int16_t code = Run("REINDEX T TI");
            std::string where = point.Describe();
            if (!point.Fired()) {
                EXPECT_EQ(code, 0);
            }
            EXPECT_EQ(jaxtest::ReadBytes("TI.NDX"), built) << where << " code " << code;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << where;  // T.DBF, TI.NDX
            ExpectNothingHeld();
        });
    }
}

TEST_F(Indexes, SortByAFieldWritesTheRecordsInKeyOrder) {
    ASSERT_EQ(Run("SORT T TITLE S"), 0);
    auto expected = Expected([&](const Row &a, const Row &b) {
        return SignedCompare(Padded(a.values[0], 12), Padded(b.values[0], 12)) < 0;
    });
    std::string sorted = jaxtest::ReadBytes("S.DBF");
    const int header = 32 * 5 + 1, record = 27;
    ASSERT_EQ(sorted.size(), table_.size());
    EXPECT_EQ(sorted.substr(4, header - 4), table_.substr(4, header - 4));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sorted.substr(header + i * record, record),
                  table_.substr(header + (expected[i] - 1) * record, record))
            << i;
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.NDX"));
    EXPECT_EQ(Run("SORT T TITLE S"), 87);
    EXPECT_EQ(Run("SORT T TITLE T"), 47);
    ExpectNothingHeld();
}

TEST_F(Indexes, SortDescendingAndThroughAnIndex) {
    ASSERT_EQ(Run("SORT T NUM D1 D"), 0);
    ASSERT_EQ(Run("INDEX T NUM NI D"), 0);
    ASSERT_EQ(Run("SORT T NI.NDX D2"), 0);
    EXPECT_EQ(jaxtest::ReadBytes("D1.DBF"), jaxtest::ReadBytes("D2.DBF"));
    std::string sorted = jaxtest::ReadBytes("D1.DBF");
    EXPECT_EQ(sorted.substr(32 * 5 + 1 + 1, 12), "Pear 2      ");  // record 31, NUM 100, first
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    jaxtest::WriteBytes("U.DBF", jaxtest::MakeTable({{"OTHER", 'C', 12}}, rows_));
    EXPECT_EQ(Run("SORT U TI.NDX V"), 34);
    EXPECT_FALSE(jaxtest::Exists("V.DBF"));
    ExpectNothingHeld();
}

// By a field with the keys sorted in memory (TITLE) and with the tree built (numbers with more
// decimals than the field keeps), and through an index read whole.
TEST_F(Indexes, EveryFaultOfSortLeavesNoTargetAndNoTemporaryIndex) {
    const std::initializer_list<plat::fault::Op> ops = {plat::fault::Op::Read, plat::fault::Op::Write,
                                                        plat::fault::Op::Open, plat::fault::Op::Alloc};
    ExpectEveryFaultLeavesNoOutput("SORT T TITLE S", ops, "S.DBF", {"JAXTEMP.NDX"});
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    ExpectEveryFaultLeavesNoOutput("SORT T TI.NDX S", ops, "S.DBF", {});
    // Numbers with more decimals than the field keeps: the order comes from the tree.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].values[1] = i % 2 ? "1.6" : "1.2";
    table_ = jaxtest::MakeTable(kFields, rows_);
    jaxtest::WriteBytes("T.DBF", table_);
    ExpectEveryFaultLeavesNoOutput("SORT T NUM S", ops, "S.DBF", {"JAXTEMP.NDX"});
}

// SORT by a field writes the records in the order of the index INDEX builds on that field,
// whether the keys are sorted in memory or (numbers with more decimals than the field, a key
// holding a zero byte) the tree is built: equal keys in record order, marked records with their
// mark, character keys compared as signed bytes, numbers as numbers.
TEST_F(Indexes, SortByAFieldWritesTheOrderOfTheIndexOnIt) {
    const std::vector<std::string> texts = {"Apple", "apple", "\xE9t\xE9", "Zebra", "", "~x", "Apple pie"};
    const std::vector<std::string> amounts = {"1.50", "-1.50", "0.00", "-0.00", "", "100.25", "-99.99", "12"};
    const std::vector<std::string> days = {"20261201", "20260115", "", "19991231"};
    auto rows = [](int n, const std::function<std::vector<std::string>(int)> &values) {
        std::vector<Row> out;
        for (int i = 0; i < n; ++i) out.push_back({values(i), i % 7 == 3});
        return out;
    };
    auto pick = [](const std::vector<std::string> &from, int i) { return from[size_t(i * 7919 % 13) % from.size()]; };
    const std::vector<Field> fields = {{"TEXT", 'C', 20}, {"AMT", 'N', 7, 2}, {"DAY", 'D', 8}, {"WHOLE", 'N', 4}};
    std::vector<Row> usual = rows(900, [&](int i) {
        return std::vector<std::string>{pick(texts, i) + (i % 5 ? "" : " " + std::to_string(i % 3)), pick(amounts, i),
                                        pick(days, i), std::to_string(i % 4)};
    });
    // Texts the tree must order: more decimals than the field keeps, and zero bytes.
    std::vector<Row> odd = rows(300, [&](int i) {
        return std::vector<std::string>{std::string(i % 2 ? "a\0b" : "a\0a", 3) + pick(texts, i), pick(amounts, i),
                                        pick(days, i), i % 3 ? "1.6" : "1.2"};
    });
    for (const auto *table : {&usual, &odd}) {
        jaxtest::WriteBytes("F.DBF", jaxtest::MakeTable(fields, *table));
        for (const char *field : {"TEXT", "AMT", "DAY", "WHOLE"}) {
            for (const char *option : {"", " D"}) {
                std::string what = std::string(field) + option + (table == &odd ? " (odd texts)" : "");
                ASSERT_EQ(Run(std::string("SORT F ") + field + " BYFIELD" + option), 0) << what;
                ASSERT_EQ(Run(std::string("INDEX F ") + field + " FI" + option), 0) << what;
                ASSERT_EQ(Run("SORT F FI.NDX BYINDEX"), 0) << what;
                std::string byField = jaxtest::ReadBytes("BYFIELD.DBF"), byIndex = jaxtest::ReadBytes("BYINDEX.DBF");
                EXPECT_EQ(byField, byIndex) << what;
                // And the index's order as stepped entry by entry.
                std::string source = jaxtest::ReadBytes("F.DBF");
                const size_t header = 32 * 5 + 1, record = 40;
                std::vector<uint32_t> order = IndexOrder("FI.NDX");
                ASSERT_EQ(order.size(), table->size()) << what;
                ASSERT_EQ(byField.size(), source.size()) << what;
                for (size_t i = 0; i < order.size(); ++i)
                    ASSERT_EQ(byField.substr(header + i * record, record), source.substr(header + (order[i] - 1) * record, record))
                        << what << " entry " << i;
                for (const char *name : {"BYFIELD.DBF", "BYINDEX.DBF", "FI.NDX"}) plat::DeleteFile(name);
            }
        }
    }
    EXPECT_FALSE(jaxtest::Exists("JAXTEMP.NDX"));
    ExpectNothingHeld();
}

// The records go to the target in batches of 32 MiB: a table of wide records that takes two
// batches comes out in order across the batch's end, by a field and through an index.
TEST_F(Indexes, SortAcrossTheEndOfABatch) {
    std::vector<Field> fields = {{"KEY", 'C', 6}};
    for (int i = 0; i < 16; ++i) fields.push_back({"FILL" + std::to_string(i), 'C', i < 15 ? 250 : 243});
    const size_t record = 4000, count = (32u << 20) / record + 40;  // the longest record a table has
    std::vector<Row> rows;
    for (size_t i = 0; i < count; ++i) rows.push_back({{std::to_string(i * 7919 % 1000), "", "", std::to_string(i)}, i % 9 == 0});
    std::string table = jaxtest::MakeTable(fields, rows);
    jaxtest::WriteBytes("W.DBF", table);
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Padded(rows[a].values[0], 6) < Padded(rows[b].values[0], 6);
    });
    ASSERT_EQ(Run("SORT W KEY S1"), 0);
    ASSERT_EQ(Run("INDEX W KEY WI"), 0);
    ASSERT_EQ(Run("SORT W WI.NDX S2"), 0);
    for (const char *name : {"S1.DBF", "S2.DBF"}) {
        std::string sorted(table.size() + 1, '\0');  // read in one piece: the file is large
        std::ifstream in(name, std::ios::binary);
        sorted.resize(size_t(in.read(sorted.data(), std::streamsize(sorted.size())).gcount()));
        ASSERT_EQ(sorted.size(), table.size()) << name;
        const size_t header = 32 * (fields.size() + 1) + 1;
        for (size_t i = 0; i < count; ++i)
            if (sorted.compare(header + i * record, record, table, header + order[i] * record, record) != 0) {
                ADD_FAILURE() << name << ": entry " << i;
                break;
            }
    }
    ExpectNothingHeld();
}

// Where the table cannot be mapped, SORT reads its records with a system call each: the same
// target, and the same clean failures. (The index is always walked a positioned read a page.)
TEST_F(Indexes, SortWithoutFileViewsWritesTheSameTarget) {
    ASSERT_EQ(Run("SORT T TITLE V"), 0);
    plat::fault::Reset();
    plat::fault::FailNth(plat::fault::Op::Map, 1, plat::kDosGeneralFailure);
    ASSERT_EQ(Run("SORT T TITLE S"), 0);
    EXPECT_TRUE(plat::fault::Fired());
    EXPECT_EQ(plat::fault::Calls(plat::fault::Op::Map), 1);  // the table
    plat::fault::Reset();
    EXPECT_EQ(jaxtest::ReadBytes("S.DBF"), jaxtest::ReadBytes("V.DBF"));
    plat::DeleteFile("S.DBF");
    // Every read of the unmapped table and of the index failing or coming short, the table
    // unmapped throughout.
    const std::vector<veltest::HeldFault> noView = {{{plat::fault::Op::Map, plat::kDosGeneralFailure}, 1}};
    const std::vector<veltest::FaultKind> reads = {{plat::fault::Op::Read, plat::kDosGeneralFailure, 1},
                                                   {plat::fault::Op::Read, plat::kDosGeneralFailure}};
    veltest::RunFaultLoops(reads, noView, [&](const veltest::FaultPoint &point) {
        point.Arm();
        int16_t code = Run("SORT T TITLE S");
        if (!point.Fired()) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(jaxtest::ReadBytes("S.DBF"), jaxtest::ReadBytes("V.DBF"));
            plat::DeleteFile("S.DBF");
            return;
        }
        const std::string where = point.Describe();
        EXPECT_NE(code, 0) << where;
        EXPECT_FALSE(jaxtest::Exists("S.DBF")) << where;
        EXPECT_FALSE(jaxtest::Exists("JAXTEMP.NDX")) << where;
        ExpectNothingHeld();
    });
}

TEST_F(Indexes, LocateThroughDateAndDecimalIndexes) {
    jaxtest::WriteBytes("D.DBF", jaxtest::MakeTable({{"DAY", 'D', 8}, {"AMT", 'N', 6, 1}},
                                                    {{{"20260301", "4.0"}}, {{"20260115", "12.5"}},
                                                     {{"20251231", "-3.5"}}, {{"20260115", "7.2"}}}));
    ASSERT_EQ(Run("INDEX D DAY DD"), 0);
    ASSERT_EQ(Run("INDEX D AMT DA"), 0);
    int16_t code = 0;
    EXPECT_EQ(Locate("LOCATE D DAY=20260115 DD.NDX", &code), 2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE D DAY>20260115 DD.NDX", &code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE D AMT=12.5 DA.NDX", &code), 2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE D AMT<0 DA.NDX", &code), 3);
    EXPECT_EQ(code, 0);
    ExpectNothingHeld();
}

TEST_F(Indexes, LocateThroughAnIndex) {
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    int16_t code = 0;
    // The first entry in index order equal to the value (padded to the key length, as the
    // record interface pads a seek key): the first record of that title.
    EXPECT_EQ(Locate("LOCATE T TITLE='Fig 2' TI.NDX", &code), 3);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE T TITLE=Cherry... TI.NDX", &code), 36);  // Cherry 0
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE T TITLE=Kiwi TI.NDX", &code), -1);
    EXPECT_EQ(code, 59);
    EXPECT_EQ(Locate("LOCATE T NUM=1 TI.NDX", &code), -1);
    EXPECT_EQ(code, 57);
    EXPECT_EQ(Locate("LOCATE T TITLE TI.NDX", &code), -1);
    EXPECT_EQ(code, 9);
    EXPECT_EQ(Locate("LOCATE T TITLE=x NONE.NDX", &code), -1);
    EXPECT_EQ(code, 142);
    ExpectNothingHeld();
}

TEST_F(Indexes, LocateAndSortThroughAnIndexWrittenByAnotherTool) {
    // The TITLE index as another dBASE tool writes it: 24 keys a page where 25 fit, leaves of
    // 13, reserved header bytes in use, the expression ended by a zero byte.
    std::vector<uint32_t> order = Expected([](const Row &a, const Row &b) {
        return SignedCompare(Padded(a.values[0], 12), Padded(b.values[0], 12)) < 0;
    });
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (uint32_t r : order) entries.emplace_back(Padded(rows_[r - 1].values[0], 12), r);
    veltest::IndexBytesOptions o;
    o.keysPerPage = 24;
    o.leafFill = 13;
    o.expression = "TITLE";
    o.expressionEnd = '\0';
    o.reservedInUse = true;
    std::vector<uint8_t> peer = veltest::IndexBytes(entries, o);
    veltest::WriteBytes((dir_ / "PI.NDX").string(), peer);
    int16_t code = 0;
    EXPECT_EQ(Locate("LOCATE T TITLE='Fig 2' PI.NDX", &code), 3);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Locate("LOCATE T TITLE=Cherry... PI.NDX", &code), 36);
    EXPECT_EQ(code, 0);
    // SORT through it writes what SORT through the engine's own index of the same order writes.
    ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
    ASSERT_EQ(Run("SORT T PI.NDX S1"), 0);
    ASSERT_EQ(Run("SORT T TI.NDX S2"), 0);
    EXPECT_EQ(jaxtest::ReadBytes("S1.DBF"), jaxtest::ReadBytes("S2.DBF"));
    EXPECT_EQ(IndexOrder("PI.NDX"), order);
    EXPECT_EQ(veltest::ReadBytes((dir_ / "PI.NDX").string()), peer);  // only read
    ExpectNothingHeld();
}

}  // namespace

#include "jax/build_index_file.h"

namespace {

TEST(BuildCache, FollowsTheClassicRule) {
    struct Case {
        uint32_t records;
        int16_t given;
        uint32_t largestFree;
        int pages;
    } cases[] = {
        {60, 0, 1u << 20, 10},         // not asked: twice the estimated tree (1 + 3 + 1 pages)
        {60, 2, 1u << 20, 0},          // below 3: off
        {60, 500, 1u << 20, 10},       // twice the estimated tree (1 + 3 + 1 pages)
        {60, 5, 1u << 20, 5},          // the count given
        {1000000, 500, 1u << 26, 120}, // at most 120
        {1000000, 500, 522 * 6, 4},    // what memory allows: 6 - 2
        {1000000, 500, 522 * 4, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(jax::BuildCacheCapacity(c.records, 25, c.given, c.largestFree), c.pages)
            << c.records << " " << c.given << " " << c.largestFree;
}

// INDEX itself holds up to the whole tree, within 64 MiB of pages and what memory allows.
TEST(BuildCache, IndexHoldsUpToTheWholeTree) {
    struct Case {
        uint32_t records;
        int16_t given;
        uint32_t largestFree;
        int pages;
    } cases[] = {
        {1000000, 0, 1u << 26, 83338},     // twice the estimated tree (41,669 pages)
        {10000000, 0, 1u << 30, 131072},   // at most 64 MiB of pages
        {10000000, 0, 1u << 26, 128559},   // what memory allows: 64 MiB / 522 - 2
        {1000000, 500, 1u << 26, 500},     // the count given
        {1000000, 2, 1u << 26, 0},         // below 3: off
    };
    for (const Case &c : cases)
        EXPECT_EQ(jax::BuildCacheCapacity(c.records, 25, c.given, c.largestFree, jax::kMaxBuildCachePages),
                  c.pages)
            << c.records << " " << c.given << " " << c.largestFree;
}

// INDEX builds in memory up to 1 GiB of pages, within what memory allows and the count given.
TEST(BuildCache, MemoryHoldsUpTo1GiBOfPages) {
    uint32_t c50 = ts::IndexBuild::MemoryPageBytes(50);
    struct Case {
        uint16_t keyLength;
        int16_t given;
        uint32_t largestFree;
        uint32_t pages;
    } cases[] = {
        {50, 0, 1u << 30, (1u << 30) / c50},
        {50, 0, 0xFFFFFFFFu, (1u << 30) / c50},  // at most 1 GiB
        {50, 0, 100 * c50, 100},                 // what memory allows
        {50, 500, 1u << 30, 500},                // the count given
        {50, 500, 100 * c50, 100},
        {50, 2, 1u << 30, 0},                    // below 3: none
        {50, 0, 2 * c50, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(jax::BuildMemoryPages(c.keyLength, c.given, c.largestFree), c.pages)
            << c.given << " " << c.largestFree;
    // A page and the room its trailing entry moves into, in whole cache lines.
    EXPECT_EQ(c50, 576u);
    EXPECT_EQ(ts::IndexBuild::MemoryPageBytes(8), 576u);
}

}  // namespace

namespace {

class CachedBuild : public jaxtest::JaxTest {};

TEST_F(CachedBuild, AnIndexOfSpreadKeysIsTheSameWithAndWithoutTheCache) {
    std::vector<Row> rows;
    for (int i = 0; i < 400; ++i) rows.push_back({{std::to_string((i * 7919) % 1000)}});
    jaxtest::WriteBytes("K.DBF", jaxtest::MakeTable({{"KEY", 'C', 8}}, rows));
    ASSERT_EQ(VELDB3JAX(1, 0, 0, const_cast<char *>("INDEX K KEY K1")), 0);
    ASSERT_EQ(VELDB3JAX(1, 0, 0, const_cast<char *>("INDEX K KEY K2 500")), 0);
    EXPECT_EQ(jaxtest::ReadBytes("K1.NDX"), jaxtest::ReadBytes("K2.NDX"));
    // A table shorter than its count: 44, and no index stays behind.
    std::string bytes = jaxtest::ReadBytes("K.DBF");
    jaxtest::WriteBytes("K.DBF", bytes.substr(0, bytes.size() - 9 * 300));
    EXPECT_EQ(VELDB3JAX(1, 0, 0, const_cast<char *>("INDEX K KEY K3")), 44);
    EXPECT_FALSE(jaxtest::Exists("K3.NDX"));
    ExpectNothingHeld();
}

}  // namespace
