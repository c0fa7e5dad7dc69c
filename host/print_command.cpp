/*
 * Sends a file to the default printer as one job of PASSTHROUGH escapes between STARTDOC and
 * ENDDOC. PrintThroughPassThrough obtains the printer's name, the driver, the file and the device
 * context in that order, and Held gives back whatever was obtained, whichever return is taken. One
 * buffer serves every piece, with the byte count in front and the file's bytes behind it. A read
 * of zero bytes ends the loop normally; a failed read aborts the document.
 */
#include "print_command.h"

#include <cstdio>
#include <vector>

#include "catalogue_entry.h"
#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"

using namespace plat;

namespace velhost {
namespace {

// One piece of the file a pass-through escape: its 16-bit count and the bytes, within the
// escape's 16-bit input size.
constexpr size_t kPiece = 4096;

// Keeps the host responsive between pieces; the run itself has nothing to cancel it.
int16_t PumpMessages(HDC, int16_t) {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // Nonzero tells GDI to go on with the job; zero would cancel it.
    return 1;
}

// The file and the printer context, given back on every way out.
struct Held {
    HFILE file = kNoFile;
    HDC dc = 0;
    HINSTANCE driver = 0;
    // The context goes before the module, because deleting it still needs the driver's code. Each
    // test skips what was not obtained, and a driver value below 32 is an error code, not a
    // module.
    ~Held() {
        if (dc) DeleteDC(dc);
        if (file != kNoFile) CloseFile(file);
        if (driver >= 32) FreeModule(driver);
    }
};

std::string BaseName(const std::string &path) {
    size_t slash = path.find_last_of("/\\:");
    // The colon counts as a separator too, so both "C:\DOCS\A.TXT" and "C:A.TXT" give "A.TXT".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Failed(const char *what, int16_t code) {
    std::fprintf(stderr, "velhost: the print job failed at %s (%d); nothing was printed\n", what, code);
    return 1;
}

}  // namespace

int PrintThroughPassThrough(const std::string &dosPath) {
    DefaultPrinter printer;
    if (!GetDefaultPrinter(&printer)) {
        std::fprintf(stderr, "velhost: WIN.INI names no default printer ([windows] device=Device Name,DRIVER,PORT)\n");
        return 2;
    }
    Held held;
    held.driver = LoadModule("VELPRN.DRV");
    if (held.driver < 32) {
        std::fprintf(stderr, "velhost: VELPRN.DRV cannot be loaded (error %u)\n", held.driver);
        return kNoLibrary;
    }
    held.file = OpenFile(dosPath, Access::Read, Share::DenyWrite);
    if (held.file == kNoFile) {
        std::fprintf(stderr, "velhost: %s cannot be opened (DOS error %u)\n", dosPath.c_str(), DosLastError());
        return 2;
    }
    held.dc = CreateDC("VELPRN", printer.device, printer.port, nullptr);
    if (!held.dc) {
        std::fprintf(stderr, "velhost: no pass-through printer context for the port \"%s\"\n", printer.port);
        return 1;
    }
    SetAbortProc(held.dc, PumpMessages);
    std::string document = BaseName(dosPath);
    if (int16_t started = Escape(held.dc, STARTDOC, static_cast<int16_t>(document.size()), document.c_str(), nullptr);
        started <= 0)
        return Failed("the start of the document", started);
    // Two bytes for the count, then room for one full piece.
    std::vector<uint8_t> input(2 + kPiece);
    long long sent = 0;
    for (;;) {
        int32_t n = ReadFile(held.file, input.data() + 2, kPiece);
        if (n < 0) {
            Escape(held.dc, ABORTDOC, 0, nullptr, nullptr);
            std::fprintf(stderr, "velhost: %s cannot be read (DOS error %u); nothing was printed\n", dosPath.c_str(),
                         DosLastError());
            return 1;
        }
        if (n == 0) break;
        // A file of 10000 bytes goes out as pieces of 4096, 4096 and 1808. The largest input is 2
        // + 4096 = 4098 bytes, which fits the escape's signed 16-bit size.
        StoreU16(input.data(), static_cast<uint16_t>(n));
        int16_t written = Escape(held.dc, PASSTHROUGH, static_cast<int16_t>(2 + n), input.data(), nullptr);
        // The escape answers with the data bytes it took, without the two of the count, so
        // anything but n is a failure.
        if (written != n) return Failed("a pass-through", written);
        sent += n;
    }
    if (int16_t ended = Escape(held.dc, ENDDOC, 0, nullptr, nullptr); ended <= 0) return Failed("the end of the document", ended);
    std::printf("print %s -> %lld bytes to %s\n", dosPath.c_str(), sent, printer.port);
    return 0;
}

}  // namespace velhost
