// Printer device contexts and the printer driver interface.
//
// A printer context is made from a driver name, a device name and a port, as WIN.INI names the
// default printer ([windows] device=Device Name,DRIVER,PORT). The driver is a module, the driver
// name + ".DRV", found by the module loader (platform/modules.h); its entry points are looked up
// by name, else by ordinal:
//
//   CreateDC ─> ENABLE(information) ─> ENABLE(device block)      the context exists
//   Escape   ─> CONTROL(device block, escape, input, output)     (SETABORTPROC: see Escape)
//   drawing  ─> the driver's page surface (VELPAGESURFACE), if it has one
//   DeleteDC ─> DISABLE(device block), the module is freed
//
// The device information is the platform's layout below; the device block is the driver's own
// (the platform only allocates the size the information asks for, zeroed, and hands it over), so
// its layout lives with each driver.
//
// Device capabilities (GetDeviceCaps) of a printer context are the 16-bit words of its device
// information at the index's byte offset. The context's first font is the platform's fixed-pitch
// face at 10 points and 12 characters an inch for the device's logical pixels per inch; on a
// device too coarse for that (fewer than 6 pixels an inch across or 4 down) its text metrics
// are all 0, so that a caller laying out lines by them finds nothing to divide by.
//
// Drawing: a driver that draws exports VELPAGESURFACE, which gives the cairo surface of the
// page being printed (device pixels, 0,0 at the top left of the printable area), or null when
// no page is open. The platform's gdi calls draw on it unchanged; on a context whose driver has
// no surface (or between documents) they draw nothing and report failure. Pixels cannot be read
// back from a printer (GetPixel gives 0xFFFFFFFF).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/api.h"
#include "platform/ui/gdi.h"

struct _cairo_surface;

namespace plat {

// ---- escapes ----------------------------------------------------------------------------------

inline constexpr int16_t NEWFRAME = 1, ABORTDOC = 2, NEXTBAND = 3, FLUSHOUTPUT = 6,
                         DRAFTMODE = 7, QUERYESCSUPPORT = 8, SETABORTPROC = 9, STARTDOC = 10,
                         ENDDOC = 11, GETPHYSPAGESIZE = 12, GETPRINTINGOFFSET = 13,
                         PASSTHROUGH = 19;

// More GetDeviceCaps indexes (byte offsets into the device information).
inline constexpr int DRIVERVERSION = 0, TECHNOLOGY = 2, NUMBRUSHES = 16, NUMPENS = 18,
                     NUMFONTS = 22, PDEVICESIZE = 26, CURVECAPS = 28, LINECAPS = 30,
                     POLYGONALCAPS = 32, TEXTCAPS = 34, CLIPCAPS = 36, RASTERCAPS = 38,
                     ASPECTXY = 44;
inline constexpr int16_t DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2;

// ---- device information (ENABLE with kEnableInquire) ------------------------------------------

// The 104 bytes, 16-bit words little-endian, version 0x0200:
//   0 version          2 technology       4 size x (mm)     6 size y (mm)
//   8 resolution x    10 resolution y    12 bits a pixel   14 planes
//  16 brushes         18 pens            20 reserved       22 fonts          24 colours
//  26 device block size                  28 curve caps     30 line caps      32 polygon caps
//  34 text caps       36 clip caps       38 raster caps    40 aspect x       42 aspect y
//  44 aspect xy       46 style length
//  48 .. 87 window and viewport extents (x, y) of the metric low and high, English low and high
//           and twips mapping modes: ten pairs, window then viewport for each mode
//  88 logical pixels an inch x           90 logical pixels an inch y
//  92 device context management          94 .. 103 five reserved words
#pragma pack(push, 1)
struct DeviceExtent {
    int16_t x, y;
};
struct DeviceInfo {
    int16_t version;
    int16_t technology;
    int16_t sizeX, sizeY;
    int16_t resolutionX, resolutionY;
    int16_t bitsPixel, planes;
    int16_t brushes, pens, reserved1, fonts, colours;
    int16_t deviceBlockSize;
    uint16_t curveCaps, lineCaps, polygonCaps, textCaps, clipCaps, rasterCaps;
    int16_t aspectX, aspectY, aspectXY;
    int16_t styleLength;
    DeviceExtent metricLowWindow, metricLowViewport, metricHighWindow, metricHighViewport;
    DeviceExtent englishLowWindow, englishLowViewport, englishHighWindow, englishHighViewport;
    DeviceExtent twipsWindow, twipsViewport;
    int16_t logPixelsX, logPixelsY;
    int16_t dcManagement;
    int16_t reserved2[5];
};
#pragma pack(pop)
static_assert(sizeof(DeviceInfo) == 104);
static_assert(offsetof(DeviceInfo, version) == 0 && offsetof(DeviceInfo, technology) == 2);
static_assert(offsetof(DeviceInfo, sizeX) == 4 && offsetof(DeviceInfo, sizeY) == 6);
static_assert(offsetof(DeviceInfo, resolutionX) == 8 && offsetof(DeviceInfo, resolutionY) == 10);
static_assert(offsetof(DeviceInfo, bitsPixel) == 12 && offsetof(DeviceInfo, planes) == 14);
static_assert(offsetof(DeviceInfo, brushes) == 16 && offsetof(DeviceInfo, pens) == 18);
static_assert(offsetof(DeviceInfo, reserved1) == 20 && offsetof(DeviceInfo, fonts) == 22);
static_assert(offsetof(DeviceInfo, colours) == 24 && offsetof(DeviceInfo, deviceBlockSize) == 26);
static_assert(offsetof(DeviceInfo, curveCaps) == 28 && offsetof(DeviceInfo, lineCaps) == 30);
static_assert(offsetof(DeviceInfo, polygonCaps) == 32 && offsetof(DeviceInfo, textCaps) == 34);
static_assert(offsetof(DeviceInfo, clipCaps) == 36 && offsetof(DeviceInfo, rasterCaps) == 38);
static_assert(offsetof(DeviceInfo, aspectX) == 40 && offsetof(DeviceInfo, aspectY) == 42);
static_assert(offsetof(DeviceInfo, aspectXY) == 44 && offsetof(DeviceInfo, styleLength) == 46);
static_assert(offsetof(DeviceInfo, metricLowWindow) == 48 && offsetof(DeviceInfo, twipsViewport) == 84);
static_assert(offsetof(DeviceInfo, logPixelsX) == 88 && offsetof(DeviceInfo, logPixelsY) == 90);
static_assert(offsetof(DeviceInfo, dcManagement) == 92 && offsetof(DeviceInfo, reserved2) == 94);
static_assert(HORZRES == offsetof(DeviceInfo, resolutionX) && LOGPIXELSY == offsetof(DeviceInfo, logPixelsY));

inline constexpr int16_t kDeviceInfoVersion = 0x0200;
inline constexpr int16_t kDeviceInfoSize = sizeof(DeviceInfo);
// The largest device block the platform allocates for a driver.
inline constexpr int16_t kMaxDeviceBlock = 0x4000;

// ---- the driver's entry points ----------------------------------------------------------------

// ENABLE's style: bit 0 asks for the device information (into the first buffer, giving its size
// in bytes); otherwise the device block is filled, for an information context when the top bit
// is set. Gives 0 on failure.
inline constexpr uint16_t kEnableInquire = 0x0001, kEnableInfoContext = 0x8000;

using ENABLEPROC = int16_t (*)(void *deviceOrInfo, uint16_t style, const char *deviceType,
                               const char *outputName, const void *initData);
using DISABLEPROC = int16_t (*)(void *device);
using CONTROLPROC = int16_t (*)(void *device, uint16_t escape, const void *inData, void *outData);
// The driver's setup dialog; nonzero when the user confirmed it.
using DEVICEMODEPROC = int16_t (*)(HWND owner, HINSTANCE driver, const char *deviceName,
                                   const char *outputName);
// The entry points the platform does not call itself; a driver that draws nothing answers them
// with constants. Pointers to the driver's own objects are opaque here.
using BITBLTPROC = int16_t (*)(void *device, int16_t x, int16_t y, void *sourceDevice,
                               int16_t sourceX, int16_t sourceY, int16_t width, int16_t height,
                               uint32_t rop, void *brush, void *drawMode);
using COLORINFOPROC = uint32_t (*)(void *device, uint32_t colour, uint32_t *physicalColour);
using ENUMDFONTSPROC = int16_t (*)(void *device, const char *faceName, void *callback, void *data);
using ENUMOBJPROC = int16_t (*)(void *device, int16_t style, void *callback, void *data);
using OUTPUTPROC = int16_t (*)(void *device, int16_t style, int16_t count, POINT *points,
                               void *pen, void *brush, void *drawMode, RECT *clip);
using PIXELPROC = uint32_t (*)(void *device, int16_t x, int16_t y, uint32_t physicalColour,
                               void *drawMode);
using REALIZEOBJECTPROC = uint32_t (*)(void *device, int16_t style, void *inObject,
                                       void *outObject, void *textTransform);
using STRBLTPROC = uint32_t (*)(void *device, int16_t x, int16_t y, RECT *clip, const char *text,
                                int16_t count, void *font, void *drawMode, void *textTransform);
using SCANLRPROC = int16_t (*)(void *device, int16_t x, int16_t y, uint32_t physicalColour,
                               int16_t style);
using EXTTEXTOUTPROC = uint32_t (*)(void *device, int16_t x, int16_t y, RECT *clip,
                                    const char *text, int16_t count, void *font, void *drawMode,
                                    void *textTransform, int16_t *widths, RECT *opaque,
                                    uint16_t options);
using GETCHARWIDTHPROC = int16_t (*)(void *device, int16_t *widths, uint16_t first,
                                     uint16_t last, void *font, void *drawMode,
                                     void *textTransform);
using DEVICEBITMAPPROC = int16_t (*)(void *device, int16_t command, void *bitmap, uint8_t *bits);
using FASTBORDERPROC = int16_t (*)(RECT *rect, uint16_t borderX, uint16_t borderY, uint32_t rop,
                                   void *device, void *brush, void *drawMode, RECT *clip);
using SETATTRIBUTEPROC = int16_t (*)(void *device, int16_t state, int16_t index, int16_t attribute);
// DIALOGFN is the procedure of the DEVICEMODE dialog, a DLGPROC (platform/ui/dialogs.h).
// The platform's drawing extension: the cairo surface of the open page, or null.
using PAGESURFACEPROC = _cairo_surface *(*)(void *device);

// Every driver's entry points by ordinal; a driver publishes this table as its VEL_ORDINALS.
struct PrinterEntry {
    uint16_t ordinal;
    const char *name;
};
inline constexpr PrinterEntry kPrinterEntries[] = {
    {1, "BITBLT"},        {2, "COLORINFO"},     {3, "CONTROL"},        {4, "DISABLE"},
    {5, "ENABLE"},        {6, "ENUMDFONTS"},    {7, "ENUMOBJ"},        {8, "OUTPUT"},
    {9, "PIXEL"},         {10, "REALIZEOBJECT"}, {11, "STRBLT"},       {12, "SCANLR"},
    {13, "DEVICEMODE"},   {14, "EXTTEXTOUT"},   {15, "GETCHARWIDTH"},  {16, "DEVICEBITMAP"},
    {17, "FASTBORDER"},   {18, "SETATTRIBUTE"}, {100, "DIALOGFN"},
};
inline constexpr const char *kPageSurfaceEntry = "VELPAGESURFACE";

// ---- printer contexts -------------------------------------------------------------------------

// The abort procedure of a print run: code 0 from the driver's QueryAbort (or a spooler code
// when the job ran out of room); nonzero goes on printing, 0 stops the job.
using ABORTPROC = int16_t (*)(HDC dc, int16_t code);

// A printer context, or 0 when the driver name is empty, longer than 8 characters or holds a
// path, a dot or a blank, when the module cannot be loaded, lacks ENABLE, DISABLE or CONTROL,
// or when either ENABLE fails. `initData` (may be null) goes to ENABLE as it stands.
VELPLAT_API HDC CreateDC(const char *driver, const char *device, const char *port,
                         const void *initData);
// The same as an information context: capabilities and metrics only, nothing is printed.
VELPLAT_API HDC CreateIC(const char *driver, const char *device, const char *port,
                         const void *initData);
// Passes an escape to the context's driver and gives its result; 0 on a context that is not a
// printer's. SETABORTPROC takes the abort procedure itself as `in` (an ABORTPROC cast to a
// pointer, null to remove it): the platform keeps it for QueryAbort and hands the driver the
// context's handle as the first 16-bit word of its input. `count` is the size of `in`; the
// driver reads its input by the escape's own layout, so the platform checks it where the layout
// needs a size: PASSTHROUGH (a 16-bit count and that many bytes) is refused with 0 unless `count`
// holds the word and the bytes it counts; QUERYESCSUPPORT with one byte or a negative count is
// refused with 0; a STARTDOC name of `count` bytes without a NUL is passed on NUL-ended.
VELPLAT_API int16_t Escape(HDC dc, int16_t escape, int16_t count, const void *in, void *out);
// Sets the context's abort procedure as the SETABORTPROC escape does.
VELPLAT_API int16_t SetAbortProc(HDC dc, ABORTPROC procedure);
// Whether a context is a printer's (device or information context).
VELPLAT_API bool IsPrinterDC(HDC dc);
// DeleteDC (platform/ui/gdi.h) of a printer context calls the driver's DISABLE and frees it.

// The WIN.INI default printer: [windows] device=Device Name,DRIVER,PORT split at its first two
// commas, blanks around each field removed. false when the value is empty, longer than 64
// characters, or lacks a device, a driver or a port.
struct DefaultPrinter {
    char device[65];
    char driver[65];
    char port[65];
};
VELPLAT_API bool GetDefaultPrinter(DefaultPrinter *printer);

}  // namespace plat
