/*
 * Drives the platform layer's fault injection: a test arms a fault for the nth call of one kind,
 * makes ordinary file or memory calls, then checks the result, the last DOS error and what is left
 * on disk. The n counts from the arming, so 1 means the next call of that kind. Armed faults are
 * shared by the whole process, so the fixture resets them on both sides of each test.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plat::fault::Op;

class Fault : public ::testing::Test {
protected:
    void SetUp() override { plat::fault::Reset(); }
    void TearDown() override { plat::fault::Reset(); }
    // The tests open bare names such as A.DBF, which are looked up in this folder.
    plattest::ScratchDir dir_;
};

TEST_F(Fault, NthOpenFailsWithTheGivenError) {
    plattest::WriteText(dir_.file("A.DBF"), "abc");
    // Only the second open fails: the first and third go through, so a fault fires once and is
    // then spent.
    plat::fault::FailNth(Op::Open, 2, plat::kDosSharingViolation);
    plat::FileGuard first(plat::OpenFile("A.DBF", plat::Access::Read, plat::Share::DenyNone));
    EXPECT_TRUE(first.valid());
    EXPECT_FALSE(plat::fault::Fired());
    EXPECT_EQ(plat::OpenFile("A.DBF", plat::Access::Read, plat::Share::DenyNone), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), plat::kDosSharingViolation);
    EXPECT_TRUE(plat::fault::Fired());
    plat::FileGuard third(plat::OpenFile("A.DBF", plat::Access::Read, plat::Share::DenyNone));
    EXPECT_TRUE(third.valid());
    // The failed open is counted along with the two good ones.
    EXPECT_EQ(plat::fault::Calls(Op::Open), 3);
}

TEST_F(Fault, ShortReadsAndWrites) {
    plat::FileGuard f(plat::CreateFile("B.DBF", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    // The short write moves 3 of 10 bytes and reports a full disk. The caller then writes the
    // other 7, so the file holds 10 bytes and the reads further down get 4 and then 6.
    plat::fault::ShortNth(Op::Write, 1, 3);
    EXPECT_EQ(plat::WriteFile(f.get(), "0123456789", 10), 3);
    EXPECT_EQ(plat::DosLastError(), plat::kDosDiskFull);
    EXPECT_EQ(plat::WriteFile(f.get(), "3456789", 7), 7);
    plat::SeekFile(f.get(), 0, plat::SeekFrom::Start);
    plat::fault::ShortNth(Op::Read, 1, 4);
    char buf[10];
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 10), 4);
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 10), 6);
}

TEST_F(Fault, FullDiskAfterABudget) {
    plat::FileGuard f(plat::CreateFile("C.DBF", plat::Share::Exclusive));
    // The budget spans calls: 3 bytes leave 2, the write of 4 is cut to 2, and the last gets 0,
    // which makes the file 5 bytes long.
    plat::fault::SetWriteBudget(5);
    EXPECT_EQ(plat::WriteFile(f.get(), "abc", 3), 3);
    EXPECT_EQ(plat::WriteFile(f.get(), "defg", 4), 2);
    EXPECT_EQ(plat::WriteFile(f.get(), "h", 1), 0);
    EXPECT_EQ(plat::FileSize(f.get()), 5);
}

TEST_F(Fault, EveryKindOfCallCanFail) {
    plattest::WriteText(dir_.file("D.DBF"), "abc");
    plat::FileGuard f(plat::OpenFile("D.DBF", plat::Access::ReadWrite, plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    char buf[3];
    plat::fault::FailNth(Op::Read, 1, plat::kDosReadFault);
    // An injected failure gives -1, unlike a short call, which gives the count moved.
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 3), -1);
    EXPECT_EQ(plat::DosLastError(), plat::kDosReadFault);
    plat::fault::FailNth(Op::Write, 1, plat::kDosWriteFault);
    EXPECT_EQ(plat::WriteFile(f.get(), buf, 3), -1);
    plat::fault::FailNth(Op::Seek, 1, plat::kDosGeneralFailure);
    EXPECT_EQ(plat::SeekFile(f.get(), 0, plat::SeekFrom::Start), -1);
    plat::fault::FailNth(Op::Alloc, 1, plat::kDosNotEnoughMemory);
    EXPECT_EQ(plat::GlobalAlloc(0, 10), 0);
    EXPECT_EQ(plat::DosLastError(), plat::kDosNotEnoughMemory);
    // The file is open for exclusive use, so it is closed here to leave the injected faults as the
    // only reason for the refusals below.
    f.reset();

    plat::fault::FailNth(Op::Delete, 1, plat::kDosAccessDenied);
    EXPECT_FALSE(plat::DeleteFile("D.DBF"));
    // A failed delete must leave the host file in place, and the rename below needs it.
    EXPECT_TRUE(plattest::HostExists(dir_.file("D.DBF")));
    plat::fault::FailNth(Op::Rename, 1, plat::kDosAccessDenied);
    EXPECT_FALSE(plat::RenameFile("D.DBF", "E.DBF"));
    EXPECT_TRUE(plattest::HostExists(dir_.file("D.DBF")));

    // A failed close still releases the handle.
    plat::HFILE h = plat::OpenFile("D.DBF", plat::Access::Read, plat::Share::DenyWrite);
    plat::fault::FailNth(Op::Close, 1, plat::kDosInvalidHandle);
    EXPECT_FALSE(plat::CloseFile(h));
    EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST_F(Fault, ResetDisarmsEverything) {
    plat::fault::FailNth(Op::Alloc, 1, plat::kDosNotEnoughMemory);
    plat::fault::SetFreeSpace(0);
    plat::fault::Reset();
    // This is the first allocation since the arming, so it would fail if the reset had left that
    // fault in place.
    plat::GlobalGuard g(plat::GlobalAlloc(0, 10));
    EXPECT_TRUE(g);
    plat::DiskSpace space;
    ASSERT_TRUE(plat::GetDiskSpace("X", &space));
    EXPECT_GT(space.totalClusters, 0u);
}

}  // namespace
