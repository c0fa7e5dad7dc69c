// The PDF driver through printer contexts: what is drawn arrives as PDF pages (read back with
// poppler's pdftotext, pdfinfo and pdftoppm), one for each NEWFRAME, on the paper and at the
// resolution of WIN.INI; its escapes; cancelling and aborting leave nothing; file faults give
// the whole document or nothing.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "print_test_support.h"
#include "support/fault_loop.h"

using namespace plat;
using printtest::PrintScratch;
using veltest::HostExists;

namespace {

// The first font prints 12 characters an inch, 6 points each: read back on that grid, character
// column k of a line drawn at x = k * W is column k of the text.
std::string PdfText(const std::string &path) {
    // Errors are merged into the output, so a missing file shows up as poppler's message in the
    // failing check. The path is quoted for the shell and must not contain a single quote.
    return veltest::CommandOutput("pdftotext -layout -fixed 6 '" + path + "' - 2>&1");
}
std::string PdfInfo(const std::string &path) { return veltest::CommandOutput("pdfinfo '" + path + "' 2>&1"); }

// Reads the number after "Pages:" in pdfinfo's report; stoi skips the padding in between. Without
// that line, as for a file that isn't there, the result is -1, which matches no expected count.
int PdfPages(const std::string &path) {
    std::string info = PdfInfo(path);
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// TearDown compares the number of GDI objects with the one noted in SetUp, so a test must delete
// each context, pen, brush and bitmap it makes, or it fails there even when its own checks passed.
class PdfDriverTest : public ::testing::Test {
protected:
    void SetUp() override { objectsBefore = GdiObjectCount(); }
    void TearDown() override {
        EXPECT_EQ(GdiObjectCount(), objectsBefore);
        EXPECT_EQ(OpenJobCount(), 0);
        EXPECT_EQ(FindLoadedModule("VELPDF.DRV"), 0) << "a context kept the driver loaded";
    }
    // The port is the output: a path, or "FILE:" for the spool directory. The result is 0 when the
    // context is refused, and otherwise a context the test must delete.
    HDC Pdf(const std::string &port) { return CreateDC("VELPDF", "PDF", port.c_str(), nullptr); }
    PrintScratch scratch;
    // Must stay declared after scratch, which it uses: members are built in the order of their
    // declaration.
    std::string out = scratch.file("out.pdf");
    int objectsBefore = 0;
};

TEST_F(PdfDriverTest, TextDrawnOnEachFrameBecomesAPageOfA4At300Dpi) {
    HDC dc = Pdf(out);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    // A4 is 210 by 297 mm: 210 / 25.4 * 300 is 2480.3 and 297 / 25.4 * 300 is 3507.9, so the sizes
    // are rounded to the nearest pixel, not cut.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    int w = tm.tmAveCharWidth, h = 300 / 6;
    EXPECT_EQ(w, 25);

    ASSERT_EQ(Escape(dc, STARTDOC, 11, "KELP - LIST", nullptr), 1);
    RECT heading{300, 2 * 50, 7 * 300, 3 * 50};
    EXPECT_GT(DrawText(dc, "KELP - LIST", -1, &heading, DT_CENTER | DT_SINGLELINE), 0);
    EXPECT_TRUE(TextOut(dc, w, 4 * h, "FILE NAME", 9));
    // FILE NAME fills columns 1 to 9, so a start at column 11 leaves one blank between the two,
    // and the line reads back as " FILE NAME TITLE".
    EXPECT_TRUE(TextOut(dc, 11 * w, 4 * h, "TITLE", 5));
    EXPECT_TRUE(TextOut(dc, w, 6 * h, "*SAMPLE1  Purchase order", 24));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(TextOut(dc, w, 6 * h, "SAMPLE2   Second page line", 26));
    RECT number{300, 68 * 50, 7 * 300, 69 * 50};
    EXPECT_GT(DrawText(dc, "Page 2", -1, &number, DT_CENTER | DT_SINGLELINE), 0);
    // This closes page 2. ENDDOC must not add a blank third page after it, as the count below is
    // exactly 2.
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));

    EXPECT_EQ(PdfPages(out), 2);
    std::string info = PdfInfo(out);
    // These are 210 and 297 mm in points of 1/72 inch. The page size follows the paper and not the
    // rounded pixels, since 2480 / 300 * 72 would give 595.2.
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("KELP - LIST"), std::string::npos) << "the document's name is its title";
    std::string text = PdfText(out);
    size_t pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos) << text;
    std::string first = text.substr(0, pageBreak), second = text.substr(pageBreak + 1);
    EXPECT_NE(first.find("KELP - LIST"), std::string::npos) << text;
    EXPECT_NE(first.find("\n FILE NAME TITLE\n"), std::string::npos) << text;
    EXPECT_NE(first.find("\n *SAMPLE1  Purchase order\n"), std::string::npos) << text;
    EXPECT_LT(first.find("KELP - LIST"), first.find("FILE NAME"));
    EXPECT_LT(first.find("FILE NAME"), first.find("*SAMPLE1"));
    EXPECT_NE(second.find(" SAMPLE2   Second page line\n"), std::string::npos) << text;
    EXPECT_NE(second.find("Page 2"), std::string::npos) << text;
    EXPECT_EQ(first.find("SAMPLE2"), std::string::npos);
    EXPECT_TRUE(scratch.SpoolFiles().empty());
}

TEST_F(PdfDriverTest, PaperAndResolutionComeFromWinIni) {
    scratch.SetIni("[VelPdf]\nPaper=letter\nResolution=150\n");
    HDC dc = Pdf(out);
    ASSERT_NE(dc, 0);
    // Letter is 8.5 by 11 inches: 8.5 * 150 = 1275 and 11 * 150 = 1650. GETPHYSPAGESIZE must
    // agree, so the whole sheet counts as printable.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1275);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1650);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 150);
    POINT size{};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(size.x, 1275);
    EXPECT_EQ(size.y, 1650);
    ASSERT_EQ(Escape(dc, STARTDOC, 3, "Doc", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 150, 150, "Letter page", 11));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_NE(PdfInfo(out).find("612 x 792 pts (letter)"), std::string::npos) << PdfInfo(out);

    // A resolution that is not a whole number in range keeps the default.
    for (const char *bad : {"0", "-300", "71", "1201", "300dpi", "99999"}) {
        // 71 and 1201 test the two ends of the range from outside, and 99999 is more than 16 bits
        // can hold.
        SCOPED_TRACE(bad);
        scratch.SetIni(std::string("[VelPdf]\nResolution=") + bad + "\n");
        HDC other = Pdf(out);
        ASSERT_NE(other, 0);
        EXPECT_EQ(GetDeviceCaps(other, LOGPIXELSY), 300);
        EXPECT_TRUE(DeleteDC(other));
    }
}

// The colour of the page's pixel at x, y of a PNG.
uint32_t PngPixel(cairo_surface_t *png, int x, int y) {
    const unsigned char *data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    // The stride is in bytes and may exceed the width times 4, so rows are stepped by it. The mask
    // drops the top byte, leaving 0xRRGGBB. Nothing is checked here: x and y must lie inside the
    // image, and its format must use 32 bits a pixel.
    return *reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride + x * 4) & 0x00FFFFFF;
}

TEST_F(PdfDriverTest, RectanglesLinesAndBitmapsArePrintedWhereTheyWereDrawn) {
    scratch.SetIni("[VelPdf]\nResolution=100\n");  // 827 x 1169 pixels
    HDC dc = Pdf(out);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(Escape(dc, STARTDOC, 3, "Doc", nullptr), 1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT box{100, 100, 200, 150};
    EXPECT_EQ(FillRect(dc, &box, red), 1);
    HGDIOBJ pen = CreatePen(PS_SOLID, 4, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    EXPECT_TRUE(MoveTo(dc, 100, 300));
    EXPECT_TRUE(LineTo(dc, 500, 300));
    // With the default pen back, the rectangle below gets a thin black frame instead of a blue one
    // four pixels wide.
    SelectObject(dc, oldPen);
    EXPECT_TRUE(Rectangle(dc, 300, 100, 400, 200));  // white inside, black frame
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT framed{100, 400, 200, 500};
    EXPECT_EQ(FrameRect(dc, &framed, black), 1);
    EXPECT_TRUE(PatBlt(dc, 500, 100, 50, 50, BLACKNESS));
    RECT inverted{520, 100, 600, 150};  // half on the black square, half on white paper
    // The black square spans x from 500 to 550. Inverting 520 to 600 leaves 500 to 520 black,
    // turns 520 to 550 white and 550 to 600 black; the pixels at 510, 530 and 580 check one part
    // each.
    InvertRect(dc, &inverted);
    EXPECT_EQ(SetPixel(dc, 700, 900, RGB(0, 0, 0)), RGB(0, 0, 0));

    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, 10, 10};
    FillRect(memory, &all, green);
    // Each source pixel becomes 10 by 10 on the page, so the green spans 600 to 700: x = 650 is
    // inside and x = 710 outside.
    EXPECT_TRUE(StretchBlt(dc, 600, 600, 100, 100, memory, 0, 0, 10, 10, SRCCOPY));
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteObject(green);
    DeleteDC(memory);
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteObject(red);
    DeleteObject(pen);
    EXPECT_TRUE(DeleteDC(dc));

    // Rendered at the same 100 pixels an inch, the pixels match the drawing's coordinates.
    veltest::CommandOutput("pdftoppm -r 100 -png -singlefile '" + out + "' '" + scratch.file("page") + "'");
    // With -singlefile, pdftoppm adds ".png" to the name but no page number.
    cairo_surface_t *png = cairo_image_surface_create_from_png(scratch.file("page.png").c_str());
    // On failure cairo returns a surface in an error state, not null, so the status is checked
    // before any pixel is read.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 827);
    EXPECT_EQ(PngPixel(png, 150, 125), 0xFF0000u);
    EXPECT_EQ(PngPixel(png, 250, 125), 0xFFFFFFu);
    EXPECT_EQ(PngPixel(png, 300, 300), 0x0000FFu);
    EXPECT_EQ(PngPixel(png, 300, 320), 0xFFFFFFu);
    EXPECT_EQ(PngPixel(png, 300, 150), 0x000000u);  // the frame
    EXPECT_EQ(PngPixel(png, 350, 150), 0xFFFFFFu);
    EXPECT_EQ(PngPixel(png, 100, 450), 0x000000u);  // the one-pixel frame
    EXPECT_EQ(PngPixel(png, 150, 450), 0xFFFFFFu);
    EXPECT_EQ(PngPixel(png, 510, 125), 0x000000u);  // black, not inverted
    EXPECT_EQ(PngPixel(png, 530, 125), 0xFFFFFFu);  // black inverted
    EXPECT_EQ(PngPixel(png, 580, 125), 0x000000u);  // white inverted
    EXPECT_EQ(PngPixel(png, 700, 900), 0x000000u);
    EXPECT_EQ(PngPixel(png, 650, 650), 0x00FF00u);
    EXPECT_EQ(PngPixel(png, 710, 650), 0xFFFFFFu);
    cairo_surface_destroy(png);
}

TEST_F(PdfDriverTest, TheEscapesOfAPrintRun) {
    HDC dc = Pdf(out);
    ASSERT_NE(dc, 0);
    for (int16_t escape : {NEWFRAME, ABORTDOC, FLUSHOUTPUT, QUERYESCSUPPORT, SETABORTPROC, STARTDOC, ENDDOC,
                           GETPHYSPAGESIZE, GETPRINTINGOFFSET})
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &escape, nullptr), 1) << escape;
    // The literals are given the type int16_t because the elements of a braced list in a
    // range-based for must share one type.
    for (int16_t escape : {int16_t{0}, NEXTBAND, DRAFTMODE, PASSTHROUGH, int16_t{99}})
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &escape, nullptr), 0) << escape;
    // Without an input there is no escape to look up, and the answer is "not supported", 0, where
    // the calls below fail with -1.
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Escape(dc, STARTDOC, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), -1) << "no document";
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, nullptr), -1);
    // Starting from 5, 5 shows that the zeros below were written by the driver.
    POINT offset{5, 5};
    EXPECT_EQ(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.y, 0);
    EXPECT_EQ(Escape(dc, FLUSHOUTPUT, 0, nullptr, nullptr), 1);

    // STARTDOC with a document open ends it first: the first document prints.
    ASSERT_EQ(Escape(dc, STARTDOC, 5, "First", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 100, 100, "first document", 14));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, STARTDOC, 6, "Second", nullptr), 1);
    // The output is read while the second document is open: the first must already be complete,
    // and the second must not have touched the file yet.
    EXPECT_EQ(PdfPages(out), 1);
    EXPECT_NE(PdfText(out).find("first document"), std::string::npos);
    // ABORTDOC throws the second away: the first's output is left as it was.
    EXPECT_TRUE(TextOut(dc, 100, 100, "second document", 15));
    EXPECT_EQ(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 1);
    EXPECT_NE(PdfText(out).find("first document"), std::string::npos);
    EXPECT_TRUE(scratch.SpoolFiles().empty());

    // DISABLE with a document open ends it: it prints.
    std::filesystem::remove(out);
    // The old file is gone, so the text found below can only come from this document.
    ASSERT_EQ(Escape(dc, STARTDOC, 5, "Third", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 100, 100, "third document", 14));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_NE(PdfText(out).find("third document"), std::string::npos);

    // An information context measures but prints nothing.
    HDC ic = CreateIC("VELPDF", "PDF", out.c_str(), nullptr);
    ASSERT_NE(ic, 0);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
    EXPECT_EQ(Escape(ic, STARTDOC, 3, "Doc", nullptr), -1);
    EXPECT_FALSE(TextOut(ic, 0, 0, "x", 1));
    EXPECT_TRUE(DeleteDC(ic));
}

// An abort procedure is a plain function with no pointer to the test's data, so the test steers
// and watches it through these globals. They keep their values between tests and must be reset
// before use.
bool gCancel = false;
int gAsked = 0;
// Zero asks the driver to stop, anything else to go on.
int16_t CancellingAbort(HDC, int16_t) {
    ++gAsked;
    return gCancel ? 0 : 1;
}

TEST_F(PdfDriverTest, AnAbortProcedureThatSaysStopLeavesNothingPrinted) {
    HDC dc = Pdf(out);
    ASSERT_NE(dc, 0);
    gCancel = false;
    gAsked = 0;
    ASSERT_EQ(SetAbortProc(dc, CancellingAbort), 1);
    ASSERT_EQ(Escape(dc, STARTDOC, 3, "Doc", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 100, 100, "page one", 8));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    // STARTDOC and TextOut didn't ask; the one question came from NEWFRAME.
    EXPECT_EQ(gAsked, 1);
    gCancel = true;
    EXPECT_TRUE(TextOut(dc, 100, 100, "page two", 8));
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_FALSE(TextOut(dc, 100, 100, "page three", 10)) << "the document has ended";
    // The cancelled state lasts until ENDDOC: a further NEWFRAME reports the abort again, the
    // first ENDDOC acknowledges it with 1, and the second finds no document and gives -1. Page one
    // was finished before the cancel, yet it is dropped too.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1) << "the cancelled document is over";
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), -1);
    EXPECT_FALSE(HostExists(out));
    EXPECT_TRUE(scratch.SpoolFiles().empty());
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PdfDriverTest, APdfKeptInTheSpoolDirectoryIsNamedAsOne) {
    HDC dc = Pdf("FILE:");
    ASSERT_NE(dc, 0);
    ASSERT_EQ(Escape(dc, STARTDOC, 3, "../../Doc", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 100, 100, "kept", 4));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));
    auto files = scratch.SpoolFiles();
    // Stops the test before files[0] is read from an empty list. The names are relative to the
    // spool directory.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(files[0]).extension(), ".pdf");
    EXPECT_EQ(files[0].find("Doc"), std::string::npos) << "the document's name is no part of a file name";
    EXPECT_EQ(PdfPages(scratch.spool() + "/" + files[0]), 1);
}

TEST_F(PdfDriverTest, OutputNamesOf63CharactersAreTakenLongerOnesRefused) {
    std::string dir = scratch.path() + "/";
    // The padding fills what the directory and the four characters of ".pdf" leave: with a
    // 20-character dir, 39 letters make 20 + 39 + 4 = 63. The subtraction is unsigned, so dir may
    // have at most 59 characters.
    std::string name63 = dir + std::string(63 - dir.size() - 4, 'n') + ".pdf";
    ASSERT_EQ(name63.size(), 63u);
    HDC dc = Pdf(name63);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(Escape(dc, STARTDOC, 3, "Doc", nullptr), 1);
    // Nothing was drawn, but the frame still counts as a page, so the file has one blank page.
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(PdfPages(name63), 1);
    EXPECT_EQ(Pdf(name63 + "x"), 0);
    EXPECT_EQ(Pdf(std::string(200, 'x')), 0);
}

TEST_F(PdfDriverTest, AJobThatCannotBeSpooledFailsTheDocumentStart) {
    veltest::WriteText(scratch.file("WIN.INI"), "[VelPrint]\nSpoolDir=" + scratch.file("missing") + "\n");
    HDC dc = Pdf(out);
    // Making the context succeeds, because the missing spool directory matters only once STARTDOC
    // opens a job. The failed start leaves no document, so ENDDOC gives -1.
    ASSERT_NE(dc, 0);
    EXPECT_LE(Escape(dc, STARTDOC, 3, "Doc", nullptr), 0);
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), -1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(HostExists(out));
}

TEST_F(PdfDriverTest, FileFaultsGiveTheWholeDocumentOrNothing) {
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        std::error_code ec;
        std::filesystem::remove(out, ec);
        HDC dc = Pdf(out);
        ASSERT_NE(dc, 0);
        // Armed only after the context is made, so that the faults strike the print job and not
        // the loading of the driver.
        point.Arm();
        int16_t result = Escape(dc, STARTDOC, 3, "Doc", nullptr);
        if (result > 0) {
            TextOut(dc, 100, 100, "faulty page", 11);
            result = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        }
        // A failed start or frame is followed by ABORTDOC, but a failed ENDDOC is not, so ENDDOC
        // has to remove the partial output by itself.
        if (result > 0) result = Escape(dc, ENDDOC, 0, nullptr, nullptr);
        else Escape(dc, ABORTDOC, 0, nullptr, nullptr);
        bool fired = point.Fired();
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_EQ(OpenFileCount(), 0);
        EXPECT_TRUE(scratch.SpoolFiles().empty());
        // The escapes' result decides, not whether the fault fired: a job that reports success
        // must be complete even if a fault struck on the way.
        if (result > 0) {
            EXPECT_EQ(PdfPages(out), 1);
            EXPECT_NE(PdfText(out).find("faulty page"), std::string::npos);
        } else {
            // A failure is accepted only when an injected fault explains it.
            EXPECT_TRUE(fired);
            EXPECT_FALSE(HostExists(out)) << "a partial document was left";
        }
    });
}

}  // namespace
