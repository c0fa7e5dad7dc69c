#include "host_services.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace plat;

extern "C" {
VEL_EXPORT const ModuleOrdinal VEL_ORDINALS[] = {{48, "VELHOSTFILEDIALOG"},
                                                 {52, "VELHOSTIMAGES"},
                                                 {80, "VELHOSTMESSAGE"},
                                                 {90, "VELHOSTDRAWPICTURE"},
                                                 {0, nullptr}};
}

int16_t VELHOSTIMAGES(uint16_t flag, uint16_t code, uint16_t value, const void *pointerOrValue) {
    char line[96];
    std::snprintf(line, sizeof line, "host images %u 0x%04X 0x%04X %s", flag, code, value,
                  pointerOrValue ? "pointer" : "0");
    Transcript(line);
    return 1;
}

// A host that has texts for the catalogue's messages shows its own box instead of the catalogue's;
// this host says which message it was asked for, so that a test sees the host's path taken.
int16_t VELHOSTMESSAGE(HWND window, uint16_t number, uint16_t, uint16_t flags, int32_t) {
    if (ProfileString(velhost::kHostSection, velhost::kHostMessagesKey) != "1") return 0;
    std::string text = "Message " + std::to_string(number);
    if (number >= velhost::kEngineMessageBase)
        text += ": the table engine reported code " + std::to_string(number - velhost::kEngineMessageBase) + ".";
    // The flags are a message box's: 16 is the stop icon.
    MessageBox(window, text.c_str(), "VELHOST Message", static_cast<uint16_t>(kMbOk | (flags & kMbIconMask)));
    return 1;
}

int16_t VELHOSTDRAWPICTURE(HWND, HDC dc, uint16_t, uint16_t, const char *path, const int16_t *place) {
    if (!path || !place || place[2] <= 0 || place[3] <= 0) return 0;
    ResolvedPath resolved = ResolveDosPath(path);
    if (resolved.dosError || !resolved.exists) return 0;
    SDL_Surface *loaded = IMG_Load(resolved.hostPath.c_str());
    if (!loaded) return 0;
    SDL_Surface *pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!pixels) return 0;
    // ARGB8888 words in memory are blue, green, red, alpha: the display's bitmap bits.
    int w = pixels->w, h = pixels->h;
    std::vector<uint8_t> bits(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(pixels);
    for (int y = 0; y < h; ++y)
        std::memcpy(bits.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t *>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(pixels);
    SDL_FreeSurface(pixels);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, bits.data());
    if (!bitmap) return 0;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool drawn = StretchBlt(dc, place[0], place[1], place[2], place[3], memory, 0, 0, w, h, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return drawn ? 1 : 0;
}
