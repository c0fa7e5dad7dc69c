// Printer device contexts: the driver module, its device information and block, escapes, the
// abort procedure and the default printer of WIN.INI.
#include "platform/ui/printer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/endian.h"
#include "platform/internal.h"
#include "platform/modules.h"
#include "platform/profile.h"
#include "platform/spool.h"
#include "platform/ui/gdi_internal.h"

namespace plat::ui {

// A printer context's hold on its driver. The context owns it through a shared_ptr, and Escape and
// DeletePrinterDc take a copy so that it outlives a context removed while the driver runs.
// Destroying it neither calls DISABLE nor frees the module; DeletePrinterDc must do both.
struct PrinterLink {
    HINSTANCE module = 0;
    ENABLEPROC enable = nullptr;
    DISABLEPROC disable = nullptr;
    CONTROLPROC control = nullptr;
    PAGESURFACEPROC surface = nullptr;
    DeviceInfo info{};
    // Made of max_align_t units so that the driver can lay any ordinary structure over it.
    std::vector<std::max_align_t> block;  // the driver's device block, zeroed
    ABORTPROC abort = nullptr;
    void *device() { return block.data(); }
};

namespace {

// The name is tried first; a known name then falls back to its ordinal, so "CONTROL" is also found
// as 3. Null when both fail.
void *Entry(HINSTANCE module, const char *name) {
    if (void *proc = GetModuleProc(module, name)) return proc;
    for (const PrinterEntry &entry : kPrinterEntries)
        if (std::strcmp(entry.name, name) == 0) return GetModuleProcByOrdinal(module, entry.ordinal);
    return nullptr;
}

// A driver name is a module's base name: no path, no extension, at most 8 characters.
bool DriverNameValid(const char *driver) {
    if (!driver) return false;
    size_t n = std::strlen(driver);
    if (n == 0 || n > 8) return false;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes above 0x7F do not turn negative and fail the blank test.
        unsigned char c = static_cast<unsigned char>(driver[i]);
        if (c <= ' ' || c == '/' || c == '\\' || c == ':' || c == '.') return false;
    }
    return true;
}

// The first font: the fixed-pitch face at 10 points and 12 characters an inch.
HFONT PrinterFont(const DeviceInfo &info) {
    // At 300 pixels an inch the em is 3000 / 72, rounded to 42, and the width 300 / 12 = 25. At 3
    // down or 5 across the result rounds to 0.
    int em = static_cast<int>(std::lround(info.logPixelsY * 10 / 72.0));
    int width = static_cast<int>(std::lround(info.logPixelsX / 12.0));
    LOGFONT lf;
    // Both sizes are held to at least 1 to make a real font; the unclamped values decide below
    // whether its metrics are cleared.
    lf.lfHeight = static_cast<int16_t>(-std::max(1, em));
    lf.lfWidth = static_cast<int16_t>(std::max(1, width));
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(lf.lfFaceName, "Courier");
    HFONT font = CreateFontIndirect(&lf);
    if (GdiObject *o = FindObject(font); o && (em < 1 || width < 1)) {
        // Too coarse a device for text: it has no measurable characters.
        FontData &f = o->font;
        f.height = f.ascent = f.descent = f.internalLeading = f.averageWidth = f.maxWidth = 0;
    }
    return font;
}

// Loads the module, finds its entry points, then calls ENABLE twice: the first answer gives the
// size of the block that the second fills. A failure after loading frees the module but does not
// call DISABLE, since no device block was enabled.
HDC MakePrinterDc(const char *driver, const char *device, const char *port, const void *initData,
                  bool information) {
    if (!DriverNameValid(driver)) return 0;
    auto link = std::make_shared<PrinterLink>();
    link->module = LoadModule((std::string(driver) + ".DRV").c_str());
    // Handles below 32 are load errors, so there is no module to free.
    if (link->module < 32) return 0;
    auto fail = [&] {
        FreeModule(link->module);
        return HDC{0};
    };
    link->enable = reinterpret_cast<ENABLEPROC>(Entry(link->module, "ENABLE"));
    link->disable = reinterpret_cast<DISABLEPROC>(Entry(link->module, "DISABLE"));
    link->control = reinterpret_cast<CONTROLPROC>(Entry(link->module, "CONTROL"));
    // Looked up by name only, as it has no ordinal in kPrinterEntries. Null is accepted: the
    // context then has no surface.
    link->surface = reinterpret_cast<PAGESURFACEPROC>(GetModuleProc(link->module, kPageSurfaceEntry));
    if (!link->enable || !link->disable || !link->control) return fail();
    const char *deviceName = device ? device : "";
    const char *output = port ? port : "";
    int16_t infoSize = link->enable(&link->info, kEnableInquire, deviceName, output, initData);
    // A driver may report fewer than 104 bytes; fields it leaves alone stay 0 from the
    // initialisation of info.
    if (infoSize <= 0 || infoSize > kDeviceInfoSize) return fail();
    int16_t blockSize = link->info.deviceBlockSize;
    if (blockSize <= 0 || blockSize > kMaxDeviceBlock) return fail();
    // Rounded up to whole units: with 16-byte units, 100 bytes take 7 units, or 112 bytes.
    link->block.assign((blockSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t), {});
    // Copying a unit need not carry its padding, so the block is cleared as plain bytes.
    std::memset(link->block.data(), 0, link->block.size() * sizeof(std::max_align_t));
    uint16_t style = information ? kEnableInfoContext : 0;
    if (link->enable(link->device(), style, deviceName, output, initData) == 0) return fail();
    // Without the entry point PrinterSurface gives null, which keeps an information context from
    // drawing.
    if (information) link->surface = nullptr;
    auto dc = std::make_unique<DeviceContext>();
    // Remembered apart from state.font, because DeletePrinterDc deletes this font whichever one is
    // current by then.
    dc->ownFont = PrinterFont(link->info);
    dc->state.font = dc->ownFont;
    dc->printer = std::move(link);
    return AddDc(std::move(dc));
}

}  // namespace

// Asked of the driver on each call and not kept, since the surface changes as pages open and
// close.
cairo_surface_t *PrinterSurface(DeviceContext &dc) {
    if (!dc.printer || !dc.printer->surface) return nullptr;
    return dc.printer->surface(dc.printer->device());
}

int PrinterCaps(const DeviceContext &dc, int index) {
    // Only even offsets from 0 to 102 name a whole word; others give 0. The word is read as
    // signed.
    if (!dc.printer || index < 0 || index + 2 > kDeviceInfoSize || (index & 1)) return 0;
    int16_t word;
    std::memcpy(&word, reinterpret_cast<const char *>(&dc.printer->info) + index, sizeof word);
    return word;
}

// Gives false and changes nothing for a context that is not a printer's. The link and font are
// copied out before RemoveDc, and the module goes last because DISABLE is code inside it.
bool DeletePrinterDc(HDC handle) {
    DeviceContext *dc = FindDc(handle);
    if (!dc || !dc->printer) return false;
    std::shared_ptr<PrinterLink> link = dc->printer;
    HFONT font = dc->ownFont;
    link->disable(link->device());
    RemoveDc(handle);
    if (font) DeleteObject(font);
    FreeModule(link->module);
    return true;
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

HDC CreateDC(const char *driver, const char *device, const char *port, const void *initData) {
    return MakePrinterDc(driver, device, port, initData, false);
}

HDC CreateIC(const char *driver, const char *device, const char *port, const void *initData) {
    return MakePrinterDc(driver, device, port, initData, true);
}

bool IsPrinterDC(HDC dc) {
    DeviceContext *d = FindDc(dc);
    return d && d->printer;
}

int16_t Escape(HDC dc, int16_t escape, int16_t count, const void *in, void *out) {
    DeviceContext *d = FindDc(dc);
    if (!d || !d->printer) return 0;
    std::shared_ptr<PrinterLink> link = d->printer;  // the driver may be called back into
    if (escape == SETABORTPROC) {
        // Stored before CONTROL runs, so QueryAbort already finds it if the driver asks during the
        // call.
        link->abort = reinterpret_cast<ABORTPROC>(const_cast<void *>(in));
        // This word lives only until CONTROL returns; a driver that needs the handle later must
        // copy it.
        uint16_t handle = dc;
        return link->control(link->device(), static_cast<uint16_t>(escape), &handle, out);
    }
    // The driver reads its input by the escape's layout and cannot see its size: input too
    // short for what the layout says is refused here, as the driver refuses missing input.
    if (in && (escape == PASSTHROUGH || escape == QUERYESCSUPPORT) && count < 0) return 0;
    // The size test comes first so that the count word can be read. With count 10, the word may
    // say at most 8.
    if (escape == PASSTHROUGH && in && (count < 2 || LoadU16(in) > count - 2)) return 0;
    if (escape == QUERYESCSUPPORT && in && count == 1) return 0;
    if (escape == STARTDOC && in && count > 0 && !std::memchr(in, 0, static_cast<size_t>(count))) {
        // A document name of `count` characters without its NUL.
        std::string name(static_cast<const char *>(in), static_cast<size_t>(count));
        // The string adds the NUL and is gone after this call, so the driver must not keep the
        // pointer.
        return link->control(link->device(), static_cast<uint16_t>(escape), name.c_str(), out);
    }
    return link->control(link->device(), static_cast<uint16_t>(escape), in, out);
}

int16_t SetAbortProc(HDC dc, ABORTPROC procedure) {
    // The count of 0 is harmless: Escape handles SETABORTPROC before it looks at sizes.
    return Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void *>(procedure), nullptr);
}

// Without a printer or an abort procedure the answer is 1, go on. Any nonzero answer from the
// procedure becomes 1.
int16_t QueryAbort(HDC dc, int16_t reserved) {
    DeviceContext *d = FindDc(dc);
    if (!d || !d->printer || !d->printer->abort) return 1;
    return d->printer->abort(dc, reserved) ? 1 : 0;
}

bool GetDefaultPrinter(DefaultPrinter *printer) {
    if (!printer) return false;
    std::string value = ProfileString("windows", "device");
    // The limit of 64 means any field fits its 65-byte array with a NUL.
    if (value.empty() || value.size() > 64) return false;
    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    size_t first = value.find(',');
    if (first == std::string::npos) return false;
    // Later commas stay in the port. "My Printer, DRV ,LPT1:" gives "My Printer", "DRV" and
    // "LPT1:".
    size_t second = value.find(',', first + 1);
    if (second == std::string::npos) return false;
    std::string device = trim(value.substr(0, first));
    std::string driver = trim(value.substr(first + 1, second - first - 1));
    std::string port = trim(value.substr(second + 1));
    if (device.empty() || driver.empty() || port.empty()) return false;
    // Reached only when all three fields are present, so a failure leaves the caller's structure
    // untouched. The zeroing supplies the NULs that memcpy does not.
    std::memset(printer, 0, sizeof *printer);
    std::memcpy(printer->device, device.data(), device.size());
    std::memcpy(printer->driver, driver.data(), driver.size());
    std::memcpy(printer->port, port.data(), port.size());
    return true;
}

}  // namespace plat
