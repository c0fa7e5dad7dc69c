// A print run's abort procedure pumps the messages of a modeless "Printing" box: the user's
// Cancel there, taken while the PDF driver asks at a page's end, stops the job and nothing prints.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "print_test_support.h"
#include "ui_test_support.h"

using namespace plat;

namespace {

// The dialog and abort procedures are plain callbacks with no argument for test data, so they
// share the box and the cancel flag through these globals.
HWND gBox = 0;
bool gCancelled = false;

int16_t PrintingBoxProc(HWND, uint16_t message, WPARAM, LPARAM) {
    // Cancel is the box's only control, so any command counts as a cancel.
    if (message == WM_COMMAND) gCancelled = true;
    return message == WM_COMMAND || message == WM_INITDIALOG;
}

// Handles the messages that are waiting and returns without blocking: 1 lets the job go on, 0
// stops it. The flag is tested before each message, so pumping ends as soon as Cancel has been
// handled.
int16_t PumpingAbort(HDC, int16_t) {
    MSG m;
    while (!gCancelled && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // The box gets first refusal of each message, and only what it does not take is dispatched
        // in the usual way.
        if (!IsDialogMessage(gBox, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    return gCancelled ? 0 : 1;
}

class AbortPumpTest : public uitest::UiTest {};

TEST_F(AbortPumpTest, ACancelInThePrintingBoxStopsTheJobAtThePagesEnd) {
    printtest::PrintScratch scratch;
    std::string out = scratch.file("list.pdf");
    const DialogTemplate *t = uitest::MakeTemplate("PRINTINGBOX", "Printing",
                                                   {{IDCANCEL, "BUTTON", "&Cancel", 10, 10, 40, 14, BS_PUSHBUTTON}},
                                                   80, 40, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    gCancelled = false;
    gBox = CreateDialogIndirectParam(0, t, 0, PrintingBoxProc, 0);
    ASSERT_NE(gBox, 0);
    HDC dc = CreateDC("VELPDF", "PDF", out.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(SetAbortProc(dc, PumpingAbort), 1);
    ASSERT_EQ(Escape(dc, STARTDOC, 11, "KELP - LIST", nullptr), 1);
    EXPECT_TRUE(TextOut(dc, 100, 100, "page one", 8));
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1) << "nobody pressed Cancel yet";
    EXPECT_TRUE(TextOut(dc, 100, 100, "page two", 8));
    // The click is only queued here. It is taken when the next NEWFRAME calls the abort procedure,
    // and StepsLeft at 0 confirms that it was used.
    Play({[] { uitest::Click(GetDlgItem(gBox, IDCANCEL)); }});
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(StepsLeft(), 0);
    // Ending the document still succeeds after the abort, but it must not bring the output file
    // into being.
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DestroyWindow(gBox));
    EXPECT_FALSE(veltest::HostExists(out)) << "a cancelled job printed";
    EXPECT_TRUE(scratch.SpoolFiles().empty());
}

}  // namespace
