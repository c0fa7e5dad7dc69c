// A printer driver for the tests: it reports what it was called with, answers the escapes with
// numbers of its own, and draws on a small image page. Its set-up comes as ENABLE's
// initialisation data, so each test chooses how the driver behaves.
#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "test_driver.h"

namespace {

// The styles and escapes add up over calls, while deviceType and outputName hold what the latest
// ENABLE was given.
TestDriverLog gLog;
// The page exists from STARTDOC until ENDDOC or DISABLE and belongs to this driver; VELPAGESURFACE
// lends it without giving up ownership.
cairo_surface_t *gPage = nullptr;

// The driver's state inside the caller's device block. It is copied in and out with memcpy, so the
// block needs no alignment. kind is 1 for a device and 2 for an information context; dc stays 0
// until SETABORTPROC.
struct Block {
    uint16_t mark;
    uint16_t kind;
    uint16_t dc;
};

}  // namespace

VEL_EXPORT TestDriverLog *TESTDRIVERLOG() { return &gLog; }

VEL_EXPORT int16_t ENABLE(void *deviceOrInfo, uint16_t style, const char *deviceType,
                          const char *outputName, const void *initData) {
    TestDriverSetup setup;
    // initData must hold a whole TestDriverSetup; null keeps the defaults.
    if (initData) std::memcpy(&setup, initData, sizeof setup);
    gLog.styles.push_back(style);
    // A null argument is logged as a word, so a test can tell it from an empty string.
    gLog.deviceType = deviceType ? deviceType : "(null)";
    gLog.outputName = outputName ? outputName : "(null)";
    // An inquiry fills in a DeviceInfo and returns its size; any other style sets up the device
    // block and returns 1.
    if (style & plat::kEnableInquire) {
        if (setup.failInquire) return 0;
        plat::DeviceInfo info{};
        info.version = plat::kDeviceInfoVersion;
        info.technology = plat::DT_RASPRINTER;
        info.resolutionX = setup.pageWidth;
        info.resolutionY = setup.pageHeight;
        // An inch is 254 tenths of a millimetre, so the defaults give 200 * 254 / 3000 = 16 mm
        // across and 8 mm down, fractions dropped.
        info.sizeX = static_cast<int16_t>(setup.pageWidth * 254 / (setup.dpi * 10));
        info.sizeY = static_cast<int16_t>(setup.pageHeight * 254 / (setup.dpi * 10));
        info.bitsPixel = 1;
        info.planes = 1;
        info.deviceBlockSize = setup.blockSize;
        info.logPixelsX = info.logPixelsY = setup.dpi;
        info.aspectX = info.aspectY = 1;
        std::memcpy(deviceOrInfo, &info, sizeof info);
        return sizeof info;
    }
    if (setup.failEnable) return 0;
    Block block{1, static_cast<uint16_t>(style & plat::kEnableInfoContext ? 2 : 1), 0};
    std::memcpy(deviceOrInfo, &block, sizeof block);
    return 1;
}

VEL_EXPORT int16_t DISABLE(void *) {
    ++gLog.disables;
    if (gPage) cairo_surface_destroy(gPage);
    gPage = nullptr;
    return 1;
}

#ifndef TEST_DRIVER_WITHOUT_CONTROL
VEL_EXPORT int16_t CONTROL(void *device, uint16_t escape, const void *inData, void *) {
    Block block;
    std::memcpy(&block, device, sizeof block);
    gLog.escapes.push_back(escape);
    switch (escape) {
    case plat::SETABORTPROC: {
        std::memcpy(&block.dc, inData, sizeof block.dc);
        // block is only a copy, so the handle must be written back for NEWFRAME to find it.
        std::memcpy(device, &block, sizeof block);
        gLog.abortDc = block.dc;
        return 1;
    }
    case plat::STARTDOC:
        // An information context cannot print.
        if (block.kind != 1) return -1;
        if (!gPage) gPage = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
        {
            cairo_t *cr = cairo_create(gPage);
            // A new surface starts out black, and a reused one keeps its old drawing, so the page
            // is painted white.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        return 1;
    case plat::NEWFRAME: return plat::QueryAbort(block.dc, 0) ? 1 : plat::SP_APPABORT;
    case plat::ENDDOC:
        if (gPage) cairo_surface_destroy(gPage);
        gPage = nullptr;
        return 1;
    // Other escapes answer with a number made from their own: escape 20 gives 1020.
    default: return static_cast<int16_t>(1000 + escape);
    }
}
#endif

VEL_EXPORT cairo_surface_t *VELPAGESURFACE(void *) { return gPage; }

// The page's pixel at x, y as 0x00RRGGBB, or -1 when no page is open.
VEL_EXPORT int32_t TESTDRIVERPIXEL(int x, int y) {
    // x must be 0 to 199 and y 0 to 99. A real pixel has its top byte masked off, so it cannot be
    // mistaken for -1.
    if (!gPage) return -1;
    cairo_surface_flush(gPage);
    const unsigned char *data = cairo_image_surface_get_data(gPage);
    int stride = cairo_image_surface_get_stride(gPage);
    uint32_t p;
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, sizeof p);
    return static_cast<int32_t>(p & 0x00FFFFFF);
}
