/*
 * Reaches the host module's services by looking up an ordinal at each call, so no address is kept
 * after FreeHost. LoadHost comes first and its handle goes to the other calls; a zero handle or an
 * absent ordinal makes them do nothing, so callers need not check. ImageServiceBlock only prepares
 * data and needs no host.
 */
#include "catalogue/host_imports.h"

#include "platform/endian.h"

using namespace plat;

namespace catalogue {

namespace {
using ImageProc = int16_t (*)(uint16_t, uint16_t, uint16_t, const void *);
using DrawProc = int16_t (*)(HWND, HDC, uint16_t, uint16_t, const char *, const int16_t *);
constexpr uint16_t kImageOrdinal = 52, kDrawOrdinal = 90;
constexpr uint16_t kDrawKind = 768, kDrawQuality = 20;
}  // namespace

HINSTANCE LoadHost() {
    HINSTANCE host = LoadModule("VELHOST");
    // LoadModule gives an error code below 32 on failure; turning it into 0 keeps it from being
    // used or freed as a handle.
    return host >= 32 ? host : 0;
}

void FreeHost(HINSTANCE host) {
    if (host) FreeModule(host);
}

void HostImageService(HINSTANCE host, uint16_t flag, uint16_t code, uint16_t value, const void *pointer) {
    if (!host) return;
    if (auto proc = reinterpret_cast<ImageProc>(GetModuleProcByOrdinal(host, kImageOrdinal)))
        proc(flag, code, value, pointer);
}

bool HostDrawPicture(HINSTANCE host, HWND box, HDC dc, const char *path, const int16_t place[4]) {
    if (!host) return false;
    auto proc = reinterpret_cast<DrawProc>(GetModuleProcByOrdinal(host, kDrawOrdinal));
    return proc && proc(box, dc, kDrawKind, kDrawQuality, path, place) != 0;
}

const uint8_t *ImageServiceBlock() {
    static uint8_t block[kImageServiceBlockSize];
    static bool made = false;
    // Filled on the first call only; later calls return the same static block.
    if (!made) {
        StoreU16(block, 0xABCD);
        const uint16_t words[] = {0xFFFF, 0, 0, 0xFFFF, 0x00FF, 0x00FF, 0, 0x8080, 0x0080, 0xC0C0, 0x00C0};
        for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) StoreU16(block + 100 + 2 * i, words[i]);
        block[134] |= 0x08;
        StoreU16(block + 180, 0xCDEF);
        made = true;
    }
    return block;
}

}  // namespace catalogue
