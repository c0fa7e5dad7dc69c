// Topic and index blocks, link entries and link numbers.
#include <cstring>

#include "help_test_support.h"

namespace helptest {
namespace {

// The block offset stays 0: the parsers work on bytes the caller hands them and need just the
// sizes and counts from the record.
help::HlxTopic Record(uint32_t blockSize, uint32_t textLength, uint16_t linkCount) {
    help::HlxTopic r;
    std::memset(&r, 0, sizeof r);
    r.blockSize.set(blockSize);
    r.textLength.set(textLength);
    r.linkCount.set(linkCount);
    return r;
}

// The span does not own its bytes, so the string must outlive it. A temporary passed directly in a
// call lasts until that call is done.
std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t *>(s.data()), s.size()};
}

// Blanks and one sign may come first, and reading stops at the first character that is not a
// digit. The low 16 bits are kept, so -1 gives 65535 and 65537 gives 1. In " - 2" the blank after
// the sign ends the number, leaving 0.
TEST(LinkEntries, ReadAsTheViewerAlwaysHas) {
    struct Case {
        const char *entry;
        uint16_t value;
    } cases[] = {
        {"3", 3},      {"  \t12", 12}, {"+7", 7},     {"768", 768}, {"12x", 12},
        {"", 0},       {"-1", 65535},  {"65537", 1},  {" - 2", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(help::ReadLinkNumber(c.entry), c.value) << c.entry;
}

TEST(Description, TextThenCommaEndedLinks) {
    std::string block = "Line one\r\nLine two\r\n3,12,768,";
    help::Description d;
    // Each line is 8 characters and a CR LF, so the text takes 2 * 10 = 20 bytes and the links
    // start right behind it.
    ASSERT_TRUE(help::ParseDescription(Bytes(block), Record(uint32_t(block.size()), 20, 3), &d));
    EXPECT_EQ(d.text, "Line one\r\nLine two\r\n");
    EXPECT_EQ(d.links, (std::vector<uint16_t>{3, 12, 768}));
    // A closing CR LF adds no empty last line, and a last line without one is still returned.
    EXPECT_EQ(help::DescriptionLines(d.text), (std::vector<std::string_view>{"Line one", "Line two"}));
    EXPECT_EQ(help::DescriptionLines("a\r\nb"), (std::vector<std::string_view>{"a", "b"}));
    // Only the low 16 bits of the text length count.
    ASSERT_TRUE(help::ParseDescription(Bytes(block), Record(uint32_t(block.size()), 0x10000 + 20, 3), &d));
    EXPECT_EQ(d.links.size(), 3u);
}

TEST(Description, EntriesOrTextBeyondTheBlockAreRefused) {
    std::string block = "Text\r\n3,12";  // the second entry has no comma
    help::Description d;
    // The block has 6 bytes of text and 4 of links. Two entries fail for want of the second comma,
    // and a text of 11 bytes passes the end. With a count of one, the unfinished rest is ignored.
    EXPECT_FALSE(help::ParseDescription(Bytes(block), Record(10, 6, 2), &d));
    EXPECT_FALSE(help::ParseDescription(Bytes(block), Record(10, 11, 0), &d));
    EXPECT_TRUE(help::ParseDescription(Bytes(block), Record(10, 6, 1), &d));
}

TEST(IndexBlock, GroupsHeadingsAndEntries) {
    // The literals are split after each \0 because a digit following directly would be read as
    // part of the octal escape.
    static const char kBlock[] = "Tools\0" "2\0" "1\0" "768\0" "Empty\0" "0\0" "Last\0" "1\0" "0";
    std::string block(kBlock, sizeof kBlock);  // the array's own NUL ends the last entry
    std::vector<help::IndexGroup> groups;
    // For an index the text length holds the number of lines, headings plus entries, here 3 + 3 =
    // 6, and the link count holds the number of groups.
    ASSERT_TRUE(help::ParseIndex(Bytes(block), Record(uint32_t(block.size()), 6, 3), &groups));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].heading, "Tools");
    EXPECT_EQ(groups[0].links, (std::vector<uint16_t>{1, 768}));
    EXPECT_EQ(groups[1].heading, "Empty");
    EXPECT_TRUE(groups[1].links.empty());
    EXPECT_EQ(groups[2].links, (std::vector<uint16_t>{0}));
}

TEST(IndexBlock, CountsThatLieAreRefused) {
    // The explicit length is needed because a string built from a plain literal would end at the
    // first NUL.
    std::string block("Tools\0" "2\0" "1\0" "768\0", 14);
    std::vector<help::IndexGroup> groups;
    EXPECT_FALSE(help::ParseIndex(Bytes(block), Record(14, 4, 1), &groups)) << "line count";
    EXPECT_FALSE(help::ParseIndex(Bytes(block), Record(14, 3, 2), &groups)) << "group count";
    EXPECT_FALSE(help::ParseIndex(Bytes(block.substr(0, 13)), Record(13, 3, 1), &groups))
        << "entry without NUL";
    std::string negative("Tools\0" "-1\0", 9);
    // The line count of 0 agrees with one heading and -1 entries, so the sum alone would not
    // expose the negative count.
    EXPECT_FALSE(help::ParseIndex(Bytes(negative), Record(9, 0, 1), &groups)) << "negative count";
    std::string huge("Tools\0" "30000\0", 12);
    // Here too the sum fits, 1 + 30000 = 30001, but the block ends before the first entry.
    EXPECT_FALSE(help::ParseIndex(Bytes(huge), Record(12, 30001, 1), &groups)) << "huge count";
}

TEST(DecodeLink, PositionsAndCrossReferences) {
    struct Case {
        uint16_t number;
        help::LinkKind kind;
        int value;
    } cases[] = {
        {0, help::LinkKind::Topic, 0},        {4, help::LinkKind::Topic, 4},
        {5, help::LinkKind::Broken, -1},      {255, help::LinkKind::Broken, -1},
        {256, help::LinkKind::CrossRef, 256}, {768, help::LinkKind::CrossRef, 768},
        {770, help::LinkKind::CrossRef, 768}, {1024, help::LinkKind::Broken, -1},
        {65535, help::LinkKind::Broken, -1},
    };
    for (const Case &c : cases) {
        // The 4 is the last topic position and the 3 the number of cross references. Numbers below
        // 256 are positions; from 256 on the high byte selects the cross reference and the low
        // byte is dropped, so 770 gives 768, number 3, while 1024 would be number 4 and is broken.
        help::DecodedLink d = help::DecodeLink(c.number, 4, 3);
        EXPECT_EQ(d.kind, c.kind) << c.number;
        EXPECT_EQ(d.value, c.value) << c.number;
    }
    EXPECT_EQ(help::DecodeLink(768, 4, 3).crossRef(), 3);
    // A last position of -1 means there are no topics, so even position 0 is broken.
    EXPECT_EQ(help::DecodeLink(0, -1, 0).kind, help::LinkKind::Broken);
}

class BlockReadTest : public HelpTest {};

TEST_F(BlockReadTest, ReadsTheTopicsBlockFromItsFile) {
    Compile("S.HLX", SampleSource());
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("S.HLX"), &file));
    help::HlxTopic topic;
    ASSERT_TRUE(file.CopyTopic(0, &topic));
    help::HelpBlock block;
    ASSERT_EQ(help::ReadTopicBlock(file.path(), topic, &block), help::BlockStatus::Ok);
    std::span<const uint8_t> bytes;
    // The bytes are reached through the lock, so parsing is done before Unlock.
    ASSERT_TRUE(block.Lock(&bytes));
    help::Description d;
    ASSERT_TRUE(help::ParseDescription(bytes, topic, &d));
    EXPECT_EQ(d.text, "First line.\r\nSecond line.\r\n");
    EXPECT_EQ(d.links, (std::vector<uint16_t>{1, 256}));
    block.Unlock();

    // The index is described by the same kind of record as a topic, so it goes through the same
    // read, and the block object can be used again.
    ASSERT_TRUE(file.CopyIndexRecord(&topic));
    ASSERT_EQ(help::ReadTopicBlock(file.path(), topic, &block), help::BlockStatus::Ok);
    ASSERT_TRUE(block.Lock(&bytes));
    std::vector<help::IndexGroup> groups;
    ASSERT_TRUE(help::ParseIndex(bytes, topic, &groups));
    EXPECT_EQ(groups.size(), 3u);
    block.Unlock();
}

TEST_F(BlockReadTest, FailuresAreNamed) {
    Compile("S.HLX", SampleSource());
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("S.HLX"), &file));
    help::HlxTopic topic;
    ASSERT_TRUE(file.CopyTopic(0, &topic));
    help::HelpBlock block;
    EXPECT_EQ(help::ReadTopicBlock(Path("GONE.HLX"), topic, &block), help::BlockStatus::FileNotFound);
    help::HlxTopic beyond = topic;
    // An offset of 1 MB lies past the end of the file. Seeking there succeeds, so the failure is
    // reported by the read.
    beyond.blockOffset.set(1u << 20);
    EXPECT_EQ(help::ReadTopicBlock(file.path(), beyond, &block), help::BlockStatus::Read);
    help::HlxTopic huge = topic;
    huge.blockSize.set(0x7FFFFFFF);  // read as 65535 bytes, which the file does not have
    EXPECT_EQ(help::ReadTopicBlock(file.path(), huge, &block), help::BlockStatus::Read);
    plat::fault::FailNth(plat::fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    EXPECT_EQ(help::ReadTopicBlock(file.path(), topic, &block), help::BlockStatus::NoMemory);
    plat::fault::FailNth(plat::fault::Op::Seek, 1, plat::kDosReadFault);
    EXPECT_EQ(help::ReadTopicBlock(file.path(), topic, &block), help::BlockStatus::Seek);
    file.Release();
    // Assigning an empty block gives up the memory still held, which has to happen before the
    // blocks are counted.
    block = help::HelpBlock();
    EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

}  // namespace
}  // namespace helptest
