// The catalogue played by scenario scripts over KELP directories that kelpsample writes: the
// entry kinds, the category slots, paging the titles, KELPSERV's blocks, and what damaged tables
// and settings give.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "../host/host_test_support.h"

namespace {

using hosttest::RunHost;
using hosttest::TempDir;

std::string Script(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/scripts/" + name; }
std::string Fixture(const std::string &name) { return std::string(VEL_CATALOGUE_TESTS) + "/fixtures/" + name; }

int Tool(const std::string &command) { return std::system((std::string("'" VEL_BIN_DIR "/") + command).c_str()); }

// A KELP directory from a list of records, with the pictures drawn.
void MakeKelp(const TempDir &dir, const std::string &listPath, int pictures = 0) {
    ASSERT_EQ(Tool("kelpsample' '" + dir.path() + "' --from '" + listPath + "' >/dev/null"), 0);
    if (pictures > 0) {
        ASSERT_EQ(Tool("kelppics' '" + dir.path() + "/KELP' " + std::to_string(pictures) + " >/dev/null"), 0);
    }
}

void SetWriteTime(const std::string &path, int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

bool HasPrefix(const hosttest::Run &run, const std::string &prefix) {
    for (const std::string &line : run.lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(CatalogueScenario, TheKindsGiveTheirResultsAndTheTitlesShowTheirMarks) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"), 12);
    SetWriteTime(dir.path() + "/KELP/ALPHA1.VOR", 1996, 5, 14, 13, 7);
    auto run = RunHost(dir, "--script '" + Script("kinds.vel") + "'", "VEL_CLOCK=1996-05-14");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"call VELKELPSYS -> 0", "call VELKELPSYS -> 0",
                                "message box \"Open File Message\" \"File has been deleted\" [OK] warning",
                                "call VELKELPSYS -> 49152 \"ALPHA1\"", "call VELKELPSYS -> 49152 \"ALPHA1\"",
                                "call VELKELPSYS -> 0", "call VELKELPSYS -> 0", "call VELKELPSYS -> 2",
                                "call VELKELPSYS -> 0"}))
        << run.out;
    // The window registers with the host's image service at its start and releases it at its end.
    EXPECT_TRUE(HasPrefix(run, "host images 1 0x0100 ")) << run.out;
    EXPECT_TRUE(run.Has("host images 0 0x0106 0x010F 0")) << run.out;
    EXPECT_TRUE(HasPrefix(run, "host images 1 0x0101 ")) << run.out;
    // Nothing was written to the tables.
    EXPECT_FALSE(veltest::HostExists(dir.path() + "/KELP/_KELP2.DBF"));
}

TEST(CatalogueScenario, TheSlotsScrollByBarKeysAndMouseWithTheirPicturesAndMark) {
    TempDir dir;
    MakeKelp(dir, Fixture("twelve.list"), 12);
    auto run = RunHost(dir, "--script '" + Script("slots.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

TEST(CatalogueScenario, ALongCategoryIsPagedByItsMoreItemsBothWays) {
    TempDir dir;
    MakeKelp(dir, Fixture("long.list"));
    auto run = RunHost(dir, "--script '" + Script("paging.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"call VELKELPSYS -> 49152 \"LONG\"", "call VELKELPSYS -> 0"})) << run.out;
}

TEST(CatalogueScenario, KelpservChecksTheDateAndWritesTheBlock) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + Script("kelpserv.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
}

}  // namespace
