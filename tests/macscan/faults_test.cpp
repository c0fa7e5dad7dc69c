// Failures of the platform under a run: no work memory, no file, reads that fail or come short.
// Every run closes its file and frees its block whatever happens.
#include <string>

#include <gtest/gtest.h>

#include "macscan/work_area.h"
#include "platform/errors.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "support/fault_loop.h"
#include "test_support.h"

namespace macscan::test {
namespace {

namespace fault = plat::fault;

class Faults : public ::testing::Test {
protected:
    // Faults are cleared before the macro file is written, so one left armed by an earlier test
    // cannot strike the setup. The file holds 5 + 16384 + 6 = 16395 bytes, 11 more than two
    // blocks.
    void SetUp() override {
        fault::Reset();
        // Three blocks, with the id in the last one.
        dir_.Write("BIG.HPX", Esc("~&l1O") + std::string(2 * kBlockSize, 'x') + Esc("~&f77Y"));
    }
    // The counts are checked after every test, so an error path that leaves its file open or its
    // block allocated fails here even when status and output were right.
    void TearDown() override {
        fault::Reset();
        EXPECT_EQ(plat::OpenFileCount(), 0);
        EXPECT_EQ(plat::GlobalBlockCount(), 0);
    }
    const std::string kFileLine = "File:                    BIG.HPX\n";
    TempDir dir_;
};

TEST_F(Faults, NoWorkMemoryEndsAfterTheBanner) {
    fault::FailNth(fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    const RunResult run = RunTail(" BIG");
    // Without this check, a fault that was never reached could go unnoticed.
    EXPECT_TRUE(fault::Fired());
    EXPECT_EQ(run.status, 4);
    // The banner is written before the allocation and the file line after it, so only the banner
    // appears.
    EXPECT_EQ(run.output, Banner());
}

TEST_F(Faults, FileThatCannotBeOpened) {
    fault::FailNth(fault::Op::Open, 1, plat::kDosSharingViolation);
    const RunResult run = RunTail(" BIG");
    EXPECT_TRUE(fault::Fired());
    EXPECT_EQ(run.status, 2);
    // The file line comes before the open, so it stands above the error even when the open fails.
    EXPECT_EQ(run.output, Banner() + kFileLine + "Error opening BIG.HPX\n");
}

TEST_F(Faults, FailedReadOrSeekOfAnyBlockGivesNoReport) {
    veltest::RunFaultLoops({{fault::Op::Read, plat::kDosReadFault}, {fault::Op::Seek, plat::kDosReadFault}},
                           [&](const veltest::FaultPoint &point) {
                               point.Arm();
                               const RunResult run = RunTail(" BIG");
                               // A point that did not fire means the run made fewer than n such
                               // calls. That run was undisturbed and must succeed.
                               if (!point.Fired()) {
                                   EXPECT_GT(point.n(), 3)
                                       << "a scan of three blocks reads and seeks at least three times";
                                   EXPECT_EQ(run.status, 0);
                                   return;
                               }
                               EXPECT_EQ(run.status, 3) << point.Describe();
                               EXPECT_EQ(run.output, Banner() + kFileLine) << point.Describe();
                               // Checked in every failing pass as well, so a leak is reported with
                               // the pass that caused it and not only after the loop.
                               EXPECT_EQ(plat::OpenFileCount(), 0);
                               EXPECT_EQ(plat::GlobalBlockCount(), 0);
                           });
}

TEST_F(Faults, ShortReadsStillGiveTheWholeReport) {
    const RunResult clean = RunTail(" BIG");
    ASSERT_EQ(clean.status, 0);
    // The id comes from the end of the file and the orientation from its start, so finding both
    // proves that the baseline covers the whole file.
    ASSERT_NE(clean.output.find("Macro ID#:               77\nOrientation:             Landscape\n"), std::string::npos);
    // The read is cut to a single byte, to part of a block, and to one byte less than a block.
    for (uint32_t bytes : {1u, 100u, 8191u}) {
        int points = veltest::RunFaultLoop({fault::Op::Read, plat::kDosReadFault, bytes},
                                           [&](const veltest::FaultPoint &point) {
                                               point.Arm();
                                               const RunResult run = RunTail(" BIG");
                                               EXPECT_EQ(run.status, 0) << point.Describe();
                                               EXPECT_EQ(run.output, clean.output) << point.Describe();
                                           });
        EXPECT_GE(points, 3) << "each of the three blocks is read whole, short to " << bytes;
    }
}

}  // namespace
}  // namespace macscan::test
