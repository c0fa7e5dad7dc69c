// VELPRN.DRV through velhost: the mode dialog as a person answers it.
#include <gtest/gtest.h>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::ScriptPath;
using hosttest::TempDir;

namespace {

// The five call results are matched in sequence after the window line: 1, then 0 three times, then
// 1. The status is asserted first, so a run that ended badly stops here with its output shown.
TEST(VelhostPrinterDriver, TheModeDialogEndsWithOkOrWithout) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + ScriptPath("mode_dialog.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"window \" VelPrn output driver v1.00em \" shown", "call DEVICEMODE -> 1",
                                "call DEVICEMODE -> 0", "call DEVICEMODE -> 0", "call DEVICEMODE -> 0",
                                "call DEVICEMODE -> 1"}))
        << run.out;
}

}  // namespace
