// kelppics DIR COUNT: writes the pictures of COUNT categories (ICON01.TIF, ICON02.BMP,
// ICON03.PCX, ICON04.TIF, ...) and the default picture KELPDEF.TIF into the directory DIR, which
// is made when it is not there.
#include <Magick++.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pictures.h"

int main(int argc, char **argv) {
    int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || count < 1 || count > 99 || std::to_string(count) != argv[2]) {
        std::fprintf(stderr, "usage: kelppics DIR COUNT   (COUNT 1 to 99)\n");
        return 2;
    }
    Magick::InitializeMagick(argv[0]);
    std::string dir = argv[1];
    std::string error;
    std::error_code made;
    std::filesystem::create_directories(dir, made);  // a new folder is made, as kelpsample makes its own
    if (made) {
        std::fprintf(stderr, "kelppics: cannot make the folder %s: %s\n", dir.c_str(), made.message().c_str());
        return 1;
    }
    struct Release {
        ~Release() { kelppics::ReleaseDrawingCaches(); }
    } release;
    for (int n = 0; n <= count; ++n) {
        std::string path = dir + "/" + (n ? kelppics::PictureName(n) : kelppics::kDefaultPicture);
        if (!kelppics::WritePicture(n, path, &error)) {
            std::fprintf(stderr, "kelppics: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("kelppics: %d category pictures and %s in %s\n", count, kelppics::kDefaultPicture, dir.c_str());
    return 0;
}
