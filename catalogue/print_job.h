// One print run of the catalogue list on the default printer: the printer context, the page
// geometry, the "Printing" box and the abort procedure that keeps the box answering.
//
// Geometry, in device pixels of the printer:
//   D  logical pixels an inch of the vertical axis      H = D / 6, the line height
//   W  the average character width of the first font    P = vertical resolution / H lines a page
//   B = P - 8, the last body line                        columns x1 = W, x2 = 11 W, x3 = 52 W,
//                                                        x4 = 65 W; character k at x1 + k W
// Page: "KELP - LIST" centred from x = D to 7 D on y = 2 H; the body from y = 4 H as line 1 (brief:
// column headings on 4 H, the body from 6 H as line 3); "Page N" centred on y = (P - 2) H, drawn
// once the page reaches line B or when the job ends before it.
//
// A job ends in one of three ways, after which `running` is false and nothing of it is left:
//   EndPrintJob        the last page and the document are ended: the list prints
//   the user's Cancel  the next page end stops the document; nothing more is printed
//   a failure          reported with its code; the document is aborted, so nothing prints
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace catalogue {

enum class PrintFormat { Brief, Comprehensive };

struct PrintJob {
    plat::HDC dc = 0;
    int dpi = 0;           // D
    int charWidth = 0;     // W
    int lineHeight = 0;    // H
    int pageLines = 0;     // P
    int lastBodyLine = 0;  // B
    int line = 1;          // the line the next text goes on, from 1
    int y = 0;
    int page = 0;
    uint32_t recordsPrinted = 0;
    uint32_t recordCount = 0;  // of the catalogue when the job started
    bool cancelled = false;
    bool running = false;
    bool documentOpen = false;
    plat::HWND box = 0;     // the "Printing" box while it is shown
    plat::HWND dialog = 0;  // the print dialog that runs the job
    PrintFormat format = PrintFormat::Brief;
};

PrintJob &Job();

// Opens the catalogue at record 0, lets the user confirm the default printer's set-up, creates
// its context and the "Printing" box and starts the document with its first heading. false when
// no job runs: a failure was reported, or the user declined the set-up.
bool StartPrintJob(plat::HWND dialog, PrintFormat format);
// Prints catalogue record n (from 0) of the open table, unless it is removed from its category.
// false when the job has ended (a failure, or a cancel at a page end).
bool PrintRecord(int32_t n);
// Ends the last page and the document; the list prints.
void EndPrintJob();
// Gives the job up after a failure reported elsewhere: nothing of it prints. With a code, the
// code is reported first.
void GiveUpPrintJob(uint16_t code = 0);

int16_t PrintAbortProc(plat::HDC dc, int16_t code);

}  // namespace catalogue
