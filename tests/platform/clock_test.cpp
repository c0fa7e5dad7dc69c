/*
 * Tests where the date and time come from, and also the packed DOS forms and the disk space
 * figures. A clock fixed by call wins over the VEL_CLOCK setting until it is cleared, and the real
 * clock runs when the setting is unusable. The setting, the fixed clock and the free space
 * override outlive a single call, so each test takes back what it set before it ends.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace {

TEST(Clock, FixedBySettingAndByCall) {
    setenv("VEL_CLOCK", "2024-02-29T13:45:10", 1);
    plat::DosDate d = plat::Today();
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.weekday, 4);  // a Thursday
    plat::DosTime t = plat::Now();
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 45);
    EXPECT_EQ(t.second, 10);

    // The weekday is passed as 0 but read back as 5, a Friday, so it is worked out from the date
    // and not taken from the caller.
    plat::SetFixedClock({1999, 12, 31, 0}, {23, 59, 58, 0});
    EXPECT_EQ(plat::Today().year, 1999);
    EXPECT_EQ(plat::Today().weekday, 5);
    plat::ClearFixedClock();
    EXPECT_EQ(plat::Today().year, 2024);

    setenv("VEL_CLOCK", "not a date", 1);  // an unusable setting falls back to the real clock
    EXPECT_GE(plat::Today().year, 2024);
    unsetenv("VEL_CLOCK");
}

// A setting that names no moment leaves the real clock running and says so on standard error,
// once for each value however often the clock is read.
TEST(Clock, AnUnusableSettingIsReportedOnceAndTheRealClockRuns) {
    // Read while VEL_CLOCK is unset, as the value that the unusable cases must fall back to.
    const plat::DosDate real = plat::Today();
    // Dates are checked against the calendar: 2023 has no 29 February, while 2000 has one because
    // it is divisible by 400.
    struct Case {
        const char *setting;
        bool usable;
    } cases[] = {
        {"bogus", false},
        {"2024-02-29junk", false},
        {"2024-02-29T13:45", false},
        {"2023-02-29", false},
        {"2024-04-31", false},
        {"2024-13-01", false},
        {"1979-12-31", false},
        {"2024-02-29T24:00:00", false},
        {"2000-02-29", true},
        {"2107-12-31T23:59:59", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        setenv("VEL_CLOCK", c.setting, 1);
        testing::internal::CaptureStderr();
        const plat::DosDate first = plat::Today();
        // The repeated reads would put a second copy of the message into the captured text if it
        // were not held back.
        const plat::DosDate second = plat::Today();
        plat::Now();
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.usable) {
            EXPECT_EQ(said, "");
            EXPECT_NE(first.year, real.year);
        } else {
            EXPECT_EQ(said, "VEL_CLOCK=" + std::string(c.setting) +
                                " is not YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (from 1980 to 2107): the real clock is used\n");
            EXPECT_EQ(first.year, real.year);
            EXPECT_EQ(first.month, real.month);
        }
        EXPECT_EQ(second.year, first.year);
    }
    unsetenv("VEL_CLOCK");
}

TEST(Clock, DosPackedForms) {
    EXPECT_EQ(plat::PackDosDate({1980, 1, 1, 0}), 0x0021);
    // The year is counted from 1980 and sits above 4 bits of month and 5 bits of day, so 2000 is
    // stored as 20.
    EXPECT_EQ(plat::PackDosDate({2000, 2, 29, 0}), (20 << 9) | (2 << 5) | 29);
    // Seconds are stored in units of two to fit 5 bits, so 59 becomes 29.
    EXPECT_EQ(plat::PackDosTime({23, 59, 59, 0}), (23 << 11) | (59 << 5) | 29);
}

TEST(DiskSpace, RealFileSystemAndOverride) {
    plattest::ScratchDir dir;
    plat::DiskSpace space;
    ASSERT_TRUE(plat::GetDiskSpace("X.DBF", &space));
    EXPECT_EQ(space.bytesPerSector, 512u);
    EXPECT_GT(space.sectorsPerCluster, 0u);
    EXPECT_GT(space.totalClusters, 0u);
    EXPECT_LE(space.availableClusters, space.totalClusters);

    plat::fault::SetFreeSpace(40960);
    ASSERT_TRUE(plat::GetDiskSpace("C:\\KELP\\X.DBF", &space));
    // The override is checked as a product, which leaves the choice of cluster size open.
    EXPECT_EQ(space.availableClusters * space.sectorsPerCluster * space.bytesPerSector, 40960u);
    plat::fault::ClearFreeSpace();

    EXPECT_FALSE(plat::GetDiskSpace("Q:\\X.DBF", &space));
    EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidDrive);
}

}  // namespace
