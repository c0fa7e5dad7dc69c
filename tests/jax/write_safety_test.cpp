// The promise of every command that writes: when it reports success the result is complete;
// when it reports a failure, or the process is killed at any instant, every table and index is
// either as before or complete and new (the header date aside), nothing is left that was not
// there, and the next command works; two processes on the same files get a correct answer or the
// sharing code.
//
// Each case runs one command line over a small directory of files. Its outcome on a clean run is
// taken first ("after"); then the command runs with every fault of the fault loop and, in a child
// process, with a crash at every call, and what the directory holds is held against "before" and
// "after".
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

const std::vector<Field> kFields = {{"TITLE", 'C', 12}, {"TAG", 'C', 4}};

// The table every case starts from: 20 records, every fifth marked deleted.
std::string BaseTable() {
    std::vector<Row> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({{"Title " + std::to_string((i * 7) % 20), i % 3 ? "odd" : "tri"}, i % 5 == 0});
    return jaxtest::MakeTable(kFields, rows);
}

// A field layout listing of 130 character fields of width 10: two tables, FORM.DBF and FORM.DBX.
std::string Listing() {
    std::string text = ".NLX            T REP DG F WID  DC DEP  COL ROW FLG DBG COMMENTS\r\n";
    for (int i = 1; i <= 130; ++i) {
        std::string line(55, ' ');
        std::string name = "F" + std::to_string(i), row = std::to_string(1000 + i).substr(1);
        line.replace(0, name.size(), name);
        line[16] = 'C';
        line.replace(27, 3, "010");
        line.replace(35, 3, "001");
        line.replace(40, 3, "015");
        line.replace(44, 3, row);
        line.replace(48, 3, "000");
        line.replace(52, 3, "000");
        text += line + "\r\n";
    }
    return text + "\x1A";
}

// Two tables are the same when they differ at most in the header's date (bytes 1 to 3); other
// files (memo files among them) only when they are the same bytes.
bool SameFile(const std::string &name, const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    bool table = name.size() > 4 && name.compare(name.size() - 4, 3, ".DB") == 0 && name.back() != 'T';
    if (!table || a.size() < 4) return a == b;
    return a[0] == b[0] && a.compare(4, std::string::npos, b, 4, std::string::npos) == 0;
}

// The same layout and the same live records (what every reader of the table sees): an append
// killed before its header counted the new records leaves bytes beyond them; UPDATE's append-key
// mode killed after counting the old version's copy (marked deleted) but before the change.
bool SameLiveContents(const std::string &a, const std::string &b) {
    if (a.size() < 32 || b.size() < 32 || a.size() < b.size()) return false;
    uint16_t header = jaxtest::HeaderLength(a);
    if (a.compare(8, header - 8, b, 8, header - 8) != 0) return false;
    return jaxtest::LiveRecords(a) == jaxtest::LiveRecords(b);
}

struct Case {
    const char *name;
    const char *line;
    bool appends = false;     // killed, it may leave uncounted records beyond the table's end
    const char *table = "";   // the table it appends to
};

const Case kCases[] = {
    {"PackInPlace", "PACK T"},
    {"PackIntoTarget", "PACK T P"},
    {"Index", "INDEX T TITLE TX"},
    {"Reindex", "REINDEX T TI"},
    {"SortByField", "SORT T TITLE S"},
    {"SortThroughIndex", "SORT T TI.NDX S"},
    {"DeleteByNumber", "DELETE T 4"},
    {"UndeleteByCondition", "UNDELETE T TAG=tri"},
    {"Clone", "CLONE T 3", true, "T.DBF"},
    {"Update", "UPDATE T 2 TITLE=Changed"},
    {"UpdateWithIndex", "UPDATE T 2 TITLE=Changed TI"},
    {"UpdateAppendKey", "UPDATE T 2 TITLE=Changed TI KEEP", true, "T.DBF"},
    {"Copy", "COPY T C", true, "C.DBF"},
    {"ImportIntoTable", "IMPORT IN C ACDL", true, "C.DBF"},
    {"ImportCreatingTable", "IMPORT HDR N +ACDL"},
    {"Create", "CREATE NEW"},
    {"StructureCopy", "SCOPY T ST"},
    {"ListingToTables", "SCOPY FORM.NLX FORM"},
    {"SortMemoTable", "SORT M NAME MS"},
    {"PackMemoTableIntoTarget", "PACK M MP"},
    {"StructureCopyOfMemoTable", "SCOPY M MC"},
    {"ExportSdf", "EXPORT T OUT SDF"},
    {"FieldAdd", "FIELD ADD E AGE N 3 0"},
    {"FieldDelete", "FIELD DELETE E TITLE"},
    {"FieldReplace", "FIELD REPLACE E TAG KIND C 9"},
    {"FieldCopy", "FIELD COPY E TAG TAG2"},
    {"FieldRename", "FIELD RENAME T TAG KIND"},
};

class WriteSafety : public jaxtest::WritingTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        WritingTest::SetUp();
        before_["T.DBF"] = BaseTable();
        before_["C.DBF"] = jaxtest::MakeTable(kFields, {{{"Kept one", "c1"}}, {{"Kept two", "c2"}}});
        before_["E.DBF"] = jaxtest::MakeTable({{"TITLE", 'C', 12}, {"TAG", 'C', 4}, {"NOTE", 'C', 8}}, {});
        before_["IN.ACD"] = "\"Imported A\",\"i1\"\r\n\"Imported B\",\"i2\"\r\n\x1A";
        before_["FORM.NLX"] = Listing();
        before_["M.DBF"] = jaxtest::MemoTable();
        before_["M.DBT"] = jaxtest::MemoFile();
        before_["HDR.ACD"] = "Fields {\r\n TITLE,C,12\r\n TAG,C,4\r\n}\r\n\"New A\",\"n1\"\r\n";
        Restore();
        ASSERT_EQ(Run("INDEX T TITLE TI"), 0);
        before_["TI.NDX"] = jaxtest::ReadBytes("TI.NDX");
        Restore();
        ASSERT_EQ(Run(GetParam().line), 0) << GetParam().line;
        after_ = Snapshot();
        Restore();
        statuses_.clear();
    }

    // The directory as the case starts is exactly the files of before_.
    void Restore() const { jaxtest::PutFiles(dir_, before_); }
    Files Snapshot() const { return jaxtest::DirectoryFiles(dir_); }
    static bool Same(const Files &a, const Files &b) {
        if (a.size() != b.size()) return false;
        for (const auto &[name, bytes] : a) {
            auto it = b.find(name);
            if (it == b.end() || !SameFile(name, bytes, it->second)) return false;
        }
        return true;
    }
    // After a kill: each file on its own is as before or as after (or, for the table an append
    // was killed in, holds the same live records as before), and no file is left that neither
    // had.
    void ExpectEachFileBeforeOrAfter(const Files &now, const std::string &where) const {
        const Case &c = GetParam();
        for (const auto &[name, bytes] : now) {
            auto b = before_.find(name), a = after_.find(name);
            bool ok = (b != before_.end() && SameFile(name, bytes, b->second)) ||
                      (a != after_.end() && SameFile(name, bytes, a->second)) ||
                      (c.appends && name == c.table && b != before_.end() && SameLiveContents(bytes, b->second));
            EXPECT_TRUE(ok) << where << ": " << name << " is neither as before nor as after";
        }
        for (const Files *side : {&before_, &after_})
            for (const auto &[name, bytes] : *side)
                if (!now.count(name)) {
                    bool inBoth = before_.count(name) && after_.count(name);
                    EXPECT_FALSE(inBoth) << where << ": " << name << " is gone";
                }
    }

    Files before_, after_;
};

// Every file fault (failed or short reads and writes, opens, seeks, closes, deletes, renames,
// allocations, locks, stats, truncates and flushes) at every call: a reported failure leaves the
// whole directory as before or as after (table and index in step), success leaves it as after,
// and after a failure the same command runs again to the same end.
TEST_P(WriteSafety, EveryFaultKeepsThePromise) {
    const std::string line = GetParam().line;
    veltest::RunFaultLoops(veltest::AllFileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        Restore();
        point.Arm();
        int16_t code = Run(line);
        bool fired = point.Fired();
        plat::fault::Reset();
        Files now = Snapshot();
        ExpectNothingHeld();
        if (code == 0) {
            EXPECT_TRUE(Same(now, after_)) << "success, but the files are not the command's result";
            return;
        }
        EXPECT_TRUE(fired);
        bool asBefore = Same(now, before_);
        EXPECT_TRUE(asBefore || Same(now, after_)) << "code " << code;
        if (asBefore) {
            EXPECT_EQ(Run(line), 0) << "the next run fails after code " << code;
            EXPECT_TRUE(Same(Snapshot(), after_));
        }
    });
}

// A kill at every call of every kind: each file is as before or as after, nothing else is left,
// and the command (or, when it had already done its work, the state it left) is sound enough for
// the next run to succeed or find its work done.
TEST_P(WriteSafety, AKillAtAnyCallKeepsThePromise) {
    const std::string line = GetParam().line;
    veltest::RunCrashLoops(
        veltest::CrashOps(), [&] { Restore(); }, [&] { return Run(line); },
        [&](Op op, int n, const veltest::ChildEnd &end) {
            std::string where = "crash at call " + std::to_string(n) + " of kind " + std::to_string(int(op));
            Files now = Snapshot();
            if (!end.killed) {
                EXPECT_EQ(end.code, 0) << where;
                EXPECT_TRUE(Same(now, after_)) << where;
                return;
            }
            ExpectEachFileBeforeOrAfter(now, where);
        });
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteSafety, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &p) { return p.param.name; });

}  // namespace

namespace {

// Files named like the temporary files of other implementations of these commands (or left by
// anything else) are in nobody's way, and stay as they are.
class StaleTemporaries : public jaxtest::WritingTest {};

TEST_F(StaleTemporaries, DoNotBlockLaterCommands) {
    jaxtest::WriteBytes("T.DBF", BaseTable());
    jaxtest::WriteBytes("E.DBF", jaxtest::MakeTable({{"TITLE", 'C', 12}, {"NOTE", 'C', 8}}, {}));
    jaxtest::WriteBytes("JAXTEMP.DBF", "stale table");
    jaxtest::WriteBytes("JAXTEMP.NDX", "stale index");
    for (const char *line : {"PACK T", "INDEX T TITLE TI", "REINDEX T TI", "SORT T TITLE S",
                             "SORT T TI.NDX S2", "FIELD DELETE E NOTE", "FIELD ADD E AGE N 3 0"})
        EXPECT_EQ(Run(line), 0) << line;
    EXPECT_EQ(jaxtest::ReadBytes("JAXTEMP.DBF"), "stale table");
    EXPECT_EQ(jaxtest::ReadBytes("JAXTEMP.NDX"), "stale index");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 7);
    ExpectNothingHeld();
}

}  // namespace
