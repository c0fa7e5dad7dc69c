// The viewer's message box, its message table, and the numbered help files.
#include "help_test_support.h"

namespace helptest {
namespace {

class MessagesTest : public HelpTest {};

TEST_F(MessagesTest, EachKindShowsItsTextCaptionAndButtons) {
    // kind selects how the text is made: 1 prints number as a hexadecimal code, 2 and 3 take it as
    // a place in the message table, 3 as a Yes/No question, and 4 adds the file name. Kind 7 and
    // table place 10 match nothing and give "Unknown Error" without the stop icon; kind 7 asks for
    // caption 2 and still shows "Help Error".
    struct Case {
        uint16_t number;
        int kind, caption;
        const char *file;
        const char *text, *shownCaption;
        uint16_t style;
    } cases[] = {
        {0x30a4, 1, 1, nullptr, "ERROR CODE = 30a4", "Help Error", plat::kMbOk | plat::kMbIconStop},
        {0x3000, 1, 2, nullptr, "ERROR CODE = 3000", "Help Message", plat::kMbOk | plat::kMbIconStop},
        {9, 2, 1, nullptr, "Invalid topic Id was passed to help library.", "Help Error",
         plat::kMbOk | plat::kMbIconStop},
        {1, 3, 2, nullptr, "Do you want to remain in the current file?", "Help Message",
         plat::kMbYesNo | plat::kMbIconStop},
        {0, 4, 1, "X.HLX", "Cannot find file: X.HLX", "Help Error", plat::kMbOk | plat::kMbIconStop},
        {0, 7, 2, nullptr, "Unknown Error", "Help Error", plat::kMbOk},
        {10, 2, 1, nullptr, "Unknown Error", "Help Error", plat::kMbOk},
    };
    for (const Case &c : cases) {
        ClearBoxes();
        help::ShowHelpMessage(0, c.number, c.kind, c.caption, c.file);
        ASSERT_EQ(plat::MessageBoxLog().size(), 1u);
        const plat::ShownMessageBox &box = plat::MessageBoxLog()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.shownCaption);
        EXPECT_EQ(box.style, c.style) << c.text;
        // One beep is expected on each turn of the loop, so the count has to start again for each
        // case.
        EXPECT_EQ(plat::BeepCount(), 1);
    }
}

TEST_F(MessagesTest, GivesTheLastYesNoAnswer) {
    AnswerQuestions(plat::kIdYes);
    EXPECT_EQ(help::ShowHelpMessage(0, 3, 3, 2), plat::kIdYes);
    // Kind 1 shows an OK box, which the fixture's handler answers with 0. The Yes returned is
    // therefore the one remembered from the call before, so the result tells something new only
    // after a question.
    EXPECT_EQ(help::ShowHelpMessage(0, 0x3010, 1, 1), plat::kIdYes);  // still the last answer
    AnswerQuestions(plat::kIdNo);
    EXPECT_EQ(help::ShowHelpMessage(0, 1, 3, 2), plat::kIdNo);
}

TEST_F(MessagesTest, TableHoldsTheTenTexts) {
    EXPECT_STREQ(help::HelpMessageText(0), "The Help system received an invalid file number.");
    EXPECT_STREQ(help::HelpMessageText(6), "Could not locate Cross Reference Section in File");
    EXPECT_STREQ(help::HelpMessageText(8), "Could not locate INFO section in File.");
    EXPECT_EQ(help::HelpMessageText(10), nullptr);
}

TEST_F(MessagesTest, NumberedHelpFilesJoinTheHelpDirectory) {
    // No directory is set yet, so the bare file name is given. Number 10 is accepted further down,
    // while 11 and -1 are refused.
    EXPECT_EQ(help::HelpFilePath(3), "VelKelp.hlx");
    EXPECT_EQ(help::HelpFilePath(11), std::nullopt);
    EXPECT_EQ(help::HelpFilePath(-1), std::nullopt);
    SetHelpDirectory("C:\\VEL\\HELP");
    EXPECT_EQ(help::HelpFilePath(4), "C:\\VEL\\HELP\\VelLib.hlx");
    EXPECT_EQ(help::HelpFilePath(10), "C:\\VEL\\HELP\\VelDummy.hlx");
    SetHelpDirectory("C:\\VEL\\");
    EXPECT_EQ(help::HelpDirectory(), "C:\\VEL\\\\");  // a backslash is appended whatever the end
    SetHelpDirectory(std::string(100, 'd'));
    // Of the 100 characters the buffer holds 79 and a NUL; the backslash is added after that cut,
    // so the result is 80 long.
    EXPECT_EQ(help::HelpDirectory(), std::string(79, 'd') + "\\");  // an 80-byte buffer
}

// The help files the system ships, compiled at build time.
TEST(ShippedHelp, CatalogueAndLibraryTopicsExist) {
    struct Case {
        const char *file;
        std::vector<int16_t> ids;
    } cases[] = {
        {"VelKelp.hlx", {0, 3, 5, 6, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26}},
        {"VelLib.hlx", {0, 1}},
    };
    for (const Case &c : cases) {
        help::HelpFile file;
        std::string path = std::string(VEL_BIN_DIR) + "/" + c.file;
        ASSERT_TRUE(help::LoadHelpFile(0, path, &file)) << path;
        for (int16_t id : c.ids) {
            help::TopicLookupResult r = help::FindTopicById(file, id);
            ASSERT_EQ(r.status, help::TopicLookup::Found) << c.file << " topic " << id;
            help::HlxTopic topic;
            // Topics are fetched by position, which can differ from the id, so each id is looked
            // up first.
            ASSERT_TRUE(file.CopyTopic(r.position, &topic));
            help::HelpBlock block;
            ASSERT_EQ(help::ReadTopicBlock(path, topic, &block), help::BlockStatus::Ok);
            // The span only points at memory and owns none, so block has to outlive its use.
            std::span<const uint8_t> bytes;
            ASSERT_TRUE(block.Lock(&bytes));
            help::Description d;
            ASSERT_TRUE(help::ParseDescription(bytes, topic, &d));
            EXPECT_GT(d.text.size(), 40u) << c.file << " topic " << id << " has no real text";
            // A link must lead to a topic up to lastTopic or to an existing cross-reference, or it
            // decodes as Broken.
            for (uint16_t link : d.links)
                EXPECT_NE(help::DecodeLink(link, file.lastTopic(), file.crossRefCount()).kind,
                          help::LinkKind::Broken);
        }
        help::HlxTopic indexRecord;
        ASSERT_TRUE(file.CopyIndexRecord(&indexRecord));
        help::HelpBlock block;
        ASSERT_EQ(help::ReadTopicBlock(path, indexRecord, &block), help::BlockStatus::Ok);
        std::span<const uint8_t> bytes;
        ASSERT_TRUE(block.Lock(&bytes));
        std::vector<help::IndexGroup> groups;
        EXPECT_TRUE(help::ParseIndex(bytes, indexRecord, &groups));
        EXPECT_FALSE(groups.empty());
        // windowTitle falls back to the base name when there is no short title, so a title equal
        // to c.file means that it is missing.
        EXPECT_NE(file.windowTitle(), c.file) << "the shipped files have a short title";
    }
}

}  // namespace
}  // namespace helptest
