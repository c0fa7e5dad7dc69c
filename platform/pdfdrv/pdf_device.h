// The PDF driver's device block, its settings and the document of an open job.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "platform/spool.h"
#include "platform/ui/printer.h"

namespace velpdf {

enum class Paper : int16_t { A4 = 0, Letter = 1 };

// [VelPdf] Paper=A4|Letter (default A4), Resolution=72..1200 dots an inch (default 300).
struct PdfSettings {
    Paper paper = Paper::A4;
    int16_t dpi = 300;
};
inline constexpr int16_t kMinDpi = 72, kMaxDpi = 1200, kDefaultDpi = 300;
PdfSettings ReadSettings();
bool WriteSettings(const PdfSettings &settings);
// The paper in points (1/72 inch) and in millimetres.
double PaperWidthPoints(Paper paper);
double PaperHeightPoints(Paper paper);
int16_t PaperWidthMm(Paper paper);
int16_t PaperHeightMm(Paper paper);
// The page in device pixels at the settings' resolution.
int16_t PageWidth(const PdfSettings &settings);
int16_t PageHeight(const PdfSettings &settings);

// The document of one job: a PDF surface whose bytes go to the spooler as cairo writes them.
struct Document {
    plat::HJOB job = 0;
    cairo_surface_t *surface = nullptr;
    int16_t writeFailure = 0;  // the spooler's code once a write failed
    bool discarding = false;   // the job is being thrown away: writes go nowhere
    bool blankPage = true;     // nothing drawn on the page yet
};

// The device block ENABLE fills, 104 bytes:
//   0 mark (1: a real device)   2 kind (1 device context, 2 information context)
//   4 dots an inch              6 paper (0 A4, 1 Letter)
//   8 the context handle of SETABORTPROC (0 until then)
//  10 aborted (1: the abort procedure stopped the job; the next ENDDOC or ABORTDOC finds it so)
//  12 reserved                 16 the open document (null: no job)
//  24 output name, 64 bytes NUL-ended (empty for an information context)
//  88 16 bytes reserved
#pragma pack(push, 1)
struct DeviceBlock {
    uint16_t mark;
    uint16_t kind;
    int16_t dpi;
    int16_t paper;
    uint16_t dc;
    uint16_t aborted;
    uint8_t reserved1[4];
    Document *document;
    char outputName[64];
    uint8_t reserved2[16];
};
#pragma pack(pop)
static_assert(sizeof(DeviceBlock) == 104);
static_assert(offsetof(DeviceBlock, mark) == 0 && offsetof(DeviceBlock, kind) == 2);
static_assert(offsetof(DeviceBlock, dpi) == 4 && offsetof(DeviceBlock, paper) == 6);
static_assert(offsetof(DeviceBlock, dc) == 8 && offsetof(DeviceBlock, aborted) == 10);
static_assert(offsetof(DeviceBlock, reserved1) == 12 && offsetof(DeviceBlock, document) == 16);
static_assert(offsetof(DeviceBlock, outputName) == 24 && offsetof(DeviceBlock, reserved2) == 88);

inline constexpr uint16_t kKindDevice = 1, kKindInformation = 2;

// Starts a document on a new job; gives 1 or a failure (0 or below), with nothing left open.
int16_t OpenDocument(DeviceBlock &block, const char *documentName);
// Ends the page drawn so far; gives 1 or a failure, after which the job is deleted.
int16_t ShowPage(DeviceBlock &block);
// Finishes the PDF and closes the job; gives 1 or a failure (the job deleted).
int16_t CloseDocument(DeviceBlock &block);
// The page surface for the platform to draw on.
cairo_surface_t *PageToDrawOn(Document &doc);
// Throws the document and its job away; gives DeleteJob's result.
int16_t DiscardDocument(DeviceBlock &block);

}  // namespace velpdf
