// VELPDF.DRV: a printer driver that prints what the platform draws on its contexts into a PDF,
// one page for each NEWFRAME, at the resolution and on the paper of its settings, and hands
// the document to the spooler (a file, the spool directory or a CUPS queue, by the port).
//
// Escapes: NEWFRAME, ABORTDOC, FLUSHOUTPUT, QUERYESCSUPPORT, SETABORTPROC, STARTDOC, ENDDOC,
// GETPHYSPAGESIZE and GETPRINTINGOFFSET. After each page the context's abort procedure is asked
// (QueryAbort); when it says stop, the job is deleted, so nothing of it prints, NEWFRAME gives
// SP_APPABORT, and the ENDDOC or ABORTDOC that follows finds the document already ended (1).
#include <cstring>

#include "pdf_device.h"
#include "platform/modules.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"

using namespace plat;
using velpdf::DeviceBlock;

namespace velpdf {
HINSTANCE gInstance = 0;
}

namespace {

constexpr size_t kMaxOutputName = 63;

bool Usable(const DeviceBlock &b) { return b.mark != 0 && b.kind == velpdf::kKindDevice; }

DeviceInfo InformationFor(const velpdf::PdfSettings &s) {
    DeviceInfo info{};
    info.version = kDeviceInfoVersion;
    info.technology = DT_RASPRINTER;
    info.sizeX = velpdf::PaperWidthMm(s.paper);
    info.sizeY = velpdf::PaperHeightMm(s.paper);
    info.resolutionX = velpdf::PageWidth(s);
    info.resolutionY = velpdf::PageHeight(s);
    info.bitsPixel = 24;
    info.planes = 1;
    info.brushes = info.pens = -1;
    info.colours = -1;  // more than a 16-bit count holds
    info.deviceBlockSize = sizeof(DeviceBlock);
    info.lineCaps = 0x0002;      // polylines
    info.polygonCaps = 0x0008;   // rectangles
    info.textCaps = 0x0001;      // characters placed anywhere
    info.clipCaps = 0x0001;      // rectangles
    info.rasterCaps = 0x0001 | 0x0800;  // copying and stretching bitmaps
    info.aspectX = info.aspectY = 100;
    info.aspectXY = 141;
    info.styleLength = static_cast<int16_t>(s.dpi * 2);
    // Window extents in the mode's units an inch; viewport extents in pixels, y upwards.
    const int16_t perInch[5] = {254, 2540, 100, 1000, 1440};
    DeviceExtent *pairs = &info.metricLowWindow;
    for (int i = 0; i < 5; ++i) {
        pairs[2 * i] = {perInch[i], perInch[i]};
        pairs[2 * i + 1] = {s.dpi, static_cast<int16_t>(-s.dpi)};
    }
    info.logPixelsX = info.logPixelsY = s.dpi;
    return info;
}

int16_t EndDoc(DeviceBlock &b) {
    if (!Usable(b)) return -1;
    if (!b.document) {
        bool aborted = b.aborted;
        b.aborted = 0;
        return aborted ? 1 : -1;
    }
    return velpdf::CloseDocument(b);
}

int16_t FirstWord(const void *in) {
    int16_t word;
    std::memcpy(&word, in, sizeof word);
    return word;
}

void PutPoint(void *out, int16_t x, int16_t y) {
    POINT p{x, y};
    std::memcpy(out, &p, sizeof p);
}

}  // namespace

VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    velpdf::gInstance = instance;
    return 0;
}

VEL_EXPORT int16_t ENABLE(void *deviceOrInfo, uint16_t style, const char *, const char *outputName,
                          const void *) {
    if (!deviceOrInfo) return 0;
    velpdf::PdfSettings settings = velpdf::ReadSettings();
    if (style & kEnableInquire) {
        DeviceInfo info = InformationFor(settings);
        std::memcpy(deviceOrInfo, &info, sizeof info);
        return sizeof info;
    }
    DeviceBlock block{};
    block.kind = (style & kEnableInfoContext) ? velpdf::kKindInformation : velpdf::kKindDevice;
    if (block.kind == velpdf::kKindDevice) {
        size_t n = outputName ? strnlen(outputName, kMaxOutputName + 1) : 0;
        if (n > kMaxOutputName) return 0;
        if (n) std::memcpy(block.outputName, outputName, n);
    }
    block.mark = 1;
    block.dpi = settings.dpi;
    block.paper = static_cast<int16_t>(settings.paper);
    std::memcpy(deviceOrInfo, &block, sizeof block);
    return 1;
}

// Ends an open job (it prints) and forgets the context.
VEL_EXPORT int16_t DISABLE(void *device) {
    auto &b = *static_cast<DeviceBlock *>(device);
    if (!Usable(b)) return 0;
    int16_t result = b.document ? velpdf::CloseDocument(b) : 1;
    b.mark = 0;
    return result > 0 ? 1 : 0;
}

VEL_EXPORT int16_t CONTROL(void *device, uint16_t escape, const void *in, void *out) {
    auto &b = *static_cast<DeviceBlock *>(device);
    if (b.mark == 0) return escape == QUERYESCSUPPORT ? 0 : -1;
    switch (static_cast<int16_t>(escape)) {
    case QUERYESCSUPPORT: {
        if (!in) return 0;
        switch (FirstWord(in)) {
        case NEWFRAME: case ABORTDOC: case FLUSHOUTPUT: case QUERYESCSUPPORT: case SETABORTPROC:
        case STARTDOC: case ENDDOC: case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: return 1;
        default: return 0;
        }
    }
    case GETPHYSPAGESIZE: {
        if (!out) return -1;
        velpdf::PdfSettings s{static_cast<velpdf::Paper>(b.paper), b.dpi};
        PutPoint(out, velpdf::PageWidth(s), velpdf::PageHeight(s));
        return 1;
    }
    case GETPRINTINGOFFSET:
        if (!out) return -1;
        PutPoint(out, 0, 0);
        return 1;
    case SETABORTPROC:
        if (!in || !Usable(b)) return -1;
        b.dc = static_cast<uint16_t>(FirstWord(in));
        return 1;
    case STARTDOC: {
        if (!in || !Usable(b)) return -1;
        if (b.document) {
            int16_t ended = velpdf::CloseDocument(b);
            if (ended <= 0) return ended;
        }
        b.aborted = 0;
        return velpdf::OpenDocument(b, static_cast<const char *>(in));
    }
    case NEWFRAME: {
        if (!Usable(b)) return -1;
        if (!b.document) return b.aborted ? SP_APPABORT : -1;
        int16_t shown = velpdf::ShowPage(b);
        if (shown <= 0) return shown;
        if (!QueryAbort(b.dc, 0)) {
            velpdf::DiscardDocument(b);
            b.aborted = 1;
            return SP_APPABORT;
        }
        return 1;
    }
    case ENDDOC: return EndDoc(b);
    case ABORTDOC:
        if (!Usable(b)) return -1;
        if (!b.document) {
            bool aborted = b.aborted;
            b.aborted = 0;
            return aborted ? 1 : -1;
        }
        return velpdf::DiscardDocument(b);
    case FLUSHOUTPUT: return Usable(b) ? 1 : -1;
    default: return 0;
    }
}

// The page the platform draws on while a document is open.
VEL_EXPORT cairo_surface_t *VELPAGESURFACE(void *device) {
    auto &b = *static_cast<DeviceBlock *>(device);
    return Usable(b) && b.document ? velpdf::PageToDrawOn(*b.document) : nullptr;
}

// The platform draws on the page itself; the driver's own drawing entries are never needed.
VEL_EXPORT int16_t BITBLT(void *, int16_t, int16_t, void *, int16_t, int16_t, int16_t, int16_t, uint32_t, void *, void *) { return 0; }
VEL_EXPORT uint32_t COLORINFO(void *, uint32_t, uint32_t *) { return 0; }
VEL_EXPORT int16_t ENUMDFONTS(void *, const char *, void *, void *) { return 0; }
VEL_EXPORT int16_t ENUMOBJ(void *, int16_t, void *, void *) { return 0; }
VEL_EXPORT int16_t OUTPUT(void *, int16_t, int16_t, POINT *, void *, void *, void *, RECT *) { return 0; }
VEL_EXPORT uint32_t PIXEL(void *, int16_t, int16_t, uint32_t, void *) { return 0x80000000u; }
VEL_EXPORT uint32_t REALIZEOBJECT(void *, int16_t, void *, void *, void *) { return 0; }
VEL_EXPORT uint32_t STRBLT(void *, int16_t, int16_t, RECT *, const char *, int16_t, void *, void *, void *) { return 0x80000000u; }
VEL_EXPORT int16_t SCANLR(void *, int16_t, int16_t, uint32_t, int16_t) { return static_cast<int16_t>(0x8000); }
VEL_EXPORT uint32_t EXTTEXTOUT(void *, int16_t, int16_t, RECT *, const char *, int16_t, void *, void *, void *, int16_t *, RECT *, uint16_t) { return 0x80000000u; }
VEL_EXPORT int16_t GETCHARWIDTH(void *, int16_t *, uint16_t, uint16_t, void *, void *, void *) { return 0; }
VEL_EXPORT int16_t DEVICEBITMAP(void *, int16_t, void *, uint8_t *) { return 0; }
VEL_EXPORT int16_t FASTBORDER(RECT *, uint16_t, uint16_t, uint32_t, void *, void *, void *, RECT *) { return 0; }
VEL_EXPORT int16_t SETATTRIBUTE(void *, int16_t, int16_t, int16_t) { return 0; }

VEL_EXPORT const ModuleOrdinal VEL_ORDINALS[] = {
    {1, "BITBLT"},       {2, "COLORINFO"},     {3, "CONTROL"},       {4, "DISABLE"},
    {5, "ENABLE"},       {6, "ENUMDFONTS"},    {7, "ENUMOBJ"},       {8, "OUTPUT"},
    {9, "PIXEL"},        {10, "REALIZEOBJECT"}, {11, "STRBLT"},      {12, "SCANLR"},
    {13, "DEVICEMODE"},  {14, "EXTTEXTOUT"},   {15, "GETCHARWIDTH"}, {16, "DEVICEBITMAP"},
    {17, "FASTBORDER"},  {18, "SETATTRIBUTE"}, {100, "DIALOGFN"},    {0, nullptr},
};
