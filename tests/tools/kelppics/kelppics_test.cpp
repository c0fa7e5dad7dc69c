// kelppics: the category pictures come out under their names, in the kind each name says,
// read back by SDL2_image as the host reads them, and each differs from the others.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// Runs kelppics on a scratch directory and checks the picture files it leaves, first by their
// leading bytes and then by their decoded pixels. RunKelppics gives only the exit status, since
// the program's output is thrown away. Head and ReadBack return something short or empty on
// failure, which the checks in the test then catch.
int RunKelppics(const std::string &arguments) {
    int raw = std::system(("'" VEL_BIN_DIR "/kelppics' " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Head(const std::string &path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    // A missing or shorter file gives fewer bytes, never padding, so it cannot match by accident.
    return bytes.substr(0, static_cast<size_t>(in.gcount()));
}

// The picture's pixels as 0xRRGGBB words, read by SDL2_image.
std::vector<uint32_t> ReadBack(const std::string &path, int *width, int *height) {
    std::vector<uint32_t> pixels;
    SDL_Surface *loaded = IMG_Load(path.c_str());
    // An empty result means the load failed; width and height are then left untouched.
    if (!loaded) return pixels;
    // One common pixel format makes pictures of different file kinds comparable; the mask below
    // then drops the alpha byte.
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    *width = argb->w;
    *height = argb->h;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            pixels.push_back(static_cast<const uint32_t *>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFF);
    SDL_FreeSurface(argb);
    return pixels;
}

TEST(Kelppics, WritesEveryCategoryPictureInTurnAsTifBmpPcxAndTheDefault) {
    veltest::ScratchDir dir;
    ASSERT_EQ(RunKelppics("'" + dir.path() + "' 14"), 0);
    struct Kind {
        const char *extension;
        std::string magic;
    };
    // The TIF mark ends in a zero byte, so its length is given; as a plain literal it would stop
    // after three characters.
    const Kind kinds[] = {{"TIF", std::string("II*\0", 4)}, {"BMP", "BM"}, {"PCX", "\x0A"}};
    std::set<std::vector<uint32_t>> seen;
    // 0 stands for the default picture, and the others take the three kinds in turn: 1 is TIF, 2
    // BMP, 3 PCX and 4 TIF again.
    for (int n = 0; n <= 14; ++n) {
        char name[16];
        if (n) std::snprintf(name, sizeof name, "ICON%02d.%s", n, kinds[(n - 1) % 3].extension);
        std::string path = dir.path() + "/" + (n ? name : "KELPDEF.TIF");
        const std::string &magic = n ? kinds[(n - 1) % 3].magic : kinds[0].magic;
        EXPECT_EQ(Head(path, magic.size()), magic) << path;
        int width = 0, height = 0;
        std::vector<uint32_t> pixels = ReadBack(path, &width, &height);
        ASSERT_FALSE(pixels.empty()) << path << ": " << IMG_GetError();
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 32);
        // Drawn on the white of a picture box, with a good part of it in colour.
        EXPECT_EQ(pixels[0], 0xFFFFFFu) << path;
        size_t coloured = 0;
        for (uint32_t p : pixels) coloured += p != 0xFFFFFF;
        // Of 32 x 32 = 1024 pixels, more than 256 must differ from white.
        EXPECT_GT(coloured, pixels.size() / 4) << path;
        // The set refuses pixels it already holds, so a repeat is found even between different
        // file kinds.
        EXPECT_TRUE(seen.insert(pixels).second) << path << " looks like an earlier picture";
    }
    EXPECT_FALSE(std::ifstream(dir.path() + "/ICON15.TIF")) << "only COUNT pictures are written";
}

TEST(Kelppics, RefusesABadCountAndADirectoryItCannotWrite) {
    veltest::ScratchDir dir;
    for (const char *bad : {"", "0", "100", "x", "3x"}) EXPECT_EQ(RunKelppics("'" + dir.path() + "' '" + bad + "'"), 2) << bad;
    // A plain file in the middle of the path makes the folder impossible to create, whatever the
    // user's permissions.
    dir.Write("FILE", "not a folder");
    EXPECT_EQ(RunKelppics("'" + dir.path() + "/FILE/none' 3"), 1);
    EXPECT_FALSE(std::ifstream(dir.path() + "/FILE/none/KELPDEF.TIF"));
}

TEST(Kelppics, MakesAFolderThatIsNotThereYet) {
    veltest::ScratchDir dir;
    // Two levels are missing here, new and pics, and both must be made.
    EXPECT_EQ(RunKelppics("'" + dir.path() + "/new/pics' 2"), 0);
    for (const char *name : {"ICON01.TIF", "ICON02.BMP", "KELPDEF.TIF"})
        EXPECT_TRUE(std::ifstream(dir.path() + "/new/pics/" + name)) << name;
}

}  // namespace
