// Unplaced files and their placing, the cleaning-up of failed creates, and the crash and hold
// faults that the engine's crash and race tests stand on.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/platform.h"
#include "support/fault_loop.h"
#include "test_support.h"

namespace {

using plat::fault::Op;
using plattest::ReadText;
using plattest::ScratchDir;
using plattest::WriteText;

// Every name in a host directory (WIN.INI aside).
std::set<std::string> Names(const std::string &dir) {
    std::set<std::string> names;
    // A directory that cannot be opened gives an empty set, which fails the comparisons below
    // since they expect at least one name.
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && n != "WIN.INI") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

bool WriteAll(plat::HFILE f, const std::string &text) {
    // A short write counts as a failure, just as an error does.
    return plat::WriteFile(f, text.data(), uint32_t(text.size())) == int32_t(text.size());
}

// The fault settings are shared by the whole process, so they are cleared on both sides of each
// test; a fault left armed would strike in the next one. Plain names such as T.DBF given to the
// platform calls land in dir_, where the host-side checks look for them.
class ReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { plat::fault::Reset(); }
    void TearDown() override { plat::fault::Reset(); }
    ScratchDir dir_;
};

TEST_F(ReplaceTest, AnUnplacedFileHasNoNameAndGoesWhenClosed) {
    WriteText(dir_.file("T.DBF"), "old");
    plat::HFILE f = plat::CreateUnplacedFile("T.DBF");
    ASSERT_NE(f, plat::kNoFile);
    ASSERT_TRUE(WriteAll(f, "new data"));
    // The new data is already written at this point, yet the directory shows just the old file.
    EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"T.DBF"});
    EXPECT_TRUE(plat::CloseFile(f));
    EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"T.DBF"});
    EXPECT_EQ(ReadText(dir_.file("T.DBF")), "old");
}

TEST_F(ReplaceTest, ReplaceTakesTheNameInOneStepAndKeepsTheLockUntilClosed) {
    WriteText(dir_.file("T.DBF"), "old");
    // A mode and an attribute are set on the old file so that the checks below can tell whether
    // its replacement took them over.
    chmod(dir_.file("T.DBF").c_str(), 0640);
    ASSERT_TRUE(plat::SetFileAttributes("T.DBF", plat::kAttrArchive));
    // The lower-case name must lead to the existing T.DBF and not make a second file beside it.
    plat::HFILE f = plat::CreateUnplacedFile("t.dbf");
    ASSERT_NE(f, plat::kNoFile);
    ASSERT_TRUE(WriteAll(f, "new data"));
    ASSERT_TRUE(plat::PlaceFile(f, "t.dbf", plat::Placement::Replace));
    // The existing name (found without regard to case) now holds the new file, and nothing else
    // is left in the directory.
    EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"T.DBF"});
    EXPECT_EQ(ReadText(dir_.file("T.DBF")), "new data");
    struct stat st;
    ASSERT_EQ(stat(dir_.file("T.DBF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    uint8_t attributes = 0;
    ASSERT_TRUE(plat::GetFileAttributes("T.DBF", &attributes));
    EXPECT_EQ(attributes & plat::kAttrArchive, plat::kAttrArchive);
    // Until it is closed the placed file stays exclusive.
    EXPECT_EQ(plat::OpenFile("T.DBF", plat::Access::Read, plat::Share::DenyWrite), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), plat::kDosSharingViolation);
    EXPECT_TRUE(plat::CloseFile(f));
    plat::FileGuard reader(plat::OpenFile("T.DBF", plat::Access::Read, plat::Share::DenyWrite));
    EXPECT_TRUE(reader.valid());
}

TEST_F(ReplaceTest, NewRefusesAnExistingNameAndReplaceARead_onlyFile) {
    WriteText(dir_.file("T.DBF"), "old");
    plat::FileGuard f(plat::CreateUnplacedFile("T.DBF"));
    ASSERT_TRUE(f.valid());
    ASSERT_TRUE(WriteAll(f.get(), "new"));
    // Placement::New refuses because the name is taken. The refusal leaves f open and unplaced,
    // which the next two attempts rely on.
    EXPECT_FALSE(plat::PlaceFile(f.get(), "T.DBF", plat::Placement::New));
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileExists);
    // The attribute sits on the old file, not on f: a read-only file may not be replaced.
    ASSERT_TRUE(plat::SetFileAttributes("T.DBF", plat::kAttrReadOnly));
    EXPECT_FALSE(plat::PlaceFile(f.get(), "T.DBF", plat::Placement::Replace));
    EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);
    EXPECT_EQ(ReadText(dir_.file("T.DBF")), "old");
    // Still unplaced: it can take a free name.
    EXPECT_TRUE(plat::PlaceFile(f.get(), "U.DBF", plat::Placement::New));
    f.reset();
    EXPECT_EQ(ReadText(dir_.file("U.DBF")), "new");
    EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"T.DBF", "U.DBF"}));
}

TEST_F(ReplaceTest, AFailedFlushOrRenameLeavesTheNameAsItWas) {
    WriteText(dir_.file("T.DBF"), "old");
    for (Op op : {Op::Flush, Op::Rename}) {
        SCOPED_TRACE(op == Op::Flush ? "flush" : "rename");
        plat::HFILE f = plat::CreateUnplacedFile("T.DBF");
        ASSERT_TRUE(WriteAll(f, "new"));
        // The fault is armed after the write, so it strikes inside PlaceFile. A flush that fails
        // must stop the placing before the name changes hands.
        plat::fault::FailNth(op, 1, plat::kDosWriteFault);
        EXPECT_FALSE(plat::PlaceFile(f, "T.DBF", plat::Placement::Replace));
        // Disarmed before the close, so that the clean-up itself meets no fault.
        plat::fault::Reset();
        plat::CloseFile(f);
        EXPECT_EQ(ReadText(dir_.file("T.DBF")), "old");
        // The unplaced data is gone after the close, and the old file is still the only entry.
        EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"T.DBF"});
    }
}

// A create whose later steps fail (the lock, the size, the cut to zero) removes the file it made,
// and leaves alone a file that was there before it.
TEST_F(ReplaceTest, AFailedCreateLeavesNoFileAndKeepsAnExistingOne) {
    // The name is free at the start of each round, so a file found afterwards can only come from
    // the failed create.
    for (Op op : {Op::Stat, Op::Lock}) {
        plat::fault::Reset();
        plat::fault::FailNth(op, 1, plat::kDosGeneralFailure);
        EXPECT_EQ(plat::CreateFile("NEW.DBF", plat::Share::Exclusive), plat::kNoFile);
        EXPECT_FALSE(plattest::HostExists(dir_.file("NEW.DBF")));
    }
    WriteText(dir_.file("OLD.DBF"), "kept");
    // Truncate joins the list here because there is old content to lose. The text survives a
    // failed Stat or Lock only if the file is cut after both have succeeded.
    for (Op op : {Op::Stat, Op::Lock, Op::Truncate}) {
        plat::fault::Reset();
        plat::fault::FailNth(op, 1, plat::kDosGeneralFailure);
        EXPECT_EQ(plat::CreateFile("OLD.DBF", plat::Share::Exclusive), plat::kNoFile);
        EXPECT_EQ(ReadText(dir_.file("OLD.DBF")), "kept");
    }
    plat::fault::Reset();
    // Five creates have failed by now, two on the new name and three on the old, and none may
    // leave a handle open.
    EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST_F(ReplaceTest, ACrashEndsTheProcessAsAKillAndLeavesNoUnplacedFile) {
    WriteText(dir_.file("T.DBF"), "old");
    // The body writes three times before it places the file, so a kill at any of those writes
    // comes too early to touch the old T.DBF. Exit codes 1 and 2 tell a failed write from a failed
    // placing.
    int points = veltest::RunCrashLoop(
        Op::Write, [] {},
        [] {
            plat::HFILE f = plat::CreateUnplacedFile("T.DBF");
            for (int i = 0; i < 3; ++i)
                if (!WriteAll(f, "part ")) return 1;
            return plat::PlaceFile(f, "T.DBF", plat::Placement::Replace) ? 0 : 2;
        },
        [&](int n, const veltest::ChildEnd &end) {
            SCOPED_TRACE(n);
            if (end.killed) {
                EXPECT_EQ(ReadText(dir_.file("T.DBF")), "old");
            } else {
                // A run that was not killed must have written and placed the complete file.
                EXPECT_EQ(end.code, 0);
                EXPECT_EQ(ReadText(dir_.file("T.DBF")), "part part part ");
            }
            EXPECT_EQ(Names(dir_.path()), std::set<std::string>{"T.DBF"});
        });
    // One crash point for each of the body's three writes; another number would mean that the loop
    // missed a write or counted one too many.
    EXPECT_EQ(points, 3);
}

// A file replaced while another process is between its open and its lock: that process does
// not lock and write the old file that nobody reads any more, it opens the new one.
TEST_F(ReplaceTest, AnOpenHeldBeforeItsLockFindsTheFileThatTookTheName) {
    WriteText(dir_.file("T.DBF"), "old");
    int beside = 0;
    // The first function is held at its first lock, after its open, while the second puts a new
    // file in place. Their exit codes differ, so a failure shows which step went wrong.
    veltest::ChildEnd end = veltest::RunBeside(
        {Op::Lock, 1, 400},
        [] {
            plat::FileGuard f(plat::OpenFile("T.DBF", plat::Access::ReadWrite, plat::Share::Exclusive));
            if (!f.valid()) return 1;
            return WriteAll(f.get(), "X") ? 0 : 2;
        },
        [] {
            // The guard closes the placed file on return. That matters because a placed file stays
            // exclusive until closed, and the held open needs the lock next.
            plat::FileGuard f(plat::CreateUnplacedFile("T.DBF"));
            return WriteAll(f.get(), "new") && plat::PlaceFile(f.get(), "T.DBF", plat::Placement::Replace) ? 0 : 3;
        },
        &beside);
    EXPECT_EQ(beside, 0);
    EXPECT_FALSE(end.killed);
    EXPECT_EQ(end.code, 0);
    // The X lands on the first byte of "new", giving "Xew". A write that went to the replaced file
    // would have left "new" here.
    EXPECT_EQ(ReadText(dir_.file("T.DBF")), "Xew");
}

TEST_F(ReplaceTest, AHeldCallWaitsAndGoesOn) {
    WriteText(dir_.file("T.DBF"), "old");
    // Static, because a lambda without captures cannot reach an ordinary local. It is set to 0
    // again below since it keeps its value if the test is repeated in one process.
    static int reached = 0;
    reached = 0;
    plat::fault::HoldNth(Op::Open, 1, 10, [] { ++reached; });
    plat::FileGuard f(plat::OpenFile("T.DBF", plat::Access::Read, plat::Share::DenyWrite));
    EXPECT_TRUE(f.valid());
    // The callback ran exactly once, and the open still succeeded: a hold delays the call without
    // making it fail.
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(plat::fault::Fired());
}

}  // namespace
