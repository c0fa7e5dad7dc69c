/*
 * Opens one file twice under a table of access and sharing modes and checks whether the second
 * open succeeds or fails with a sharing violation. The table is played with both opens in one
 * process and again with the second open in a forked child, so the rules have to hold in both
 * settings. A further test checks that a refused create leaves the contents alone. Each test makes
 * its ScratchDir first, because that changes the current directory the relative names depend on.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plat::Access;
using plat::Share;
using plattest::ScratchDir;

struct ShareCase {
    const char *what;
    Access firstAccess;
    Share firstShare;
    Access secondAccess;
    Share secondShare;
    bool secondOpens;
};

// The opens the table store makes: read-shared sources, exclusive read-write tables and indexes.
const ShareCase kCases[] = {
    {"two read-shared readers", Access::Read, Share::DenyWrite, Access::Read, Share::DenyWrite, true},
    {"writer after read-shared", Access::Read, Share::DenyWrite, Access::ReadWrite, Share::Exclusive, false},
    {"compat writer after read-shared", Access::Read, Share::DenyWrite, Access::ReadWrite, Share::Compat, false},
    {"reader after exclusive", Access::ReadWrite, Share::Exclusive, Access::Read, Share::DenyWrite, false},
    {"plain reader after exclusive", Access::ReadWrite, Share::Exclusive, Access::Read, Share::Compat, false},
    {"exclusive after exclusive", Access::ReadWrite, Share::Exclusive, Access::ReadWrite, Share::Exclusive, false},
    {"read-shared after plain reader", Access::Read, Share::Compat, Access::Read, Share::DenyWrite, true},
    {"plain readers", Access::Read, Share::DenyNone, Access::Read, Share::DenyNone, true},
};

TEST(Sharing, TwoOpensInOneProcess) {
    ScratchDir dir;
    plattest::WriteText(dir.file("T.DBF"), "table");
    for (const ShareCase &c : kCases) {
        plat::FileGuard first(plat::OpenFile("T.DBF", c.firstAccess, c.firstShare));
        ASSERT_TRUE(first.valid()) << c.what;
        // The lower-case name has to reach the same T.DBF, so the sharing check cannot depend on
        // how a name is spelled.
        plat::FileGuard second(plat::OpenFile("t.dbf", c.secondAccess, c.secondShare));
        EXPECT_EQ(second.valid(), c.secondOpens) << c.what;
        if (!c.secondOpens) {
            EXPECT_EQ(plat::DosLastError(), plat::kDosSharingViolation) << c.what;
        }
    }
    // Both guards end with each round, so neither successful nor refused opens may leave anything
    // on the count.
    EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST(Sharing, CreateOfAFileHeldByAnotherOpenerFailsWithoutTruncating) {
    ScratchDir dir;
    plattest::WriteText(dir.file("T.DBF"), "table");
    plat::FileGuard reader(plat::OpenFile("T.DBF", Access::Read, Share::DenyWrite));
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(plat::CreateFile("T.DBF", Share::Exclusive), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), plat::kDosSharingViolation);
    // The refusal has to come before any truncation, so the text written above is still whole.
    EXPECT_EQ(plattest::ReadText(dir.file("T.DBF")), "table");
}

// The second open runs in a child process while the parent holds the first.
TEST(Sharing, BetweenTwoProcesses) {
    ScratchDir dir;
    plattest::WriteText(dir.file("T.DBF"), "table");
    for (const ShareCase &c : kCases) {
        plat::FileGuard first(plat::OpenFile("T.DBF", c.firstAccess, c.firstShare));
        ASSERT_TRUE(first.valid()) << c.what;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            plat::HFILE second = plat::OpenFile("T.DBF", c.secondAccess, c.secondShare);
            // The exit code carries the result to the parent: 0 for opened, 32 for a sharing
            // violation, 1 for any other error.
            int code = second != plat::kNoFile ? 0 : plat::DosLastError() == plat::kDosSharingViolation ? 32 : 1;
            // A return here would destroy the child's copy of dir, which deletes the directory the
            // parent still uses.
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.secondOpens ? 0 : 32) << c.what;
    }
}

}  // namespace
