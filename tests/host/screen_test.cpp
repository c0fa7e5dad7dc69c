// The screen backend: the demo in an SDL2 window on an Xvfb display, and a screenshot of it.
#include <gtest/gtest.h>
#include <cairo.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::ScriptPath;
using hosttest::TempDir;

namespace {

std::string FindProgram(const char *name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

bool Exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// An Xvfb server on a display number nobody uses; stopped with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string &xvfb) {
        // Parallel tests and other users may hold numbers: try until one starts.
        for (int n = 100 + (getpid() % 200); n < 700 && !pid_; n += 7) {
            std::string number = std::to_string(n);
            if (Exists("/tmp/.X" + number + "-lock") || Exists("/tmp/.X11-unix/X" + number)) continue;
            pid_t child = fork();
            if (child == 0) {
                freopen("/dev/null", "w", stdout);
                freopen("/dev/null", "w", stderr);
                execl(xvfb.c_str(), "Xvfb", (":" + number).c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                      static_cast<char *>(nullptr));
                _exit(127);
            }
            for (int wait = 0; wait < 100; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == child) break;  // that number was taken after all
                if (Exists("/tmp/.X11-unix/X" + number)) {
                    pid_ = child;
                    display_ = ":" + number;
                    break;
                }
            }
            if (!pid_) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        }
    }
    ~VirtualDisplay() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string &display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

uint32_t Pixel(cairo_surface_t *s, int x, int y) {
    auto *row = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    return row[x] & 0x00FFFFFF;
}

// A fresh Xvfb display for each test (skipped without Xvfb), velhost run on it, and the
// screenshot its script wrote.
class OnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
        display_ = std::make_unique<VirtualDisplay>(xvfb);
        ASSERT_FALSE(display_->display().empty()) << "no Xvfb display could be started";
    }
    void TearDown() override {
        if (shot_) cairo_surface_destroy(shot_);
    }
    hosttest::Run RunShown(const std::string &arguments) {
        return RunHost(dir, arguments, "DISPLAY=" + display_->display() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy");
    }
    // The screenshot the script wrote into the test's directory: the whole virtual screen.
    cairo_surface_t *Shot(const std::string &name) {
        shot_ = cairo_image_surface_create_from_png((dir.path() + "/" + name).c_str());
        EXPECT_EQ(cairo_surface_status(shot_), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(shot_), 1024);
        EXPECT_EQ(cairo_image_surface_get_height(shot_), 768);
        return shot_;
    }
    TempDir dir;

private:
    std::unique_ptr<VirtualDisplay> display_;
    cairo_surface_t *shot_ = nullptr;
};

TEST_F(OnScreen, ShowsTheDemoAndTakesAScreenshot) {
    auto run = RunShown("demo --script '" + ScriptPath("screen_shot.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.Has("demo -> 2")) << run.out;
    cairo_surface_t *shot = Shot("screen.png");
    if (HasFailure()) return;
    // The dialog is centred: its face in the middle, its active caption above, the host around it.
    int captionRows = 0, face = 0, white = 0;
    for (int y = 0; y < 768; ++y) {
        bool caption = false;
        for (int x = 0; x < 1024; x += 4) {
            uint32_t p = Pixel(shot, x, y);
            caption |= p == 0x000080;
            face += p == 0xC0C0C0;
            white += p == 0xFFFFFF;
        }
        captionRows += caption;
    }
    EXPECT_GE(captionRows, 15);
    EXPECT_GT(face, 10000);
    EXPECT_GT(white, 50000);
    EXPECT_EQ(Pixel(shot, 512, 400), 0xC0C0C0u);
}

// The catalogue's main window on a sample KELP directory, shown in the SDL2 window: its caption,
// the pictures of the categories in their slots, the selection frame, the red of the logo and
// the titles of the chosen category, as the screen shows them.
TEST_F(OnScreen, ShowsTheCataloguesMainWindow) {
    ASSERT_EQ(std::system(("'" VEL_BIN_DIR "/kelpsample' '" + dir.path() + "' >/dev/null").c_str()), 0);
    auto run = RunShown("kelp --script '" + ScriptPath("kelp_screen.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.Has("no form was chosen")) << run.out;
    cairo_surface_t *shot = Shot("kelp-screen.png");
    if (HasFailure()) return;
    // Colours the window is made of: the active caption, the face, the white of the title list,
    // the red circle of the first category's picture, the blue square of the second, the black
    // of the selection frame and the red of the logo's letters.
    struct Colour {
        uint32_t rgb;
        int least;  // pixels
        const char *what;
    };
    const Colour colours[] = {{0x000080, 5000, "caption"},          {0xC0C0C0, 50000, "face"},
                              {0xFFFFFF, 30000, "title list"},      {0xD91919, 60, "first picture"},
                              {0x1973D9, 60, "second picture"},     {0x000000, 500, "frames and text"},
                              {0xFF0000, 20, "the logo's letters"}, {0x3F3F3F, 1000, "the inverted selection frame"}};
    for (const Colour &c : colours) {
        int n = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) n += Pixel(shot, x, y) == c.rgb;
        EXPECT_GE(n, c.least) << c.what;
    }
}

TEST(ScreenBackend, WithoutADisplayTheDemoSaysSo) {
    TempDir dir;
    auto run = RunHost(dir, "demo", "DISPLAY= SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("no screen can be opened"), std::string::npos) << run.err;
}

// Left to itself, SDL would open its offscreen driver: a window nobody sees, waiting for ever.
TEST(ScreenBackend, NoDisplayOrOneThatCannotBeOpenedIsNoScreenWhateverSdlWouldFallBackTo) {
    for (const char *display : {"DISPLAY= WAYLAND_DISPLAY=", "DISPLAY=:987 WAYLAND_DISPLAY="}) {
        TempDir dir;
        auto run = RunHost(dir, "kelp", std::string("SDL_VIDEODRIVER= ") + display);
        EXPECT_EQ(run.status, 3) << display << "\n" << run.err;
        // One line says it, the display library's reason inside it: no second line of its own.
        EXPECT_EQ(run.err.rfind("velhost: no screen can be opened", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
