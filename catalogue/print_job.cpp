// The print run of the catalogue list: the default printer's set-up and context, the brief and
// comprehensive layouts with their page headings and numbers, the "Printing" box and its abort
// procedure.
#include "catalogue/print_job.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue/catalogue_codes.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/main_window.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"
#include "platform/ui/printer.h"

using namespace plat;

namespace catalogue {

namespace {

constexpr const char *kDocumentName = "KELP - LIST";
constexpr int16_t kDocumentNameLength = 11;
constexpr const char *kNotifyTemplate = "VELZEBPRINTDLGBOX";
constexpr uint16_t kPrintedCount = 467;
constexpr size_t kMaxDeviceValue = 64;
constexpr int kBriefWidth = 94;
constexpr int kLongestLine = kBriefWidth;  // comprehensive lines are cut shorter
constexpr int kBlockLines = 8;  // a comprehensive block and its empty line
// The value column of a comprehensive block and where a long description is cut.
constexpr size_t kValueColumn = 13, kDescriptionCut = 73;

PrintJob gJob;

// The print run's boxes belong to the print dialog.
void Report(uint16_t code) { errorbox::ShowCatalogueError(gJob.dialog, code, errorbox::kFailureCode, 1, 1); }

// Undoes the user interface of a job: the main window and the print dialog take input again and
// the "Printing" box goes (the user's Cancel has already done the first and the last).
void ReleaseWindows() {
    if (!gJob.cancelled) EnableWindow(Main().window, true);
    if (gJob.box) DestroyWindow(gJob.box);
    gJob.box = 0;
    EnableWindow(gJob.dialog, true);
}

// Ends what is left of the job: the context goes (after the document, so that nothing of it
// prints when it was not ended), the table is closed.
void Finish(bool abortDocument) {
    if (gJob.dc) {
        if (abortDocument && gJob.documentOpen) Escape(gJob.dc, ABORTDOC, 0, nullptr, nullptr);
        DeleteDC(gJob.dc);
    }
    gJob.dc = 0;
    gJob.documentOpen = false;
    gJob.running = false;
    CloseTable();
}

void Fail(uint16_t code) {
    ReleaseWindows();
    Report(code);
    Finish(true);
}

// A driver name as a module's: 1 to 8 characters, no path, dot or blank.
bool PlainDriverName(const std::string &name) {
    return !name.empty() && name.size() <= 8 && name.find_first_of("/\\:. \t") == std::string::npos;
}

std::string Trimmed(const std::string &text) {
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// The default printer, [windows] device=Device name,DRIVER,PORT.
struct DeviceValue {
    std::string device, driver, port;
};
// false (with its code reported) when there is no value to print with: empty, or longer than
// the 64 characters the setting holds (cut, it would name another port).
bool ReadDeviceValue(DeviceValue *value) {
    std::string text = ProfileString("windows", "device");
    if (text.empty() || text.size() > kMaxDeviceValue) {
        Report(kCodePrintNoDevice);
        return false;
    }
    size_t first = text.find(','), second = first == std::string::npos ? first : text.find(',', first + 1);
    value->device = Trimmed(text.substr(0, first));
    if (first != std::string::npos)
        value->driver = Trimmed(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (second != std::string::npos) value->port = Trimmed(text.substr(second + 1));
    return true;
}

// Lets the user confirm the driver's set-up: 1 confirmed, 0 declined, -1 after a reported
// failure. The driver is loaded for the question only.
int RunDeviceMode(HWND dialog, const DeviceValue &value) {
    HINSTANCE driver = PlainDriverName(value.driver) ? LoadModule((value.driver + ".DRV").c_str()) : 0;
    if (driver < 32) {
        Report(kCodePrintDriverLoad);
        return -1;
    }
    auto deviceMode = reinterpret_cast<DEVICEMODEPROC>(GetModuleProc(driver, "DEVICEMODE"));
    if (!deviceMode) {
        FreeModule(driver);
        Report(kCodePrintNoDeviceMode);
        return -1;
    }
    int16_t confirmed = deviceMode(dialog, driver, value.device.c_str(), value.port.c_str());
    FreeModule(driver);
    return confirmed != 0 ? 1 : 0;
}

int Column(int k) { return gJob.charWidth + k * gJob.charWidth; }

// The page geometry from the context; false when the printer cannot hold the list: a line
// height, a character width or a page body of no lines (a device of one pixel an inch, as a
// driver that draws nothing reports) would put every line at the same place or divide by zero.
bool MeasurePage() {
    TEXTMETRIC metrics{};
    gJob.dpi = GetDeviceCaps(gJob.dc, LOGPIXELSY);
    if (!GetTextMetrics(gJob.dc, &metrics)) return false;
    gJob.charWidth = metrics.tmAveCharWidth;
    gJob.lineHeight = gJob.dpi / 6;
    if (gJob.charWidth < 1 || gJob.lineHeight < 1) return false;
    // Places are 16-bit: the heading's right edge and the end of a line must stay positive.
    if (7 * gJob.dpi > INT16_MAX || Column(kLongestLine) > INT16_MAX) return false;
    gJob.pageLines = GetDeviceCaps(gJob.dc, VERTRES) / gJob.lineHeight;
    gJob.lastBodyLine = gJob.pageLines - 8;
    // A comprehensive block must fit on a page, or every block would start a page of its own.
    return gJob.lastBodyLine >= kBlockLines;
}

bool Centred(const std::string &text, int line) {
    RECT r{int16_t(gJob.dpi), int16_t(line * gJob.lineHeight), int16_t(7 * gJob.dpi),
           int16_t((line + 1) * gJob.lineHeight)};
    return DrawText(gJob.dc, text.c_str(), int(text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX) > 0;
}

// The heading of a new page; the body starts after it.
bool PrintHeading() {
    if (!Centred(kDocumentName, 2)) {
        Fail(kCodePrintHeading);
        return false;
    }
    int h = gJob.lineHeight;
    if (gJob.format == PrintFormat::Comprehensive) {
        gJob.line = 1;
        gJob.y = 4 * h;
        return true;
    }
    struct ColumnHeading {
        int x;
        const char *text;
    };
    const ColumnHeading headings[] = {{Column(0), "FILE NAME"}, {Column(10), "TITLE"}, {Column(51), "FORM NUMBER"},
                                      {Column(64), "CATEGORY"}};
    for (int i = 0; i < 4; ++i) {
        const ColumnHeading &c = headings[i];
        if (!TextOut(gJob.dc, c.x, 4 * h, c.text, int(std::strlen(c.text)))) {
            Fail(uint16_t(kCodePrintHeading + 1 + i));
            return false;
        }
    }
    gJob.line = 3;
    gJob.y = 6 * h;
    return true;
}

bool PrintPageNumber() {
    if (!Centred("Page " + std::to_string(gJob.page), gJob.pageLines - 2)) {
        Fail(kCodePrintPageNumber);
        return false;
    }
    return true;
}

// Ends the page and starts the next with its heading. After the user's Cancel the page end stops
// the document instead, and the job is over.
bool NextPage(uint16_t pageEndCode, uint16_t documentEndCode) {
    int16_t ended = Escape(gJob.dc, NEWFRAME, 0, nullptr, nullptr);
    if (ended <= 0 && !gJob.cancelled) {
        Fail(pageEndCode);
        return false;
    }
    if (gJob.cancelled) {
        int16_t closed = Escape(gJob.dc, ENDDOC, 0, nullptr, nullptr);
        gJob.documentOpen = false;
        if (closed <= 0) Report(documentEndCode);
        ReleaseWindows();
        Finish(false);
        return false;
    }
    ++gJob.page;
    return PrintHeading();
}

bool PrintLine(const std::string &text) {
    if (gJob.line > gJob.lastBodyLine && !NextPage(kCodePrintPageEnd, kCodePrintDocEnd)) return false;
    if (!TextOut(gJob.dc, Column(0), gJob.y, text.data(), int(text.size()))) {
        Fail(kCodePrintLine);
        return false;
    }
    if (!gJob.cancelled && gJob.box)
        SetDlgItemText(gJob.box, kPrintedCount, std::to_string(gJob.recordsPrinted).c_str());
    gJob.y += gJob.lineHeight;
    if (gJob.line == gJob.lastBodyLine && !PrintPageNumber()) return false;
    ++gJob.line;
    return true;
}

void Put(std::string &line, size_t column, const char *field, size_t width) {
    if (line.size() < column + width) line.resize(column + width, ' ');
    line.replace(column, width, field, width);
}

std::string BriefLine(const CatalogueRecord &r) {
    std::string line(kBriefWidth, ' ');
    if (r.deleted == kDeletedMark) line[0] = '*';
    Put(line, 1, r.fileName, sizeof r.fileName);
    Put(line, 10, r.title, 39);
    Put(line, 51, r.formNumber, 11);
    Put(line, 64, r.category, sizeof r.category);
    return line;
}

std::string Labelled(const char *label, const char *field, size_t width) {
    std::string line(label);
    Put(line, kValueColumn, field, width);
    return line;
}

// REVDATE YYYYMMDD as MM-DD-YY, or blanks.
std::string RevisionDate(const CatalogueRecord &r) {
    const char *d = r.revisionDate;
    if (d[0] == ' ') return std::string(8, ' ');
    return std::string{d[4], d[5], '-', d[6], d[7], '-', d[2], d[3]};
}

bool PrintBlock(const CatalogueRecord &r) {
    if (gJob.lastBodyLine - gJob.line + 1 < kBlockLines) {
        // The page number goes on once, even when the last block ended on line B.
        if (gJob.line <= gJob.lastBodyLine && !PrintPageNumber()) return false;
        if (!NextPage(kCodePrintBlockPageEnd, kCodePrintBlockDocEnd)) return false;
    }
    std::string name = TrimmedField(r.fileName, sizeof r.fileName);
    std::string saved = FormatLastSaved(gJob.dialog, State().kelpDir + name + kFormExtension);
    std::string file = Labelled("FILE NAME:", r.fileName, sizeof r.fileName) + " REVISION DATE: " + RevisionDate(r) +
                       " LAST SAVED: " + saved;
    std::string description = Labelled("DESCRIPTION:", r.description, sizeof r.description);
    std::string more;
    size_t last = description.find_last_not_of(' ');
    if (last != std::string::npos && last > kDescriptionCut) {
        more = std::string(kValueColumn, ' ') + description.substr(kDescriptionCut);
        description.resize(kDescriptionCut);
    }
    const std::string lines[] = {
        Labelled(r.deleted == kDeletedMark ? "TITLE: ***** " : "TITLE:", r.title, sizeof r.title),
        Labelled("CATEGORY:", r.category, sizeof r.category),
        Labelled("FORM NUMBER:", r.formNumber, sizeof r.formNumber),
        file,
        Labelled("DEPARTMENT:", r.department, sizeof r.department),
        Labelled("DESIGNER:", r.designer, sizeof r.designer),
        description,
    };
    for (const std::string &line : lines)
        if (!PrintLine(line)) return false;
    if (!more.empty() && !PrintLine(more)) return false;
    return PrintLine("");
}

}  // namespace

PrintJob &Job() { return gJob; }

bool StartPrintJob(HWND dialog, PrintFormat format) {
    gJob = PrintJob{};
    gJob.dialog = dialog;
    gJob.format = format;
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, State().cataloguePath, kCatalogueLayout)) return false;
    gJob.recordCount = RecordCount();
    DeviceValue value;
    if (!ReadDeviceValue(&value)) return false;
    int confirmed = RunDeviceMode(dialog, value);
    if (confirmed <= 0) {
        CloseTable();
        return false;
    }
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    gJob.running = true;
    gJob.dc = CreateDC(value.driver.c_str(), value.device.c_str(), value.port.c_str(), nullptr);
    bool started = false;
    if (!gJob.dc) {
        Fail(kCodePrintContext);
    } else if (!MeasurePage()) {
        Fail(kCodePrintMetrics);
    } else {
        // While the job runs the "Printing" box is the only window that takes input.
        EnableWindow(Main().window, false);
        EnableWindow(dialog, false);
        gJob.box = CreateDialog(State().instance, kNotifyTemplate, Main().window, PrintNotifyProc);
        if (!gJob.box) {
            Fail(kCodePrintBox);
        } else {
            SetAbortProc(gJob.dc, PrintAbortProc);
            if (Escape(gJob.dc, STARTDOC, kDocumentNameLength, kDocumentName, nullptr) <= 0) {
                Fail(kCodePrintStartDoc);
            } else {
                gJob.documentOpen = true;
                gJob.page = 1;
                started = PrintHeading();
            }
        }
    }
    SetCursor(old);
    return started;
}

bool PrintRecord(int32_t n) {
    if (!gJob.running) return false;
    if (!ReadRecordAt(n)) {
        Fail(kCodePrintRecordRead);
        return false;
    }
    CatalogueRecord r;
    std::memcpy(&r, OpenTableNow().record, sizeof r);
    if (r.display != ' ') return true;
    ++gJob.recordsPrinted;
    if (gJob.format == PrintFormat::Brief) return PrintLine(BriefLine(r));
    return PrintBlock(r);
}

void EndPrintJob() {
    if (!gJob.running) return;
    if (gJob.line <= gJob.lastBodyLine && !PrintPageNumber()) return;
    if (Escape(gJob.dc, NEWFRAME, 0, nullptr, nullptr) <= 0 && !gJob.cancelled) {
        Fail(kCodePrintLastPageEnd);
        return;
    }
    int16_t closed = Escape(gJob.dc, ENDDOC, 0, nullptr, nullptr);
    gJob.documentOpen = false;
    ReleaseWindows();
    if (closed <= 0) Report(kCodePrintLastDocEnd);
    Finish(false);
}

void GiveUpPrintJob(uint16_t code) {
    if (!gJob.running) return;
    if (code) {
        Fail(code);
        return;
    }
    ReleaseWindows();
    Finish(true);
}

int16_t PrintAbortProc(HDC, int16_t) {
    MSG message;
    while (!gJob.cancelled && PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        if (gJob.box && IsDialogMessage(gJob.box, &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return gJob.cancelled ? 0 : 1;
}

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::PrintNotifyProc(HWND box, uint16_t message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: CentreOver(box, Main().window); return 1;
    case WM_COMMAND:
        // Any command is the Cancel button: the job stops at its next page end.
        gJob.cancelled = true;
        EnableWindow(Main().window, true);
        DestroyWindow(box);
        gJob.box = 0;
        return 1;
    default: return 0;
    }
}
