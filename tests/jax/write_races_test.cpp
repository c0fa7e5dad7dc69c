// Two processes on the same files: one command is held at a call of its own (the hold fault
// makes the window between its steps reliable) while a second runs in another process. Both get
// a correct answer or the sharing code, and the files end as the two would leave them one after
// the other: no torn result, no lost record, no change that goes into a file nobody reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/fault_loop.h"
#include "writing_support.h"

namespace {

using jaxtest::Field;
using jaxtest::Row;
using plat::fault::Op;

using jaxtest::Files;

std::string Table(int records, int seed) {
    std::vector<Row> rows;
    for (int i = 1; i <= records; ++i)
        rows.push_back({{"Title " + std::to_string((i * seed) % records), i % 2 ? "odd" : "even"},
                        i % 4 == 0});
    return jaxtest::MakeTable({{"TITLE", 'C', 12}, {"TAG", 'C', 4}}, rows);
}

struct Race {
    const char *name;
    const char *held;       // runs in the child, held at `at`
    veltest::HoldPoint at;
    const char *beside;     // runs here inside the window
    int heldCode, besideCode;
    // What the files must come to: these lines run one after the other on the files as they were.
    std::vector<const char *> sequence;
};

const Race kRaces[] = {
    // Two in-place PACKs of two tables in one directory, the first held just before its packed
    // copy takes the table's place: each keeps its own records.
    {"TwoPacksInOneDirectory", "PACK BIG", {Op::Rename, 1, 800}, "PACK OTHER", 0, 0,
     {"PACK BIG", "PACK OTHER"}},
    // PACK beside PACK of the same table, and beside UPDATE: the table is held from the first
    // read to the replacement, so the second finds it in use and nothing is lost.
    {"PackBesidePackOfTheSameTable", "PACK BIG", {Op::Rename, 1, 800}, "PACK BIG", 0, 143,
     {"PACK BIG"}},
    {"PackBesideUpdate", "PACK BIG", {Op::Rename, 1, 800}, "UPDATE BIG 2 TITLE=Changed", 0, 143,
     {"PACK BIG"}},
    {"PackBesideUpdateBeforeTheCopy", "PACK BIG", {Op::Open, 2, 800}, "UPDATE BIG 2 TITLE=Changed",
     0, 143, {"PACK BIG"}},
    // SORT holds its source from taking the keys to the end of its copy (held as it creates
    // the target, the keys already in order).
    {"SortBesideUpdateAfterItsIndex", "SORT BIG TITLE S", {Op::Open, 2, 800},
     "UPDATE BIG 1 TITLE=Zzzz", 0, 143, {"SORT BIG TITLE S"}},
    {"SortBesideUpdateAtTheEnd", "SORT BIG TITLE S", {Op::Rename, 1, 800},
     "UPDATE BIG 1 TITLE=Zzzz", 0, 143, {"SORT BIG TITLE S"}},
    // Two SORTs by a field in one directory do not share a temporary index.
    {"TwoSortsByFieldInOneDirectory", "SORT BIG TITLE S1", {Op::Open, 2, 800}, "SORT OTHER TAG S2",
     0, 0, {"SORT BIG TITLE S1", "SORT OTHER TAG S2"}},
    // REINDEX holds its table and its index until the new index is in place.
    {"ReindexBesideUpdateWithTheIndex", "REINDEX BIG BI", {Op::Rename, 1, 800},
     "UPDATE BIG 2 TITLE=Changed BI", 0, 143, {"REINDEX BIG BI"}},
    // Two INDEX commands for one new name: one builds it, the other is told it exists.
    {"TwoIndexesOfOneName", "INDEX BIG TITLE BX", {Op::Rename, 1, 800}, "INDEX BIG TITLE BX", 87, 0,
     {"INDEX BIG TITLE BX"}},
    // A layout change beside another on the same table.
    {"FieldAddBesideFieldAdd", "FIELD ADD E AGE N 3 0", {Op::Rename, 1, 800},
     "FIELD ADD E KIND C 2", 0, 143, {"FIELD ADD E AGE N 3 0"}},
    // COPY beside COPY into the same target: the second finds it in use.
    {"CopyBesideCopy", "COPY BIG OTHER", {Op::Write, 2, 800}, "COPY BIG OTHER", 0, 144,
     {"COPY BIG OTHER"}},
};

class WriteRaces : public jaxtest::WritingTest, public ::testing::WithParamInterface<Race> {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        before_["BIG.DBF"] = Table(60, 7);
        before_["OTHER.DBF"] = Table(25, 3);
        before_["E.DBF"] = jaxtest::MakeTable({{"TITLE", 'C', 12}}, {});
        Restore();
        ASSERT_EQ(Run("INDEX BIG TITLE BI"), 0);
        before_["BI.NDX"] = jaxtest::ReadBytes("BI.NDX");
        Restore();
        for (const char *line : GetParam().sequence) ASSERT_EQ(Run(line), 0) << line;
        expected_ = Snapshot();
        Restore();
    }
    void Restore() const { jaxtest::PutFiles(dir_, before_); }
    Files Snapshot() const { return jaxtest::DirectoryFiles(dir_); }
    Files before_, expected_;
};

TEST_P(WriteRaces, BothGetACorrectAnswerOrTheSharingCode) {
    const Race &r = GetParam();
    int besideCode = 0;
    veltest::ChildEnd held = veltest::RunBeside(
        r.at, [&] { return Run(r.held); }, [&] { return Run(r.beside); }, &besideCode);
    EXPECT_FALSE(held.killed);
    EXPECT_EQ(held.code, r.heldCode) << r.held;
    EXPECT_EQ(besideCode, r.besideCode) << r.beside;
    EXPECT_EQ(Snapshot(), expected_);
    ExpectNothingHeld();
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteRaces, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<Race> &p) { return p.param.name; });

}  // namespace
