// Reading a form file's information into a catalogue record, the last-saved text and doubled
// ampersands.
#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/form_info.h"
#include "catalogue/table_access.h"
#include "catalogue/window_helpers.h"
#include "catalogue_test_support.h"
#include "support/fault_loop.h"

using namespace catalogue;

namespace cattest {
namespace {

using veltest::ReadBytes;
using veltest::WriteBytes;

// The items of a file's bytes.
class MemoryItems : public MemoryItemSource {
public:
    // Passes on a bare pointer and a size, so the buffer should stay alive and keep its size while
    // the source is in use.
    explicit MemoryItems(const Bytes &bytes) : MemoryItemSource(bytes.data(), bytes.size()) {}
};

// Builds the header item's 12 bytes: 256, the number of texts, the smallest tag and the largest
// tag as 16-bit values at offsets 0, 2, 4 and 6, with zeros after them. The largest tag is the one
// that stops the reading.
Bytes Header(uint16_t count, uint16_t smallest, uint16_t largest) {
    Bytes d(12, 0);
    plat::StoreU16(&d[0], 256);
    plat::StoreU16(&d[2], count);
    plat::StoreU16(&d[4], smallest);
    plat::StoreU16(&d[6], largest);
    return d;
}

// Record fields are padded with blanks and have no terminating zero, so the width has to be given
// and must not exceed the field. The record itself is not used.
std::string FieldOf(const CatalogueRecord &r, const char *field, size_t width) {
    (void)r;
    return std::string(field, width);
}

// The text must not be longer than the width, because the unsigned subtraction would wrap. "Order"
// in a field of 50 gets 45 blanks.
std::string Padded(const std::string &text, size_t width) { return text + std::string(width - text.size(), ' '); }

TEST(FormInfoItems, EveryTextGoesToItsFieldAndTheDateIsTurnedAround) {
    Bytes file = FormFile({{kTagHeader, Header(7, kTagTitle, kTagDescription)},
                           {kTagTitle, Text("Lease & rent")},
                           {kTagFormNumber, Text("F-12")},
                           {kTagCategory, Text("Legal")},
                           {kTagRevision, Text("03/15/94")},
                           {kTagDepartment, Text("Law")},
                           {kTagDesigner, Text("Osei")},
                           {kTagDescription, Text("A lease")}});
    MemoryItems source(file);
    CatalogueRecord r;
    ASSERT_EQ(ParseFormInfo(source, &r), FormInfoResult::Complete);
    EXPECT_EQ(FieldOf(r, r.title, 50), Padded("Lease & rent", 50));
    EXPECT_EQ(FieldOf(r, r.formNumber, 30), Padded("F-12", 30));
    EXPECT_EQ(FieldOf(r, r.category, 30), Padded("Legal", 30));
    EXPECT_EQ(FieldOf(r, r.revisionDate, 8), "19940315");
    EXPECT_EQ(FieldOf(r, r.department, 30), Padded("Law", 30));
    EXPECT_EQ(FieldOf(r, r.designer, 30), Padded("Osei", 30));
    EXPECT_EQ(FieldOf(r, r.description, 120), Padded("A lease", 120));
    // Parsing fills only what the items carry. The marks and the file name stay blank here; the
    // name is set by ReadFormInfo, as the work table test below shows.
    EXPECT_EQ(r.deleted, ' ');
    EXPECT_EQ(r.display, ' ');
    EXPECT_EQ(FieldOf(r, r.fileName, 8), "        ");
}

TEST(FormInfoItems, TheRevisionYearTakesItsCenturyFromAWindow) {
    // The window turns between 49 and 50: 01/02/49 becomes 2049 and 03/15/50 becomes 1950. A blank
    // date stays blank and gets no century.
    const struct {
        const char *item, *revdate;
    } cases[] = {
        {"03/15/94", "19940315"}, {"03/15/50", "19500315"}, {"01/02/49", "20490102"},
        {"11/30/24", "20241130"}, {"07/04/00", "20000704"}, {" ", "        "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The revision is both the smallest and the largest tag, so its own item ends the reading
        // and no end tag is needed.
        Bytes file = FormFile({{kTagHeader, Header(1, kTagRevision, kTagRevision)},
                               {kTagRevision, Text(c.item)}});
        MemoryItems source(file);
        CatalogueRecord r;
        ASSERT_EQ(ParseFormInfo(source, &r), FormInfoResult::Complete);
        EXPECT_EQ(FieldOf(r, r.revisionDate, 8), c.revdate);
    }
}

TEST(FormInfoItems, TheStopTagEndsTheInformationAndLaterItemsAreNotRead) {
    // The largest tag written is the category's; the form number after it is not taken.
    Bytes file = FormFile({{kTagHeader, Header(2, kTagTitle, kTagCategory)},
                           {kTagTitle, Text("Order")},
                           {kTagCategory, Text("Sales")},
                           {kTagFormNumber, Text("F-1")}});
    MemoryItems source(file);
    CatalogueRecord r;
    ASSERT_EQ(ParseFormInfo(source, &r), FormInfoResult::Complete);
    // The item with the stop tag is itself stored before reading ends.
    EXPECT_EQ(FieldOf(r, r.category, 30), Padded("Sales", 30));
    EXPECT_EQ(FieldOf(r, r.formNumber, 30), std::string(30, ' '));
}

TEST(FormInfoItems, WithoutTheHeaderItemTheItemsAreReadUpToTheEndTag) {
    // With no header there is no stop tag, so the description does not end the reading even though
    // it comes first. Only kTagEnd does, which leaves the designer after it unread.
    Bytes file = FormFile({{kTagDescription, Text("first")},
                           {0x0101, Bytes(40, 0xEE)},  // some other item, skipped by its length
                           {kTagTitle, Text("Order")},
                           {kTagEnd, {}},
                           {kTagDesigner, Text("late")}});
    MemoryItems source(file);
    CatalogueRecord r;
    ASSERT_EQ(ParseFormInfo(source, &r), FormInfoResult::Complete);
    EXPECT_EQ(FieldOf(r, r.title, 50), Padded("Order", 50));
    EXPECT_EQ(FieldOf(r, r.designer, 30), std::string(30, ' '));
}

TEST(FormInfoItems, LongTextsAreCutToTheirFieldAndTheNextItemIsStillFound) {
    // Of the 80 letters 50 are kept, and the other 30 must still be passed over, or the form
    // number's tag would be looked for inside the title. A date of bare slashes counts as empty.
    Bytes file = FormFile({{kTagTitle, Text(std::string(80, 'T'))},
                           {kTagFormNumber, Text("F-2")},
                           {kTagRevision, Text("  /  /  ")},
                           {kTagEnd, {}}});
    MemoryItems source(file);
    CatalogueRecord r;
    ASSERT_EQ(ParseFormInfo(source, &r), FormInfoResult::Complete);
    EXPECT_EQ(FieldOf(r, r.title, 50), std::string(50, 'T'));
    EXPECT_EQ(FieldOf(r, r.formNumber, 30), Padded("F-2", 30));
    EXPECT_EQ(FieldOf(r, r.revisionDate, 8), std::string(8, ' '));
}

TEST(FormInfoItems, DamagedFilesAreRefused) {
    Bytes notForm = FormFile({{kTagTitle, Text("x")}, {kTagEnd, {}}});
    notForm[4] = 0x11;
    Bytes truncated = FormFile({{kTagHeader, Header(1, kTagTitle, kTagTitle)}, {kTagTitle, Text("Order")}});
    truncated.resize(truncated.size() - 3);
    Bytes endless = FormFile({{kTagTitle, Text("Order")}});  // neither the stop tag nor 0x1A1B
    Bytes badSkip = FormFile({{0x0202, Bytes(4, 0)}});
    // Offset 8 is the first item's length, set to 5000 although only four bytes follow. Its tag is
    // not one of the texts, so the reader fails while skipping it, which is a different result
    // from a text that is cut short.
    plat::StoreU16(&badSkip[8], 5000);
    struct Case {
        const char *what;
        // The braces that fill the array bind the temporary Bytes(4, 0) to this reference, which
        // extends its life to that of the array. Filling a Case through a constructor would lose
        // that.
        const Bytes &bytes;
        FormInfoResult result;
    } cases[] = {
        {"other start words", notForm, FormInfoResult::NotFormFile},
        {"shorter than the start", Bytes(4, 0), FormInfoResult::NotFormFile},
        {"cut in an item", truncated, FormInfoResult::Truncated},
        {"no end", endless, FormInfoResult::Truncated},
        {"an item longer than the file", badSkip, FormInfoResult::SkipFailed},
    };
    for (const Case &c : cases) {
        MemoryItems source(c.bytes);
        CatalogueRecord r;
        EXPECT_EQ(ParseFormInfo(source, &r), c.result) << c.what;
    }
}

class ReadFormInfoTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        WriteBytes(KelpFile("_KELP2.DBF"), Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE")}), 90));
        WriteBytes(KelpFile("ORDER.VOR"), FormFile({{kTagHeader, Header(2, kTagTitle, kTagCategory)},
                                                    {kTagTitle, Text("Order")},
                                                    {kTagCategory, Text("Sales")}}));
    }
    // The directory is joined to the name without a separator, so kelpDir has to end with one.
    // ReadFormInfo gets the table as a full path but the form as a bare name.
    std::string WorkTable() const { return State().kelpDir + "_KELP2.DBF"; }
};

TEST_F(ReadFormInfoTest, TheFormBecomesOneMoreRecordOfTheWorkTableWhichKeepsItsDate) {
    ASSERT_EQ(ReadFormInfo(0, "ORDER.VOR", WorkTable()), 1);
    CatalogueRecord added = Record("Sales", "Order", "ORDER");
    // Compares the whole file byte for byte. The expected table is built with the same 90 as in
    // SetUp, so a date renewed by the append would show up here.
    EXPECT_EQ(ReadBytes(KelpFile("_KELP2.DBF")),
              Table(kCatalogueLayout, RecordBytes({Record("Legal", "Lease", "LEASE"), added}), 90));
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
    EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReadFormInfoTest, AFileThatIsNotAFormIsReportedAndAddsNothing) {
    WriteBytes(KelpFile("TEXT.VOR"), Bytes{'h', 'e', 'l', 'l', 'o', '!', '!'});
    const Bytes before = ReadBytes(KelpFile("_KELP2.DBF"));
    EXPECT_EQ(ReadFormInfo(0, "TEXT.VOR", WorkTable()), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"KELP Error|ERROR CODE = 3200  Need Help?"});
    EXPECT_EQ(ReadBytes(KelpFile("_KELP2.DBF")), before);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
    // Boxes is compared as a complete list, so the first refusal has to go before the second. A
    // missing file is reported as a DOS error with its path as caption, not with the code 3200.
    ClearBoxes();
    EXPECT_EQ(ReadFormInfo(0, "NONE.VOR", WorkTable()), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{State().kelpDir + "NONE.VOR|MS-DOS Error: No such file or directory."});
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

TEST_F(ReadFormInfoTest, EveryFaultIsReportedAndLeavesTheWorkTableAsItWas) {
    const Bytes before = ReadBytes(KelpFile("_KELP2.DBF"));
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        // Puts the table back on each pass, since a pass that succeeded has added a record. It is
        // done before the fault is armed, so the fault can only strike ReadFormInfo.
        WriteBytes(KelpFile("_KELP2.DBF"), before);
        ClearBoxes();
        point.Arm();
        int16_t result = ReadFormInfo(0, "ORDER.VOR", WorkTable());
        // Disarms the fault before the checks, which read files themselves and could otherwise run
        // into it.
        plat::fault::Reset();
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        Bytes now = ReadBytes(KelpFile("_KELP2.DBF"));
        if (result == 1) {
            // A pass may still succeed when its fault did no harm. The table then grows by exactly
            // one record of 308 bytes: 298 for the seven texts, 8 for the file name and 2 for the
            // marks.
            EXPECT_EQ(now.size(), before.size() + 308);
        } else {
            EXPECT_EQ(now, before);
            EXPECT_EQ(Boxes().size(), 1u);
        }
    });
}

TEST(LastSaved, TheDosStampReadsAsMonthDayYearAndTwelveHours) {
    // Packs a DOS date: years since 1980 from bit 9, the month from bit 5, the day below. 14 May
    // 1996 is 16 * 512 + 5 * 32 + 14 = 8366. The time has the hour from bit 11 and the minute from
    // bit 5, with the seconds left at zero.
    auto date = [](int y, int m, int d) { return uint16_t(((y - 1980) << 9) | (m << 5) | d); };
    auto time = [](int h, int m) { return uint16_t((h << 11) | (m << 5)); };
    // Hour 0 is shown as 12 with an a, and hour 12 stays 12 with a p. Hours are not padded, so
    // 13:07 gives 1:07p, while minutes keep two digits.
    EXPECT_EQ(FormatDosStamp(date(1996, 5, 14), time(0, 5)), "05-14-96  12:05a");
    EXPECT_EQ(FormatDosStamp(date(1996, 5, 14), time(13, 7)), "05-14-96  1:07p");
    EXPECT_EQ(FormatDosStamp(date(2000, 12, 1), time(12, 30)), "12-01-00  12:30p");
    EXPECT_EQ(FormatDosStamp(date(2026, 12, 25), time(13, 19)), "12-25-26  1:19p");
    EXPECT_EQ(FormatDosStamp(date(1999, 1, 9), time(11, 59)), "01-09-99  11:59a");
}

class LastSavedTest : public CatalogueTest {};

TEST_F(LastSavedTest, AMissingFormFileIsReportedAndGivesBlanks) {
    // The result is eight blanks and not an empty string, so a caller still gets text to show
    // after the box.
    EXPECT_EQ(FormatLastSaved(0, State().kelpDir + "NONE.VOR"), "        ");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"KELP Error|ERROR CODE = 3140  Need Help?"});
}

TEST(Ampersands, DoubledAndCutToTheLimit) {
    // The limit counts a closing zero, so a limit of 5 leaves four characters: "&&&" would double
    // to six and is cut to "&&&&". A text without ampersands is left whole even when it is longer
    // than the limit.
    struct Case {
        std::string text;
        size_t limit;
        std::string shown;
    } cases[] = {
        {"Health & Safety", 31, "Health && Safety"},
        {"no ampersand at all, and longer than the limit", 10, "no ampersand at all, and longer than the limit"},
        {"&&&", 5, "&&&&"},
        {"R&D", 51, "R&&D"},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        DoubleAmpersands(text, c.limit);
        EXPECT_EQ(text, c.shown) << c.text;
        // A result of exactly limit - 1 characters may have been cut, so it is left out. "&&&&"
        // would read back as "&&" and not as the "&&&" it came from.
        if (c.shown.size() < c.limit - 1) {  // not cut: the shown text reads back
            EXPECT_EQ(SingleAmpersands(text), c.text);
        }
    }
}

}  // namespace
}  // namespace cattest
