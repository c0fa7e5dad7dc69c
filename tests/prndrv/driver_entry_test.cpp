// VELPRN.DRV's entry points called as the platform calls them, without a spool job: the device
// information, the device block of each kind, output names at the limit, the entry points by
// name and ordinal, and every escape's checks of its block and input.
#include <cstring>
#include <string>
#include <vector>

#include "driver_support.h"
#include "print_run_support.h"

using namespace plat;
using prntest::Block;
using prntest::DriverTest;
using prntest::OutputName;
using prntest::Word;

namespace {

// One 16-bit word expected in the information block: its byte offset, its value, and a label that
// only serves the failure message.
struct InfoWord {
    size_t offset;
    int16_t value;
    const char *field;
};

TEST_F(DriverTest, TheDeviceInformationDescribesADeviceThatDrawsNothing) {
    // Offsets 0 to 46 and 88 to 92 are listed one by one, 27 words in all. The runs of equal words
    // between and after them are added by the loops below.
    std::vector<InfoWord> expected = {
        {0, 0x0200, "version"},         {2, 0, "technology: plotter"},
        {4, 1, "size x (mm)"},          {6, 1, "size y (mm)"},
        {8, 1, "resolution x"},         {10, 1, "resolution y"},
        {12, 1, "bits a pixel"},        {14, 1, "planes"},
        {16, 0, "brushes"},             {18, 0, "pens"},
        {20, 0, "reserved"},            {22, 0, "fonts"},
        {24, 0, "colours"},             {26, 102, "device block size"},
        {28, 0, "curve caps"},          {30, 0, "line caps"},
        {32, 0, "polygon caps"},        {34, 0, "text caps"},
        {36, 0, "clip caps"},           {38, 0, "raster caps"},
        {40, 1, "aspect x"},            {42, 1, "aspect y"},
        {44, 1, "aspect xy"},           {46, 1, "style length"},
        {88, 1, "pixels an inch x"},    {90, 1, "pixels an inch y"},
        {92, 1, "context management"},
    };
    // These two loops fill the gaps: offsets 48 to 86 give 20 words and 94 to 102 give 5, which
    // with the 27 listed make 52.
    for (size_t offset = 48; offset < 88; offset += 2) expected.push_back({offset, 1, "mapping mode extent"});
    for (size_t offset = 94; offset < 104; offset += 2) expected.push_back({offset, 0, "reserved"});
    ASSERT_EQ(expected.size(), 52u);  // every word of the 104 bytes

    // The filler makes a word the driver leaves unwritten read as 0xCCCC, which matches no
    // expected value, so an omission cannot pass as a 0.
    std::vector<uint8_t> info(104, 0xCC);
    // An inquiry returns the number of bytes filled in, not the plain 1 that a device block gets.
    EXPECT_EQ(enable(info.data(), kEnableInquire, "Pass-through", "LPT1:", nullptr), 104);
    for (const InfoWord &w : expected)
        EXPECT_EQ(LoadI16(info.data() + w.offset), w.value) << w.field << " at offset " << w.offset;

    // Asked with the device-block styles' other bits as well, bit 0 still asks for the information.
    std::vector<uint8_t> again(104, 0xCC);
    // The device and output names are empty this time, so the comparison below also shows that the
    // information depends on neither.
    EXPECT_EQ(enable(again.data(), kEnableInquire | kEnableInfoContext, "", "", nullptr), 104);
    EXPECT_EQ(again, info);
}

TEST_F(DriverTest, ADeviceContextsBlockNamesItsOutputAndHasNoJob) {
    Block block;
    // Filled with a value other than 0, so that the zeros checked below can only have been written
    // by ENABLE.
    block.fill(0xCC);
    ASSERT_EQ(EnableDevice(&block, "C:\\SPOOL\\OUT.PRN"), 1);
    EXPECT_EQ(Word(block, 0), 1);    // a real device
    EXPECT_EQ(Word(block, 32), 1);   // a device context
    EXPECT_EQ(OutputName(block), "C:\\SPOOL\\OUT.PRN");
    EXPECT_EQ(Word(block, 98), -1);  // no job
    EXPECT_EQ(Word(block, 100), 0);  // no context handle yet
    // These bytes lie between the device word at 0 and the word for the kind of context at 32.
    for (size_t i = 2; i < 32; ++i) EXPECT_EQ(block[i], 0) << "unused byte " << i;
    // The name field is 64 bytes from offset 34. This name takes 16 of them, so bytes 50 to 97
    // must be zero, which also gives the name its NUL.
    for (size_t i = 34 + OutputName(block).size(); i < 98; ++i) EXPECT_EQ(block[i], 0) << "name byte " << i;
}

TEST_F(DriverTest, AnInformationContextsBlockHasNoOutput) {
    Block block;
    block.fill(0xCC);
    ASSERT_EQ(EnableInformation(&block), 1);
    EXPECT_EQ(Word(block, 0), 1);
    EXPECT_EQ(Word(block, 32), 2);
    // EnableInformation passes "LPT1:" as the port, so an empty name here means that the driver
    // dropped it, not that none was given.
    EXPECT_EQ(OutputName(block), "");
    EXPECT_EQ(Word(block, 98), -1);
    EXPECT_EQ(Word(block, 100), 0);
}

TEST_F(DriverTest, OutputNamesOfUpTo63CharactersAreTaken) {
    struct NameCase {
        size_t length;
        int16_t result;
    };
    // The limit comes from the 64-byte field: 63 characters and a NUL fill it, and 64 leave no
    // room for the NUL. An empty name is accepted, unlike the null one in the next test.
    for (NameCase c : {NameCase{0, 1}, {1, 1}, {62, 1}, {63, 1}, {64, 0}, {65, 0}, {200, 0}}) {
        SCOPED_TRACE("a name of " + std::to_string(c.length));
        std::string name(c.length, 'N');
        Block block;
        // With the filler in place, the 0 expected in word 0 after a refusal shows that ENABLE
        // cleared the word and did not merely leave the block alone.
        block.fill(0xCC);
        EXPECT_EQ(EnableDevice(&block, name.c_str()), c.result);
        if (c.result) {
            EXPECT_EQ(OutputName(block), name);
        } else {
            // A refused block is no device: every escape refuses it.
            EXPECT_EQ(Word(block, 0), 0);
            EXPECT_EQ(control(block.data(), STARTDOC, "Doc", nullptr), -1);
            // DISABLE answers 0 for a block that is no device, and 1 for a filled device block
            // even when it has no job.
            EXPECT_EQ(disable(block.data()), 0);
        }
    }
    // The output name does not matter to an information context.
    Block information{};
    std::string longName(200, 'N');
    // The same 200 characters that a device context is refused for above are accepted here,
    // because the name is never stored.
    EXPECT_EQ(enable(information.data(), kEnableInfoContext, "", longName.c_str(), nullptr), 1);
    EXPECT_EQ(OutputName(information), "");
}

TEST_F(DriverTest, EnableWithoutABufferOrADeviceContextWithoutAnOutputIsRefused) {
    // A null buffer is refused for the inquiry and for a device context alike, although the other
    // arguments are usable.
    EXPECT_EQ(enable(nullptr, kEnableInquire, "", "", nullptr), 0);
    EXPECT_EQ(enable(nullptr, 0, "", "LPT1:", nullptr), 0);
    Block block{};
    // The output is null here, not empty. The block must stay unmarked, so that later calls on it
    // are refused.
    EXPECT_EQ(enable(block.data(), 0, "", nullptr, nullptr), 0);
    EXPECT_EQ(Word(block, 0), 0);
}

TEST_F(DriverTest, EveryEntryPointIsFoundByNameAndByOrdinal) {
    for (const PrinterEntry &entry : kPrinterEntries) {
        SCOPED_TRACE(entry.name);
        void *byName = GetModuleProc(module, entry.name);
        ASSERT_NE(byName, nullptr);
        // Comparing the two addresses catches an ordinal that leads to some other function, which
        // a check for null would let through.
        EXPECT_EQ(GetModuleProcByOrdinal(module, entry.ordinal), byName);
    }
    // This export is data: its address is the text itself, so it is cast to a string and not
    // called.
    const char *description = static_cast<const char *>(GetModuleProc(module, "VEL_DESCRIPTION"));
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "DDRV VelPrn");
}

TEST_F(DriverTest, TheDrawingEntryPointsDrawNothing) {
    Block block{};
    // A properly enabled device is used, so the results below are the entry points' own answers
    // and not the refusal of a bad block.
    ASSERT_EQ(EnableDevice(&block, "LPT1:"), 1);
    void *d = block.data();
    // Looks up an export by name. The cast at each call supplies the signature, so it must agree
    // with the entry point's real parameters.
    auto proc = [&](const char *name) { return GetModuleProc(module, name); };
    RECT clip{0, 0, 10, 10};
    POINT points[2] = {{0, 0}, {5, 5}};
    int16_t widths[4] = {};
    uint32_t physical = 0;
    EXPECT_EQ(reinterpret_cast<BITBLTPROC>(proc("BITBLT"))(d, 0, 0, nullptr, 0, 0, 5, 5, SRCCOPY, nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<COLORINFOPROC>(proc("COLORINFO"))(d, 0xFFFFFF, &physical), 0u);
    EXPECT_EQ(reinterpret_cast<ENUMDFONTSPROC>(proc("ENUMDFONTS"))(d, "Courier", nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<ENUMOBJPROC>(proc("ENUMOBJ"))(d, 1, nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<OUTPUTPROC>(proc("OUTPUT"))(d, 18, 2, points, nullptr, nullptr, nullptr, &clip), 0);
    // Not every entry point says "nothing done" with 0: PIXEL, STRBLT and EXTTEXTOUT set the top
    // bit of a 32-bit result, and SCANLR that of a 16-bit one.
    EXPECT_EQ(reinterpret_cast<PIXELPROC>(proc("PIXEL"))(d, 1, 1, 0, nullptr), 0x80000000u);
    EXPECT_EQ(reinterpret_cast<REALIZEOBJECTPROC>(proc("REALIZEOBJECT"))(d, 1, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(reinterpret_cast<STRBLTPROC>(proc("STRBLT"))(d, 0, 0, &clip, "text", 4, nullptr, nullptr, nullptr),
              0x80000000u);
    // The cast turns 0x8000 into -32768. As a plain int it would be 32768, which no signed 16-bit
    // result can equal.
    EXPECT_EQ(reinterpret_cast<SCANLRPROC>(proc("SCANLR"))(d, 0, 0, 0, 0), static_cast<int16_t>(0x8000));
    EXPECT_EQ(reinterpret_cast<EXTTEXTOUTPROC>(proc("EXTTEXTOUT"))(d, 0, 0, &clip, "text", 4, nullptr, nullptr,
                                                                   nullptr, widths, &clip, 0),
              0x80000000u);
    EXPECT_EQ(reinterpret_cast<GETCHARWIDTHPROC>(proc("GETCHARWIDTH"))(d, widths, 'a', 'd', nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(reinterpret_cast<DEVICEBITMAPPROC>(proc("DEVICEBITMAP"))(d, 0, nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<FASTBORDERPROC>(proc("FASTBORDER"))(&clip, 1, 1, 0x00F00021u, d, nullptr, nullptr,
                                                                   &clip),
              0);
    EXPECT_EQ(reinterpret_cast<SETATTRIBUTEPROC>(proc("SETATTRIBUTE"))(d, 0, 0, 0), 0);
}

TEST_F(DriverTest, QueryEscSupportAnswersForEveryEscapeTheDriverHas) {
    Block block{};
    ASSERT_EQ(EnableDevice(&block, "LPT1:"), 1);
    struct Asked {
        uint16_t escape;
        int16_t answer;
    };
    // The first seven rows are the escapes that the driver carries out, QUERYESCSUPPORT itself
    // among them. The others must give 0, including 0x8000 and 0xFFFF, which are negative when
    // taken as signed words.
    const Asked table[] = {{NEWFRAME, 1},      {ABORTDOC, 1},    {QUERYESCSUPPORT, 1}, {SETABORTPROC, 1},
                           {STARTDOC, 1},      {ENDDOC, 1},      {PASSTHROUGH, 1},     {0, 0},
                           {NEXTBAND, 0},      {FLUSHOUTPUT, 0}, {DRAFTMODE, 0},       {GETPHYSPAGESIZE, 0},
                           {GETPRINTINGOFFSET, 0}, {18, 0},      {20, 0},              {0x8000, 0},
                           {0xFFFF, 0}};
    for (const Asked &a : table) EXPECT_EQ(ControlWord(&block, QUERYESCSUPPORT, a.escape), a.answer) << a.escape;
}

TEST_F(DriverTest, SetAbortProcKeepsTheContextHandle) {
    Block block{};
    ASSERT_EQ(EnableDevice(&block, "LPT1:"), 1);
    // The handle travels as the input word and is stored at offset 100. No job has to be open, and
    // a second call replaces the first handle.
    EXPECT_EQ(ControlWord(&block, SETABORTPROC, 0x1234), 1);
    EXPECT_EQ(Word(block, 100), 0x1234);
    EXPECT_EQ(ControlWord(&block, SETABORTPROC, 77), 1);
    EXPECT_EQ(Word(block, 100), 77);
}

// What each escape gives on a block that cannot act: no block, a block ENABLE did not fill,
// an information context, and a device context with no job (or no input).
TEST_F(DriverTest, EveryEscapeRefusesABlockOrInputItCannotActOn) {
    // Three blocks that differ in state: never enabled, enabled for information only, and enabled
    // as a device but without a job.
    Block zero{}, information{}, device{};
    ASSERT_EQ(EnableInformation(&information), 1);
    ASSERT_EQ(EnableDevice(&device, "LPT1:"), 1);
    // This word serves QUERYESCSUPPORT as the escape asked about and SETABORTPROC as a handle. The
    // rows that use it expect a refusal, so it must not be stored.
    uint16_t askNewFrame = NEWFRAME;
    // Well-formed input, a count of 3 with its low byte first and then three bytes, so that a
    // refusal must come from the block or its missing job.
    const uint8_t passThrough[] = {3, 0, 'a', 'b', 'c'};
    // The block is a raw pointer, so that a row can also pass no block at all.
    struct Refusal {
        const char *what;
        uint8_t *block;
        uint16_t escape;
        const void *in;
        int16_t result;
    };
    // The refusal code depends on the escape: QUERYESCSUPPORT and PASSTHROUGH give 0, and the
    // other supported ones give -1. An escape the driver lacks gives 0 even on a good device. The
    // "no job" rows leave out STARTDOC, SETABORTPROC and QUERYESCSUPPORT, which need no open job.
    const Refusal table[] = {
        // No block at all.
        {"no block", nullptr, NEWFRAME, nullptr, -1},
        {"no block", nullptr, ABORTDOC, nullptr, -1},
        {"no block", nullptr, QUERYESCSUPPORT, &askNewFrame, 0},
        {"no block", nullptr, SETABORTPROC, &askNewFrame, -1},
        {"no block", nullptr, STARTDOC, "Doc", -1},
        {"no block", nullptr, ENDDOC, nullptr, -1},
        {"no block", nullptr, PASSTHROUGH, passThrough, 0},
        // A block ENABLE did not fill.
        {"unfilled", zero.data(), NEWFRAME, nullptr, -1},
        {"unfilled", zero.data(), ABORTDOC, nullptr, -1},
        {"unfilled", zero.data(), QUERYESCSUPPORT, &askNewFrame, 0},
        {"unfilled", zero.data(), SETABORTPROC, &askNewFrame, -1},
        {"unfilled", zero.data(), STARTDOC, "Doc", -1},
        {"unfilled", zero.data(), ENDDOC, nullptr, -1},
        {"unfilled", zero.data(), PASSTHROUGH, passThrough, 0},
        // An information context cannot print.
        {"information", information.data(), NEWFRAME, nullptr, -1},
        {"information", information.data(), ABORTDOC, nullptr, -1},
        {"information", information.data(), QUERYESCSUPPORT, &askNewFrame, 0},
        {"information", information.data(), SETABORTPROC, &askNewFrame, -1},
        {"information", information.data(), STARTDOC, "Doc", -1},
        {"information", information.data(), ENDDOC, nullptr, -1},
        {"information", information.data(), PASSTHROUGH, passThrough, 0},
        // A device without a job.
        {"no job", device.data(), NEWFRAME, nullptr, -1},
        {"no job", device.data(), ABORTDOC, nullptr, -1},
        {"no job", device.data(), ENDDOC, nullptr, -1},
        {"no job", device.data(), PASSTHROUGH, passThrough, 0},
        // A device without the input the escape reads.
        {"no input", device.data(), QUERYESCSUPPORT, nullptr, 0},
        {"no input", device.data(), SETABORTPROC, nullptr, -1},
        {"no input", device.data(), STARTDOC, nullptr, -1},
        {"no input", device.data(), PASSTHROUGH, nullptr, 0},
        // Escapes the driver does not have.
        {"other", device.data(), NEXTBAND, passThrough, 0},
        {"other", device.data(), GETPHYSPAGESIZE, passThrough, 0},
        {"other", device.data(), 0, nullptr, 0},
        {"other", device.data(), 0xFFFF, nullptr, 0},
    };
    for (const Refusal &r : table) {
        SCOPED_TRACE(std::string(r.what) + ", escape " + std::to_string(r.escape));
        EXPECT_EQ(control(r.block, r.escape, r.in, nullptr), r.result);
    }
    // Nothing was changed by the refusals.
    EXPECT_EQ(Word(device, 98), -1);
    // A handle stored in spite of a refusal would show at offset 100.
    EXPECT_EQ(Word(device, 100), 0);
    EXPECT_EQ(Word(information, 100), 0);
    // The count comes from the spooler, so it also catches a job that was opened but not recorded
    // in the block.
    EXPECT_EQ(OpenJobCount(), 0);
}

TEST_F(DriverTest, DisableWithoutAJobEndsNothing) {
    Block zero{}, information{}, device{};
    ASSERT_EQ(EnableInformation(&information), 1);
    ASSERT_EQ(EnableDevice(&device, "LPT1:"), 1);
    EXPECT_EQ(disable(nullptr), 0);
    EXPECT_EQ(disable(zero.data()), 0);
    EXPECT_EQ(disable(information.data()), 0);
    // The result tells whether the block was a device, not whether a job was ended: there is none
    // here, and it is still 1.
    EXPECT_EQ(disable(device.data()), 1);
}

TEST_F(DriverTest, APassThroughCountAboveTheLargestResultIsRefusedAndTheJobGoesOn) {
    // Must exist before STARTDOC, since its WIN.INI names the spool directory that the job writes
    // to and that is read at the end.
    prntest::PrintScratch dir;
    Block block{};
    ASSERT_EQ(EnableDevice(&block, "FILE:"), 1);
    ASSERT_EQ(control(block.data(), STARTDOC, "Big", nullptr), 1);
    // The buffer really holds 0x8000 bytes after the count, so the refusal below is due to the
    // count alone and not to missing data.
    std::vector<uint8_t> in(2 + 0x8000, 'x');
    StoreU16(in.data(), 0x8000);  // its result could not be told from a failure
    EXPECT_EQ(control(block.data(), PASSTHROUGH, in.data(), nullptr), 0);
    // Only the count changes. 0x7FFF is the largest positive 16-bit result, while 0x8000 would
    // come back as -32768.
    StoreU16(in.data(), 0x7FFF);
    EXPECT_EQ(control(block.data(), PASSTHROUGH, in.data(), nullptr), 0x7FFF);
    EXPECT_EQ(control(block.data(), ENDDOC, nullptr, nullptr), 1);
    // The spool file holds the second call's bytes alone. No page end follows them, because no
    // NEWFRAME was sent.
    EXPECT_EQ(dir.SpoolContents(), std::vector<std::string>{std::string(0x7FFF, 'x')});
}

}  // namespace
