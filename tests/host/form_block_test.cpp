// The information block as velhost forminfo reads it from the dialog's buffer and stores it
// into a form file: in tag order, the date as MM/DD/YY, an end item, the rest of the file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/form_block.h"
#include "support/scratch_dir.h"

using velhost::FormInfoBlock;
using velhost::ParseFormInfoBlock;
using velhost::StoreFormInfo;

namespace {

using Bytes = std::vector<uint8_t>;

// An item is its tag and its length, two bytes each with the low byte first, then the text. The
// closing zero counts in the length: "F-1" under 0x521A becomes 1A 52 04 00, the three letters and
// 00.
void Item(Bytes &out, uint16_t tag, const std::string &text, bool nul = true) {
    uint16_t length = static_cast<uint16_t>(text.size() + (nul ? 1 : 0));
    out.insert(out.end(), {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(length),
                           static_cast<uint8_t>(length >> 8)});
    out.insert(out.end(), text.begin(), text.end());
    if (nul) out.push_back(0);
}

// The head is laid out like an item: tag 0x501A and length 12, then version 0x0100, the count, the
// smallest and largest tag and four zero bytes, 16 bytes in all. Only the count's low byte is
// written, so it must stay below 256.
Bytes Head(uint16_t count, uint16_t smallest, uint16_t largest) {
    Bytes b = {0x1A, 0x50, 12, 0, 0, 1, static_cast<uint8_t>(count), 0, static_cast<uint8_t>(smallest),
               static_cast<uint8_t>(smallest >> 8), static_cast<uint8_t>(largest), static_cast<uint8_t>(largest >> 8),
               0, 0, 0, 0};
    return b;
}

// What the entry dialog writes for a title, a category, a form number and a date, in the order
// of its fields.
Bytes DialogBlock() {
    Bytes b = Head(4, 0x511A, 0x541A);
    Item(b, 0x511A, "Lease");
    Item(b, 0x531A, "Legal");
    // The form number, 0x521A, comes after the category, 0x531A, so a store that merely copied the
    // items in turn would fail the comparison with the stored order.
    Item(b, 0x521A, "F-1");
    Item(b, 0x541A, "20240131");
    // The rest of the buffer is zero, so a reader that goes past the last item meets the tag
    // 0x0000.
    b.resize(velhost::kFormInfoBuffer, 0);
    return b;
}

const Bytes kFormStart = {0, 0, 2, 0, 0x10, 0x04};

// The stored information for DialogBlock: tag order, MM/DD/YY, the end item.
Bytes StoredInformation(const Bytes &others = {}) {
    Bytes b = kFormStart;
    Bytes head = Head(4, 0x511A, 0x541A);
    b.insert(b.end(), head.begin(), head.end());
    // Items of other kinds stand between the head and the first text. They are not counted: the
    // head says 4 with or without them.
    b.insert(b.end(), others.begin(), others.end());
    Item(b, 0x511A, "Lease");
    Item(b, 0x521A, "F-1");
    Item(b, 0x531A, "Legal");
    Item(b, 0x541A, "01/31/24");
    // The end item has a tag and the length 0 with no closing zero, so it takes exactly four
    // bytes: 1B 1A 00 00.
    Item(b, 0x1A1B, "", false);
    return b;
}

FormInfoBlock Parsed() {
    std::string error;
    auto block = ParseFormInfoBlock(DialogBlock(), &error);
    EXPECT_TRUE(block) << error;
    // A failed parse is reported above. The empty block lets the calling test run on rather than
    // read a value that isn't there.
    return block.value_or(FormInfoBlock{});
}

TEST(FormBlock, TheDialogsBlockIsReadItemByItem) {
    FormInfoBlock block = Parsed();
    EXPECT_EQ(block.version, 256);
    EXPECT_EQ(block.count, 4);
    ASSERT_EQ(block.texts.size(), 4u);
    // The block keeps the order of the buffer: the category is still second here, and sorting is
    // left to the store.
    EXPECT_EQ(block.texts[1].tag, 0x531A);
    EXPECT_EQ(block.texts[1].Text(), "Legal");
    EXPECT_STREQ(velhost::FormInfoField(block.texts[1].tag), "CATEGORY");
    // A count beyond the items written, an item running past the buffer and a head that is not
    // one are refused.
    std::string error;
    Bytes more = DialogBlock();
    // Byte 6 is the low byte of the count. With 5 the reader looks for one more item after the
    // date and finds the zero filling.
    more[6] = 5;
    EXPECT_FALSE(ParseFormInfoBlock(more, &error));
    EXPECT_EQ(error, "item 5 has the tag 0x0000, not one of a text");
    Bytes past = DialogBlock();
    // The first item follows the 16 bytes of the head, and its length stands 2 bytes in. Both
    // bytes set make it 65535.
    past[16 + 2] = 0xFF;
    past[16 + 3] = 0xFF;
    EXPECT_FALSE(ParseFormInfoBlock(past, &error));
    EXPECT_EQ(error, "item 1 runs past the buffer");
    EXPECT_FALSE(ParseFormInfoBlock(Bytes(velhost::kFormInfoBuffer, 0), &error));
}

TEST(FormBlock, ANewFormFileGetsTheInformationInTagOrder) {
    veltest::ScratchDir dir;
    std::string error;
    ASSERT_TRUE(StoreFormInfo(dir.file("NEW.VOR"), Parsed(), &error)) << error;
    EXPECT_EQ(veltest::ReadBytes(dir.file("NEW.VOR")), StoredInformation());
}

TEST(FormBlock, AnExistingFormKeepsItsOtherItemsAndItsBodyAndStoringAgainChangesNothing) {
    veltest::ScratchDir dir;
    Bytes old = kFormStart;
    // The head counts two texts and gives 0x561A as the largest tag. This old information has no
    // end item, so the item with that tag is what marks where the body starts. The item 0x7A1A
    // between them has a higher tag and must not be taken for the stop.
    Bytes head = Head(2, 0x511A, 0x561A);
    old.insert(old.end(), head.begin(), head.end());
    Item(old, 0x511A, "Old title");
    Bytes other;
    Item(other, 0x7A1A, "kept");  // an item of another kind inside the information
    old.insert(old.end(), other.begin(), other.end());
    Item(old, 0x561A, "Old designer");  // the stop tag
    // The body holds zero bytes and ends in 1B 1A, the bytes of the end item's tag. It has to come
    // through byte for byte, not be searched for an end.
    const Bytes body = {'F', 'O', 'R', 'M', 0, 1, 2, 0x1B, 0x1A};
    old.insert(old.end(), body.begin(), body.end());
    veltest::WriteBytes(dir.file("OLD.VOR"), old);
    std::string error;
    ASSERT_TRUE(StoreFormInfo(dir.file("OLD.VOR"), Parsed(), &error)) << error;
    Bytes want = StoredInformation(other);
    want.insert(want.end(), body.begin(), body.end());
    EXPECT_EQ(veltest::ReadBytes(dir.file("OLD.VOR")), want);
    // The file now closes its information with an end item instead of the old stop tag. The second
    // store must find the body behind it, without doubling the end item or the kept one.
    ASSERT_TRUE(StoreFormInfo(dir.file("OLD.VOR"), Parsed(), &error)) << error;
    EXPECT_EQ(veltest::ReadBytes(dir.file("OLD.VOR")), want);
}

TEST(FormBlock, AFileThatIsNotAFormOrWhoseInformationIsDamagedIsLeftAsItWas) {
    veltest::ScratchDir dir;
    Bytes damaged = kFormStart;
    Item(damaged, 0x511A, "Title");
    // The length says 6, "Title" and its zero, but only 3 of those bytes are left.
    damaged.resize(damaged.size() - 3);  // the item runs past the end
    // Three ways to be refused: a wrong start, a file shorter than the six bytes of a form's
    // start, and information that breaks off.
    for (const Bytes &content : {Bytes{'M', 'Z', 0, 0, 0, 0, 0}, Bytes{0, 0}, damaged}) {
        veltest::WriteBytes(dir.file("BAD.VOR"), content);
        std::string error;
        EXPECT_FALSE(StoreFormInfo(dir.file("BAD.VOR"), Parsed(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(veltest::ReadBytes(dir.file("BAD.VOR")), content);
        // A refused store must leave no file beside the form either.
        EXPECT_FALSE(veltest::HostExists(dir.file("BAD.VOR.new")));
    }
}

TEST(FormBlock, AFolderInThePlaceOfTheFormIsRefused) {
    veltest::ScratchDir dir;
    std::filesystem::create_directory(dir.file("FOLDER.VOR"));
    std::string error;
    EXPECT_FALSE(StoreFormInfo(dir.file("FOLDER.VOR"), Parsed(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("FOLDER.VOR")));
    EXPECT_FALSE(veltest::HostExists(dir.file("FOLDER.VOR.new")));
}

TEST(FormBlock, ALockedFormKeepsItsInformationAndAnotherKeepsItsPermissions) {
    veltest::ScratchDir dir;
    veltest::WriteBytes(dir.file("LOCKED.VOR"), kFormStart);
    veltest::WriteBytes(dir.file("SHARED.VOR"), kFormStart);
    namespace fs = std::filesystem;
    fs::permissions(dir.file("LOCKED.VOR"), fs::perms::owner_read | fs::perms::group_read);
    // The group's write bit is the telling one: a file newly made under a usual umask such as 022
    // wouldn't have it, so the store has to carry the permissions over.
    fs::permissions(dir.file("SHARED.VOR"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                fs::perms::group_write);
    std::string error;
    EXPECT_FALSE(StoreFormInfo(dir.file("LOCKED.VOR"), Parsed(), &error));
    EXPECT_NE(error.find("is read-only (the form is locked)"), std::string::npos) << error;
    // The refusal must come before anything is written, so the locked form still holds only its
    // six starting bytes.
    EXPECT_EQ(veltest::ReadBytes(dir.file("LOCKED.VOR")), kFormStart);
    ASSERT_TRUE(StoreFormInfo(dir.file("SHARED.VOR"), Parsed(), &error)) << error;
    EXPECT_EQ(fs::status(dir.file("SHARED.VOR")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
}

}  // namespace
