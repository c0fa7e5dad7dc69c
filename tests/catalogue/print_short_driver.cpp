// A printer driver of 72 pixels an inch whose page is as many lines of 12 pixels as WIN.INI's
// [ShortPage] Lines says (default 66), drawn on an image that nothing prints; its set-up is always
// confirmed. It shows where a page becomes too short for the catalogue's list.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"

namespace {

struct Block {
    uint16_t mark, kind, dc;
};
cairo_surface_t *gPage = nullptr;

int16_t PageHeight() {
    std::string lines = plat::ProfileString("ShortPage", "Lines", "66");
    return static_cast<int16_t>(std::stoi(lines) * 12);
}

}  // namespace

VEL_EXPORT int16_t ENABLE(void *deviceOrInfo, uint16_t style, const char *, const char *, const void *) {
    if (style & plat::kEnableInquire) {
        plat::DeviceInfo info{};
        info.version = plat::kDeviceInfoVersion;
        info.technology = plat::DT_RASPRINTER;
        info.resolutionX = 612;
        info.resolutionY = PageHeight();
        info.sizeX = 216;
        info.sizeY = static_cast<int16_t>(info.resolutionY * 254 / 720);
        info.bitsPixel = info.planes = 1;
        info.deviceBlockSize = sizeof(Block);
        info.logPixelsX = info.logPixelsY = 72;
        info.aspectX = info.aspectY = info.aspectXY = 1;
        std::memcpy(deviceOrInfo, &info, sizeof info);
        return sizeof info;
    }
    Block block{1, 1, 0};
    std::memcpy(deviceOrInfo, &block, sizeof block);
    return 1;
}

VEL_EXPORT int16_t DISABLE(void *) {
    if (gPage) cairo_surface_destroy(gPage);
    gPage = nullptr;
    return 1;
}

VEL_EXPORT int16_t CONTROL(void *device, uint16_t escape, const void *in, void *) {
    Block block;
    std::memcpy(&block, device, sizeof block);
    switch (static_cast<int16_t>(escape)) {
    case plat::SETABORTPROC:
        std::memcpy(&block.dc, in, sizeof block.dc);
        std::memcpy(device, &block, sizeof block);
        return 1;
    case plat::STARTDOC:
        if (!gPage) gPage = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 612, PageHeight());
        return 1;
    case plat::NEWFRAME: return plat::QueryAbort(block.dc, 0) ? 1 : plat::SP_APPABORT;
    case plat::ENDDOC:
    case plat::ABORTDOC:
        if (gPage) cairo_surface_destroy(gPage);
        gPage = nullptr;
        return 1;
    default: return 0;
    }
}

VEL_EXPORT cairo_surface_t *VELPAGESURFACE(void *) { return gPage; }

VEL_EXPORT int16_t DEVICEMODE(plat::HWND, plat::HINSTANCE, const char *, const char *) { return 1; }
