// VELMSG.SYS through velhost: the lengths as a script sees them, and `velhost msgshow ID` drawing
// each message centred in the host window's client area, checked on the pixels of its shot.
#include <gtest/gtest.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "host_test_support.h"

using hosttest::RunHost;
using hosttest::TempDir;

namespace {

// This room's scripts (the shared helper finds them through VEL_HOST_SCRIPTS).
std::string Script(const std::string &name) { return hosttest::ScriptPath(name); }

constexpr uint32_t kWhite = 0xFFFFFF;

// A PNG shot, read with cairo.
class Shot {
public:
    explicit Shot(const std::string &path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Shot() { cairo_surface_destroy(surface_); }
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    uint32_t at(int x, int y) const {
        auto *row = reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(surface_) +
                                                       y * cairo_image_surface_get_stride(surface_));
        return row[x] & 0x00FFFFFF;
    }

private:
    cairo_surface_t *surface_;
};

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// The host window's white client area: inside its frame, below its caption.
Box ClientArea(const Shot &shot) {
    Box client;
    int midY = shot.height() / 2;
    for (int y = 0; y < shot.height() && client.top > shot.height(); ++y)
        if (shot.at(4, y) == kWhite) client.top = y;
    for (int y = shot.height() - 1; y >= 0 && client.bottom < 0; --y)
        if (shot.at(4, y) == kWhite) client.bottom = y + 1;
    for (int x = 0; x < shot.width() && client.left > shot.width(); ++x)
        if (shot.at(x, midY) == kWhite) client.left = x;
    for (int x = shot.width() - 1; x >= 0 && client.right < 0; --x)
        if (shot.at(x, midY) == kWhite) client.right = x + 1;
    return client;
}

Box InkWithin(const Shot &shot, const Box &area) {
    Box ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shot.at(x, y) != kWhite) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

TEST(VelhostMessages, AScriptSeesEachLengthKeptAndQueried) {
    TempDir dir;
    auto run = RunHost(dir, "--script '" + Script("lengths.vel") + "'");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.HasInOrder({"call VELMSGSHOW -> 0", "call VELMSGSHOW -> 25", "call VELMSGSHOW -> 25",
                                "call VELMSGSHOW -> 18", "call VELMSGSHOW -> 18", "call VELMSGSHOW -> 36",
                                "call VELMSGSHOW -> 0", "call VELMSGSHOW -> 36"}))
        << run.out;
}

struct ShownMessage {
    const char *id;
    int length;
    const char *script;  // its checks of what was drawn, and the picture kept beside it
};

TEST(VelhostMessages, EachMessageIsShownCentredInTheHostWindow) {
    const ShownMessage cases[] = {
        {"0", 36, "msg0.vel"}, {"101", 25, "msg101.vel"}, {"7", 18, "msg7.vel"}, {"0x1234", 18, "msg7.vel"}};
    std::vector<int> widths;
    for (const ShownMessage &c : cases) {
        SCOPED_TRACE(std::string("message ") + c.id);
        TempDir dir;
        auto run = RunHost(dir, std::string("msgshow ") + c.id + " --headless --script '" + Script(c.script) + "'");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(run.Has("msgshow " + std::to_string(std::stoi(c.id, nullptr, 0)) + " -> " +
                            std::to_string(c.length)))
            << run.out;
        Shot shot(dir.file("message.png"));
        ASSERT_TRUE(shot.ok());
        Box client = ClientArea(shot);
        ASSERT_FALSE(client.Empty());
        EXPECT_GT(client.top, 0);  // below the caption
        Box ink = InkWithin(shot, client);
        ASSERT_FALSE(ink.Empty());
        // Centred both ways; a glyph's side bearings leave a pixel or two.
        EXPECT_NEAR(ink.left + ink.right, client.left + client.right, 4);
        EXPECT_NEAR(ink.top + ink.bottom, client.top + client.bottom, 6);
        EXPECT_LT(ink.bottom - ink.top, 24);  // one line
        widths.push_back(ink.right - ink.left);
    }
    // Each message has its own text: the notice is wider than the position, which is wider than
    // the invalid-id text, the same for both ids without a text.
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[0], widths[1]);
    EXPECT_GT(widths[1], widths[2]);
    EXPECT_EQ(widths[2], widths[3]);
}

TEST(VelhostMessages, AnIdThatIsNoNumberIsAUsageError) {
    TempDir dir;
    for (const char *bad : {"abc", "65536", "-1", "12x", "", "0x", "0x10000", " 7"}) {
        SCOPED_TRACE(bad);
        auto run = RunHost(dir, std::string("msgshow '") + bad + "' --headless");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("velhost msgshow ID"), std::string::npos) << run.err;
    }
}

}  // namespace
