// The shared fault loop: it visits every fault point of an operation once and ends on a clean
// run, and a loop that cannot reach the end fails instead of stopping quietly.
#include "support/fault_loop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plat::fault::Op;

// Writes three pieces; gives how many went through whole.
int WriteThreePieces() {
    plat::FileGuard file(plat::CreateFile("OUT.DAT", plat::Share::Exclusive));
    if (!file.valid()) return -1;
    int whole = 0;
    for (const char *piece : {"one", "two", "six"})
        if (plat::WriteFile(file.get(), piece, 3) == 3) ++whole;
    return whole;
}

// A loop of failing writes (with `held` faults beside it) over WriteThreePieces, `afterArming`
// run just after each arming: each failing write costs its own piece only, the clean run writes
// all three, and the loop visits the three writes once each.
void ExpectEachWriteVisitedOnce(const std::vector<veltest::HeldFault> &held,
                                const std::function<void()> &afterArming) {
    std::vector<int> failedAt;
    int points = veltest::RunFaultLoop({Op::Write, 5}, held, [&](const veltest::FaultPoint &point) {
        point.Arm();
        afterArming();
        int whole = WriteThreePieces();
        if (point.Fired()) {
            failedAt.push_back(point.n());
            EXPECT_EQ(whole, 2) << point.Describe();
        } else {
            EXPECT_EQ(whole, 3);
        }
    });
    EXPECT_EQ(points, 3);
    EXPECT_EQ(failedAt, (std::vector<int>{1, 2, 3}));
}

TEST(FaultLoop, VisitsEachWriteOnceThenRunsClean) {
    plattest::ScratchDir dir;
    ExpectEachWriteVisitedOnce({}, [] {});
}

TEST(FaultLoop, ArmingAgainSkipsTheSetUpCalls) {
    plattest::ScratchDir dir;
    int points = veltest::RunFaultLoop({Op::Write, 5, 1}, [&](const veltest::FaultPoint &point) {
        ASSERT_EQ(WriteThreePieces(), 3);  // set-up, not counted
        point.Arm();
        WriteThreePieces();
    });
    EXPECT_EQ(points, 3);
}

TEST(FaultLoop, ALoopThatNeverEndsFails) {
    plattest::ScratchDir dir;
    EXPECT_NONFATAL_FAILURE(
        veltest::RunFaultLoop(
            {Op::Write, 5}, [](const veltest::FaultPoint &point) {
                // Writes on and on as long as the fault keeps firing.
                point.Arm();
                for (int i = 0; i <= point.n(); ++i) WriteThreePieces();
            },
            10),
        "still fired");
}

TEST(FaultLoop, AnAttemptThatNeverArmsFails) {
    plattest::ScratchDir dir;
    EXPECT_NONFATAL_FAILURE(
        veltest::RunFaultLoop({Op::Write, 5}, [](const veltest::FaultPoint &) { WriteThreePieces(); }),
        "never armed");
}

// A fault held through the loop (the file cannot be opened at the first try) fires in every
// attempt; the loop still visits each write once and ends on the run whose writes all went
// through, and a held fault of the loop's own kind of call is refused.
TEST(FaultLoop, AHeldFaultStaysArmedAndDoesNotKeepTheLoopGoing) {
    plattest::ScratchDir dir;
    const std::vector<veltest::HeldFault> held = {{{Op::Open, plat::kDosAccessDenied}, 1}};
    ExpectEachWriteVisitedOnce(held, [] {
        EXPECT_EQ(WriteThreePieces(), -1) << "the held open failure was not armed";
        EXPECT_TRUE(plat::fault::Fired());
    });  // the writes' own open, the second, goes through

    EXPECT_NONFATAL_FAILURE(veltest::RunFaultLoop({Op::Open, 5}, held,
                                                  [](const veltest::FaultPoint &point) { point.Arm(); }),
                            "own kind of call");
}

TEST(FaultLoop, AHeldFaultLoopThatNeverEndsFails) {
    plattest::ScratchDir dir;
    const std::vector<veltest::HeldFault> held = {{{Op::Alloc, plat::kDosNotEnoughMemory}, 1}};
    EXPECT_NONFATAL_FAILURE(
        veltest::RunFaultLoop(
            {Op::Write, 5}, held,
            [](const veltest::FaultPoint &point) {
                point.Arm();
                for (int i = 0; i <= point.n(); ++i) WriteThreePieces();
            },
            10),
        "still fired");
}

}  // namespace
