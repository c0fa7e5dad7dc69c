// Print runs on VELPRN.DRV through the platform's printer contexts and spooler: the bytes sent
// arrive unchanged with the default printer's page-end texts, every escape of a run, a second
// STARTDOC, ABORTDOC, and DeleteDC with a job still open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "print_run_support.h"

using namespace plat;
using prntest::EscapeNoInput;
using prntest::EveryByte;
using prntest::OpenPassThrough;
using prntest::PassThrough;
using prntest::PrintScratch;
using prntest::StartDoc;

namespace {

// Two line ends of 2 bytes around 8 letters make 12 bytes, the result that NEWFRAME gives for this
// page end.
constexpr char kShowPage[] = "\r\nshowpage\r\n";

// A global, because the abort procedure is a plain function with no argument to carry state. A
// test that reads it must set it to 0 first.
int abortCalls = 0;
int16_t CountingAbort(HDC, int16_t) {
    ++abortCalls;
    // A nonzero answer lets the printing go on.
    return 1;
}

struct PageEndCase {
    const char *device;  // [windows] device=
    std::string pageEnd;
};

TEST(PrintRun, TheBytesArriveUnchangedWithTheDefaultPrintersPageEnds) {
    // The driver's name in the second field of device= decides the page end, not the printer's
    // name before it. The whole name must match: PSCRIPT2 and PSCRIP both get the form feed.
    const PageEndCase cases[] = {
        {prntest::kPostScriptPrinter, kShowPage},
        {"Apple LaserWriter,pscript,COM1:", kShowPage},          // compared in upper case
        {"PostScript Printer, PSCRIPT, LPT1:", kShowPage},       // blanks after the commas
        {"PostScript Printer,PSCRIPT LPT1:", kShowPage},         // the driver ends at a blank
        {"PostScript Printer,PSCRIPT", kShowPage},               // no port
        {prntest::kLaserPrinter, "\f"},
        {"PostScript Printer,PSCRIPT2,LPT1:", "\f"},
        {"PostScript Printer,PSCRIP,LPT1:", "\f"},
        {"PostScript Printer", "\f"},                            // one field
        {"", "\f"},                                              // no default printer
        // Only the first 64 characters are read: the driver's name is cut to "PSCR".
        {"A printer with a name long enough to leave four of its driver,PSCRIPT,LPT1:", "\f"},
    };
    for (const PageEndCase &c : cases) {
        SCOPED_TRACE(std::string("device=") + c.device);
        // A new scratch directory for each case brings its own device= line and an empty spool
        // directory, so the single file expected below belongs to this case.
        PrintScratch dir(c.device);
        HDC dc = OpenPassThrough("FILE:");
        ASSERT_NE(dc, 0);
        std::string page1 = "%!PS-Adobe-2.0\n" + EveryByte(600, 1), page2 = EveryByte(300, 9);
        ASSERT_EQ(StartDoc(dc), 1);
        EXPECT_EQ(PassThrough(dc, page1), static_cast<int16_t>(page1.size()));
        // NEWFRAME returns the length of the text it wrote, 12 for the PostScript page end and 1
        // for a form feed.
        EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), static_cast<int16_t>(c.pageEnd.size()));
        // The second page is sent in two parts, 100 and 200 bytes, to show that nothing is put
        // between pass-throughs.
        EXPECT_EQ(PassThrough(dc, page2.substr(0, 100)), 100);
        EXPECT_EQ(PassThrough(dc, page2.substr(100)), 200);
        EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), static_cast<int16_t>(c.pageEnd.size()));
        EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
        EXPECT_TRUE(DeleteDC(dc));
        // One page end stands after each NEWFRAME, and ENDDOC adds nothing of its own.
        EXPECT_EQ(dir.SpoolContents(), std::vector<std::string>{page1 + c.pageEnd + page2 + c.pageEnd});
        EXPECT_EQ(OpenJobCount(), 0);
    }
}

TEST(PrintRun, APortNamingAFileGetsTheBytesAndNoSpoolFileStays) {
    PrintScratch dir(prntest::kLaserPrinter);
    HDC dc = OpenPassThrough("OUT.PRN");
    ASSERT_NE(dc, 0);
    // The literal is split because E is a hex digit: written together, it would be read as part of
    // the \x escape.
    std::string data = "\x1B" "E" + EveryByte(2000, 3);
    ASSERT_EQ(StartDoc(dc), 1);
    // The 2002 bytes go out as three pieces of 512 and a last one of 466.
    for (size_t at = 0; at < data.size(); at += 512)
        ASSERT_GT(PassThrough(dc, std::string_view(data).substr(at, 512)), 0);
    EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), 1);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    DeleteDC(dc);
    EXPECT_EQ(veltest::ReadText(dir.file("OUT.PRN")), data + "\f");
    // With a file as the port, the finished job's data ends up in that file and its spool file is
    // removed.
    EXPECT_TRUE(dir.SpoolFiles().empty());
}

TEST(PrintRun, EveryEscapeOfARunGivesItsResult) {
    PrintScratch dir;
    HDC dc = OpenPassThrough();
    ASSERT_NE(dc, 0);
    abortCalls = 0;
    // Set before STARTDOC, the procedure stays in force for the document that follows.
    EXPECT_EQ(SetAbortProc(dc, CountingAbort), 1);
    for (int16_t asked : {NEWFRAME, ABORTDOC, QUERYESCSUPPORT, SETABORTPROC, STARTDOC, ENDDOC, PASSTHROUGH})
        EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &asked, nullptr), 1) << asked;
    int16_t draft = DRAFTMODE;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &draft, nullptr), 0);
    // An escape the driver lacks gives 0 when called, the same answer that the query about it
    // gives.
    EXPECT_EQ(Escape(dc, DRAFTMODE, 2, &draft, nullptr), 0);

    // Before a document: nothing to end, write or abort.
    EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), -1);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), -1);
    EXPECT_EQ(EscapeNoInput(dc, ABORTDOC), -1);
    EXPECT_EQ(PassThrough(dc, "lost"), 0);
    // The refused pass-through above did not reach the abort procedure, so the count of 3 further
    // down starts from 0.
    EXPECT_EQ(abortCalls, 0);

    ASSERT_EQ(StartDoc(dc), 1);
    EXPECT_EQ(PassThrough(dc, ""), 0);  // a count of 0 writes nothing
    EXPECT_EQ(PassThrough(dc, "one"), 3);
    // A lone NUL counts as one byte, since the length comes from the count and not from the end of
    // a string.
    EXPECT_EQ(PassThrough(dc, std::string(1, '\0')), 1);
    EXPECT_EQ(abortCalls, 3);  // asked after every pass-through, the empty one too
    EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), 12);
    EXPECT_EQ(abortCalls, 4);  // the page end is a pass-through as well
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    // The first ENDDOC closed the job, so a second has nothing to end, and the context behaves as
    // it did before STARTDOC.
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), -1);
    EXPECT_EQ(PassThrough(dc, "late"), 0);
    DeleteDC(dc);
    // The NUL is added as a single character, because a string literal would be cut off at it. The
    // result is 3 + 1 + 12 = 16 bytes.
    EXPECT_EQ(dir.SpoolContents(), std::vector<std::string>{std::string("one") + '\0' + kShowPage});
}

TEST(PrintRun, StartDocWhileAJobIsOpenEndsThatJobFirst) {
    PrintScratch dir;
    HDC dc = OpenPassThrough();
    ASSERT_NE(dc, 0);
    ASSERT_EQ(StartDoc(dc, "first"), 1);
    EXPECT_EQ(PassThrough(dc, "first job"), 9);
    ASSERT_EQ(StartDoc(dc, "second"), 1);
    // One open job, not two, shows that the first was closed and not just forgotten by the
    // context.
    EXPECT_EQ(OpenJobCount(), 1);
    // The first job is complete beside the second's spool file, still empty.
    std::vector<std::string> during = dir.SpoolContents();
    // Sorted so that the comparison does not depend on the order in which the spool files are
    // listed; the empty string comes first.
    std::sort(during.begin(), during.end());
    EXPECT_EQ(during, (std::vector<std::string>{"", "first job"}));
    EXPECT_EQ(PassThrough(dc, "second job"), 10);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    DeleteDC(dc);
    std::vector<std::string> contents = dir.SpoolContents();
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first job", "second job"}));
}

TEST(PrintRun, AbortDocLeavesNothingPrinted) {
    PrintScratch dir;
    HDC dc = OpenPassThrough("OUT.PRN");
    ASSERT_NE(dc, 0);
    ASSERT_EQ(StartDoc(dc), 1);
    EXPECT_EQ(PassThrough(dc, "never printed"), 13);
    // The default printer of the scratch directory is the PostScript one, hence 12 bytes. The
    // abort must discard this page end as well as the data.
    EXPECT_EQ(EscapeNoInput(dc, NEWFRAME), 12);
    EXPECT_EQ(EscapeNoInput(dc, ABORTDOC), 1);
    EXPECT_EQ(OpenJobCount(), 0);
    // An abort ends the job just as ENDDOC does, so the escapes that need one are refused from
    // here on.
    EXPECT_EQ(EscapeNoInput(dc, ABORTDOC), -1);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), -1);
    EXPECT_EQ(PassThrough(dc, "after"), 0);
    DeleteDC(dc);
    EXPECT_TRUE(dir.SpoolFiles().empty());
    // No output file may exist at all, not even an empty one.
    EXPECT_FALSE(veltest::HostExists(dir.file("OUT.PRN")));
}

TEST(PrintRun, DeletingTheContextWithAJobOpenPrintsTheJob) {
    PrintScratch dir;
    HDC dc = OpenPassThrough("OUT.PRN");
    ASSERT_NE(dc, 0);
    ASSERT_EQ(StartDoc(dc), 1);
    EXPECT_EQ(PassThrough(dc, "ended by DISABLE"), 16);
    // No ENDDOC was sent: deleting the context is what completes the job, so the output must be
    // there as soon as this returns.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(OpenJobCount(), 0);
    // The data stands alone in the file, since ending a job this way adds no page end.
    EXPECT_EQ(veltest::ReadText(dir.file("OUT.PRN")), "ended by DISABLE");
    EXPECT_TRUE(dir.SpoolFiles().empty());
}

TEST(PrintRun, AnInformationContextPrintsNothing) {
    PrintScratch dir;
    HDC ic = CreateIC("VELPRN", "Pass-through", "FILE:", nullptr);
    ASSERT_NE(ic, 0);
    // The port is a usable one, so the refusals here come from the kind of context.
    EXPECT_EQ(StartDoc(ic), -1);
    EXPECT_EQ(PassThrough(ic, "nothing"), 0);
    int16_t asked = PASSTHROUGH;
    EXPECT_EQ(Escape(ic, QUERYESCSUPPORT, 2, &asked, nullptr), 0);
    EXPECT_EQ(SetAbortProc(ic, CountingAbort), -1);
    DeleteDC(ic);
    EXPECT_TRUE(dir.SpoolFiles().empty());
}

TEST(PrintRun, TheContextsCapabilitiesAreOneDotAnInch) {
    PrintScratch dir;
    HDC dc = OpenPassThrough();
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_PLOTTER);
    // These are the same ones that the driver's information block holds, read here through a
    // context.
    for (int index : {HORZSIZE, VERTSIZE, HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY, ASPECTX, ASPECTY})
        EXPECT_EQ(GetDeviceCaps(dc, index), 1) << index;
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS), 0);
    EXPECT_EQ(GetDeviceCaps(dc, TEXTCAPS), 0);
    DeleteDC(dc);
}

TEST(PrintRun, OutputNamesOf63CharactersAreTakenAndLongerOnesRefused) {
    PrintScratch dir;
    std::string prefix = "OUT";
    // 3 + 56 + 4 characters make 63, the longest name the driver takes.
    std::string name63 = prefix + std::string(56, 'X') + ".PRN";
    ASSERT_EQ(name63.size(), 63u);
    HDC dc = OpenPassThrough(name63.c_str());
    ASSERT_NE(dc, 0);
    ASSERT_EQ(StartDoc(dc), 1);
    EXPECT_EQ(PassThrough(dc, "sixty-three"), 11);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    DeleteDC(dc);
    EXPECT_EQ(veltest::ReadText(dir.file(name63)), "sixty-three");
    for (size_t length : {64u, 65u, 300u}) {
        // The prefix and the extension take 7 characters, so a length of 64 needs 57 X's.
        std::string name = prefix + std::string(length - 7, 'X') + ".PRN";
        // The refusal already shows when the context is created, before any document could be
        // started.
        EXPECT_EQ(OpenPassThrough(name.c_str()), 0) << length;
    }
}

// Input the escapes cannot use: each is refused with the driver's code, nothing is written, and
// the job goes on as if the call had not been made.
TEST(PrintRun, ShortInputAndCountsLargerThanTheDataAreRefused) {
    PrintScratch dir;
    HDC dc = OpenPassThrough();
    ASSERT_NE(dc, 0);
    ASSERT_EQ(StartDoc(dc), 1);
    // Each input in a heap block of exactly its size, so that reading past it is caught.
    auto escape = [&](int16_t number, std::vector<uint8_t> bytes, int16_t count) {
        std::unique_ptr<uint8_t[]> in(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), in.get());
        // Empty input is passed as a null pointer, not as the address of a block of no bytes.
        return Escape(dc, number, count, bytes.empty() ? nullptr : in.get(), nullptr);
    };
    struct BadInput {
        const char *what;
        int16_t escape;
        std::vector<uint8_t> in;
        int16_t count;
    };
    // The last number is the size given to Escape, which is 5 for a 2-byte count and 3 bytes of
    // data. A count of 4 is thus one too many, and a size of 0 or less is refused although the
    // bytes themselves are well formed.
    const BadInput table[] = {
        {"no input", PASSTHROUGH, {}, 0},
        {"a count of 10 with 3 bytes", PASSTHROUGH, {10, 0, 'a', 'b', 'c'}, 5},
        {"a count of 4 with 3 bytes", PASSTHROUGH, {4, 0, 'a', 'b', 'c'}, 5},
        {"a count of 0xFFFF with 3 bytes", PASSTHROUGH, {0xFF, 0xFF, 'a', 'b', 'c'}, 5},
        {"one byte", PASSTHROUGH, {1}, 1},
        {"no size given", PASSTHROUGH, {3, 0, 'a', 'b', 'c'}, 0},
        {"a negative size", PASSTHROUGH, {3, 0, 'a', 'b', 'c'}, -5},
        {"one byte", QUERYESCSUPPORT, {PASSTHROUGH}, 1},
        {"a negative size", QUERYESCSUPPORT, {PASSTHROUGH, 0}, -1},
        {"no input", QUERYESCSUPPORT, {}, 0},
    };
    // A job is open during all of these, so the 0 is due to the input and not to a missing job.
    for (const BadInput &b : table) EXPECT_EQ(escape(b.escape, b.in, b.count), 0) << b.what << ", escape " << b.escape;
    EXPECT_EQ(escape(PASSTHROUGH, {3, 0, 'a', 'b', 'c'}, 5), 3);  // the same bytes, rightly counted
    EXPECT_EQ(escape(QUERYESCSUPPORT, {PASSTHROUGH, 0}, 2), 1);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    // A document name that fills its count without a NUL.
    EXPECT_EQ(escape(STARTDOC, {'N', 'a', 'm', 'e'}, 4), 1);
    // This STARTDOC is refused without ending the job already open, as the 1 from the ENDDOC after
    // it shows.
    EXPECT_EQ(escape(STARTDOC, {}, 0), -1);
    EXPECT_EQ(EscapeNoInput(dc, ENDDOC), 1);
    DeleteDC(dc);
    std::vector<std::string> contents = dir.SpoolContents();
    std::sort(contents.begin(), contents.end());
    // The first job holds only the bytes of the one good pass-through. The second was started and
    // ended without data, so its spool file is empty.
    EXPECT_EQ(contents, (std::vector<std::string>{"", "abc"}));
}

}  // namespace
