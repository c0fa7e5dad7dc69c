// Printer contexts over a test driver: ENABLE in its order, capabilities and metrics from the
// device information, escapes to CONTROL, the abort procedure, DISABLE at the end, drawing on the
// driver's page, and every way a context cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "print_test_support.h"
#include "test_driver.h"

using namespace plat;

namespace {

// The fixture holds its own reference to the test driver, so the log and the pixel reader stay
// valid after a context is deleted. A context adds a second reference, and TearDown expects the
// count to be back at 1.
class PrinterDcTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = LoadModule("TESTPRN.DRV");
        // Module handles start at 32; smaller values are error codes.
        ASSERT_GE(driver, 32);
        // Exports are found by name and cast without a check of their type, so these signatures
        // must be kept in step with the test driver's.
        auto logOf = reinterpret_cast<TestDriverLog *(*)()>(GetModuleProc(driver, "TESTDRIVERLOG"));
        pixel = reinterpret_cast<int32_t (*)(int, int)>(GetModuleProc(driver, "TESTDRIVERPIXEL"));
        ASSERT_TRUE(logOf && pixel);
        log = logOf();
        *log = TestDriverLog{};
        objectsBefore = GdiObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(GdiObjectCount(), objectsBefore) << "a context or its font was not freed";
        EXPECT_EQ(ModuleReferenceCount(driver), 1) << "a context kept its driver loaded";
        FreeModule(driver);
    }
    printtest::PrintScratch scratch;
    HINSTANCE driver = 0;
    TestDriverLog *log = nullptr;
    int32_t (*pixel)(int, int) = nullptr;
    int objectsBefore = 0;
};

TEST_F(PrinterDcTest, CreatingAskForTheInformationThenTheBlockAndDeletingDisables) {
    HDC dc = CreateDC("testprn", "Test Printer", "LPT1:", nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_TRUE(IsPrinterDC(dc));
    // One reference is the fixture's and one the context's. The name was given in lower case and
    // still found the module already loaded.
    EXPECT_EQ(ModuleReferenceCount(driver), 2);
    // ENABLE is called twice: first to fill in the device information, then with style 0 to set up
    // the device block. Only the second call is paired with a DISABLE, hence the single one
    // counted below.
    EXPECT_EQ(log->styles, (std::vector<uint16_t>{kEnableInquire, 0}));
    EXPECT_EQ(log->deviceType, "Test Printer");
    EXPECT_EQ(log->outputName, "LPT1:");
    EXPECT_EQ(log->disables, 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(log->disables, 1);
    EXPECT_FALSE(IsPrinterDC(dc));

    HDC ic = CreateIC("TESTPRN", "Test Printer", "LPT1:", nullptr);
    ASSERT_NE(ic, 0);
    EXPECT_EQ(log->styles.back(), kEnableInfoContext);
    EXPECT_TRUE(DeleteDC(ic));
}

TEST_F(PrinterDcTest, CapabilitiesAndMetricsComeFromTheDeviceInformation) {
    TestDriverSetup setup;
    setup.dpi = 300;
    setup.pageWidth = 2480;
    setup.pageHeight = 3508;
    HDC dc = CreateDC("TESTPRN", "Test Printer", "FILE:", &setup);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, DRIVERVERSION), kDeviceInfoVersion);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    // 2480 pixels at 300 an inch are 209.97 mm, and the fraction is cut, not rounded.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 209);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PDEVICESIZE), 40);
    // A capability's index is a byte offset into the device information, so only even offsets
    // inside it give a value, and the others give 0.
    EXPECT_EQ(GetDeviceCaps(dc, 103), 0);   // odd: not a word of the information
    EXPECT_EQ(GetDeviceCaps(dc, 104), 0);   // past its end
    EXPECT_EQ(GetDeviceCaps(dc, -2), 0);

    // 10 points at 300 pixels an inch, 12 characters an inch: a line of 6 to the inch fits.
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmAveCharWidth, 25);
    // Ten points are 10 / 72 * 300 = 41.7 pixels, and six lines an inch leave 50 for each line.
    EXPECT_GE(tm.tmHeight, 40);
    EXPECT_LE(tm.tmHeight, 50);
    // The lowest bit is set for fonts of variable pitch, despite the name GDI gives it.
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0) << "the first font is of fixed pitch";
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "0123456789", 10)), 250);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrinterDcTest, ADeviceTooCoarseForTextHasNoCharacters) {
    TestDriverSetup setup;
    setup.dpi = 1;
    HDC dc = CreateDC("TESTPRN", "Coarse", "FILE:", &setup);
    ASSERT_NE(dc, 0);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // A twelfth of an inch at 1 pixel an inch is less than a pixel. The context is made all the
    // same, so code that divides by these metrics must be ready for zero.
    EXPECT_EQ(tm.tmAveCharWidth, 0);
    EXPECT_EQ(tm.tmHeight, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 1);
    EXPECT_TRUE(DeleteDC(dc));
}

int16_t gAbortAnswer = 1;
std::vector<std::pair<HDC, int16_t>> gAbortCalls;
// Notes each call's context and code, so a test can check who was asked and with what, and gives
// the answer the test has set.
int16_t RecordingAbort(HDC dc, int16_t code) {
    gAbortCalls.emplace_back(dc, code);
    return gAbortAnswer;
}

TEST_F(PrinterDcTest, EscapesGoToControlAndTheAbortProcedureAnswersQueryAbort) {
    HDC dc = CreateDC("TESTPRN", "Test Printer", "FILE:", nullptr);
    ASSERT_NE(dc, 0);
    // The input is a 16-bit number, low byte first. The test driver answers 1000 plus the escape's
    // number here, which proves that the call reached its CONTROL.
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, "\x0a\x00", nullptr), 1000 + QUERYESCSUPPORT);
    EXPECT_EQ(Escape(dc, 77, 0, nullptr, nullptr), 1077);

    // Without a procedure printing goes on; the driver sees the context's handle.
    EXPECT_EQ(QueryAbort(dc, 0), 1);
    gAbortCalls.clear();
    EXPECT_EQ(SetAbortProc(dc, RecordingAbort), 1);
    EXPECT_EQ(log->abortDc, dc);
    gAbortAnswer = 1;
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    gAbortAnswer = 0;
    // The driver's NEWFRAME asks through QueryAbort, which calls the procedure with code 0; its
    // answer of 0 comes back as SP_APPABORT.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(gAbortCalls, (std::vector<std::pair<HDC, int16_t>>{{dc, 0}, {dc, 0}}));
    EXPECT_EQ(QueryAbort(dc, 5), 0);
    EXPECT_EQ(gAbortCalls.back().second, 5);

    // The escape form with the procedure as its input, and removing it.
    gAbortAnswer = 1;
    EXPECT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void *>(&RecordingAbort), nullptr), 1);
    EXPECT_EQ(QueryAbort(dc, 0), 1);
    EXPECT_EQ(Escape(dc, SETABORTPROC, 0, nullptr, nullptr), 1);
    // Emptied first, so that an empty list afterwards shows the removed procedure wasn't called.
    gAbortCalls.clear();
    EXPECT_EQ(QueryAbort(dc, 0), 1);
    EXPECT_TRUE(gAbortCalls.empty());
    EXPECT_TRUE(DeleteDC(dc));

    // Not a printer's context: escapes are not supported, nothing asks to stop.
    HDC memory = CreateCompatibleDC(0);
    EXPECT_EQ(Escape(memory, STARTDOC, 4, "Doc", nullptr), 0);
    EXPECT_EQ(QueryAbort(memory, 0), 1);
    DeleteDC(memory);
    EXPECT_EQ(QueryAbort(0, 0), 1);
}

TEST_F(PrinterDcTest, TheGdiCallsDrawOnTheDriversPageAndFailWithoutOne) {
    HDC dc = CreateDC("TESTPRN", "Test Printer", "FILE:", nullptr);
    ASSERT_NE(dc, 0);
    RECT r{10, 10, 30, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(dc, &r, red), 0) << "no document, no page";
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));

    ASSERT_EQ(Escape(dc, STARTDOC, 4, "Doc", nullptr), 1);
    EXPECT_EQ(FillRect(dc, &r, red), 1);
    // The right and bottom edges are left out: the box from 10, 10 to 30, 20 ends at pixel 29, 19.
    // Pixels read as 0xRRGGBB, while RGB() keeps red in the low byte.
    EXPECT_EQ(pixel(10, 10), 0xFF0000);
    EXPECT_EQ(pixel(29, 19), 0xFF0000);
    EXPECT_EQ(pixel(30, 20), 0xFFFFFF);
    SetViewportOrg(dc, 100, 0);  // the mapping moves drawing on a printer as on a screen
    EXPECT_TRUE(MoveTo(dc, 0, 50));
    EXPECT_TRUE(LineTo(dc, 20, 50));
    // Moved by 100, the line runs from x = 100 to 120 without its end point, so 110 is black and
    // 120 still white.
    EXPECT_EQ(pixel(110, 50), 0x000000);
    EXPECT_EQ(pixel(120, 50), 0xFFFFFF);
    // Without this reset the text and bitmaps below would land 100 pixels to the right of where
    // they are checked.
    SetViewportOrg(dc, 0, 0);
    EXPECT_TRUE(TextOut(dc, 40, 60, "WWW", 3));
    int dark = 0;
    for (int x = 40; x < 120; ++x)
        for (int y = 60; y < 100; ++y) dark += pixel(x, y) == 0;
    EXPECT_GT(dark, 50) << "the text left black pixels";

    // A bitmap copied on: its pixels, and nothing outside the source.
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 4, 4};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(memory, &all, blue);
    // Asks for 8 by 8 from a 4 by 4 bitmap: only 150 to 153 are painted, and 155 stays paper.
    // StretchBlt below scales the same bitmap, so its copy reaches 177.
    EXPECT_TRUE(BitBlt(dc, 150, 10, 8, 8, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(pixel(150, 10), 0x0000FF);
    EXPECT_EQ(pixel(153, 13), 0x0000FF);
    EXPECT_EQ(pixel(155, 15), 0xFFFFFF);
    EXPECT_TRUE(StretchBlt(dc, 170, 10, 8, 8, memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(pixel(177, 17), 0x0000FF);
    EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 4, dc, 0, 0, SRCCOPY)) << "a printer is no source";
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(blue);
    DeleteDC(memory);
    EXPECT_EQ(GetPixel(dc, 10, 10), 0xFFFFFFFFu) << "a printer's pixels are not read back";

    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_EQ(FillRect(dc, &r, red), 0);
    DeleteObject(red);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrinterDcTest, AContextThatCannotBeMadeGivesZeroAndLeavesNothingLoaded) {
    struct Case {
        const char *driver;
        TestDriverSetup setup;
        bool enableCalled;
    };
    TestDriverSetup failInquire, failEnable, noBlock, hugeBlock;
    failInquire.failInquire = true;
    failEnable.failEnable = true;
    noBlock.blockSize = 0;
    hugeBlock.blockSize = 0x7FFF;
    // The first names break the rule for driver names, such as TOOLONGNM with nine characters
    // where DOS allows eight. ENABLE must not be reached for them, nor for a driver that is absent
    // or incomplete.
    const Case cases[] = {
        {"", {}, false},
        {"TOOLONGNM", {}, false},
        {"../TESTPRN", {}, false},
        {"TESTPRN.DRV", {}, false},
        {"TEST PRN", {}, false},
        {"NOSUCH", {}, false},
        {"NOCTRL", {}, false},  // lacks CONTROL
        {"TESTPRN", failInquire, true},
        {"TESTPRN", failEnable, true},
        {"TESTPRN", noBlock, true},
        {"TESTPRN", hugeBlock, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.driver);
        // Cleared for each case, so the log shows whether this case's two calls reached ENABLE.
        log->styles.clear();
        EXPECT_EQ(CreateDC(c.driver, "Device", "FILE:", &c.setup), 0);
        EXPECT_EQ(CreateIC(c.driver, "Device", "FILE:", &c.setup), 0);
        EXPECT_EQ(!log->styles.empty(), c.enableCalled);
        EXPECT_EQ(FindLoadedModule("NOCTRL.DRV"), 0);
    }
    EXPECT_EQ(CreateDC(nullptr, "Device", "FILE:", nullptr), 0);
}

TEST(DefaultPrinter, TheDeviceValueSplitsIntoThreeFieldsOrIsRefused) {
    printtest::PrintScratch scratch;
    struct Case {
        std::string value;
        bool ok;
        const char *device, *driver, *port;
    };
    // Kept in a variable that outlives the table, because a case holds a pointer into it. With
    // ",VELP,F:" it makes 56 + 8 = 64 characters, the longest value accepted.
    const std::string longDevice(56, 'D');
    // Only the first two commas split the value, so "A,B,C,D" has the port "C,D". Blanks around a
    // field are trimmed, and an empty field refuses the whole value.
    const Case cases[] = {
        {"PostScript Printer,PSCRIPT,LPT1:", true, "PostScript Printer", "PSCRIPT", "LPT1:"},
        {" PDF , VELPDF , FILE: ", true, "PDF", "VELPDF", "FILE:"},
        {"A,B,C,D", true, "A", "B", "C,D"},
        {longDevice + ",VELP,F:", true, longDevice.c_str(), "VELP", "F:"},  // 64 characters
        {longDevice + ",VELP,FI:", false, "", "", ""},                        // 65
        {"", false, "", "", ""},
        {"OnlyOneField", false, "", "", ""},
        {"Two,Fields", false, "", "", ""},
        {"Device,,LPT1:", false, "", "", ""},
        {",VELPDF,FILE:", false, "", "", ""},
        {"Device,VELPDF,", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        scratch.SetIni("[windows]\ndevice=" + c.value + "\n");
        DefaultPrinter p;
        ASSERT_EQ(GetDefaultPrinter(&p), c.ok);
        // For a refused value only the result is checked, not what is left in p.
        if (!c.ok) continue;
        EXPECT_STREQ(p.device, c.device);
        EXPECT_STREQ(p.driver, c.driver);
        EXPECT_STREQ(p.port, c.port);
    }
    scratch.SetIni("");
    DefaultPrinter p;
    EXPECT_FALSE(GetDefaultPrinter(&p)) << "no device key at all";
    EXPECT_FALSE(GetDefaultPrinter(nullptr));
}

}  // namespace
