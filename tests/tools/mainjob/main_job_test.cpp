// The main job as ./dev.sh run plays it: without a display the catalogue's tour runs headless,
// leaves a screenshot of each step and names the form opened; the JAX demonstration stays
// available as the second job of the script.
#include <gtest/gtest.h>
#include <cairo.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/scratch_dir.h"

namespace {

struct JobRun {
    int status;
    std::string out;
};

JobRun MainJob(const veltest::ScratchDir &dir, const std::string &job, const std::string &environment) {
    std::string build = std::string(VEL_BIN_DIR) + "/..";
    std::string command = "env " + environment + " VEL_MAIN_JOB_DIR='" + dir.path() + "/work' timeout 300 bash '" +
                          VEL_SOURCE_DIR + "/tools/main-job.sh' '" + build + "' " + job + " >'" + dir.path() +
                          "/out.txt' 2>&1";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, veltest::ReadText(dir.path() + "/out.txt")};
}

TEST(MainJob, WithoutADisplayTheCatalogueTourLeavesAShotOfEachStepAndTheFormOpened) {
    veltest::ScratchDir dir;
    JobRun run = MainJob(dir, "", "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("The form opened: FORM"), std::string::npos) << run.out;
    for (const char *step : {"1-catalogue", "2-categories-scrolled", "3-archive-first-page", "4-archive-next-page",
                             "5-form-information", "6-form-chosen"}) {
        std::string shot = dir.path() + "/work/shots/" + step + ".png";
        EXPECT_NE(run.out.find("  " + shot + "\n"), std::string::npos) << step << " not listed\n" << run.out;
        cairo_surface_t *image = cairo_image_surface_create_from_png(shot.c_str());
        EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << shot;
        cairo_surface_destroy(image);
    }
    // The sample directory is in the work folder, not beside the sources.
    EXPECT_TRUE(veltest::HostExists(dir.path() + "/work/KELP/KELP2.DBF"));
}

TEST(MainJob, TheJaxDemonstrationIsTheSecondJob) {
    veltest::ScratchDir dir;
    JobRun run = MainJob(dir, "jax", "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("== The JAX commands, one line at a time"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PACK KELP2"), std::string::npos) << run.out;
}

// An unknown job touches no folder: it must not clear the one a JAX job may be working in. The
// build folder here is the scratch directory's own, its bin the real one, so no other test's
// folder is in play.
TEST(MainJob, AnUnknownJobIsAUsageError) {
    veltest::ScratchDir dir;
    const std::string build = dir.path() + "/build", marker = build + "/main-job/MARKER";
    ASSERT_EQ(std::system(("mkdir -p '" + build + "/main-job' && ln -s '" + VEL_BIN_DIR + "' '" + build +
                           "/bin' && : >'" + marker + "'")
                              .c_str()),
              0);
    std::string command = "bash '" + std::string(VEL_SOURCE_DIR) + "/tools/main-job.sh' '" + build +
                          "' nosuch >'" + dir.path() + "/out.txt' 2>&1";
    int raw = std::system(command.c_str());
    std::string out = veltest::ReadText(dir.path() + "/out.txt");
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    EXPECT_NE(out.find("usage: bash tools/main-job.sh BUILD_DIR [catalogue|jax]"), std::string::npos) << out;
    EXPECT_TRUE(veltest::HostExists(marker));
}

}  // namespace
