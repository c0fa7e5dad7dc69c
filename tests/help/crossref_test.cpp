// Cross-references: finding the target file, reading and checking the target topic, the link
// texts of another file, and captions.
#include <filesystem>

#include "help_test_support.h"

namespace helptest {
namespace {

// The target of the cross-references: topic 1 is "Other topic" with id 7.
constexpr const char *kTargetSource = R"SRC(info
  short-title "Target"
end
xref back
  file "SAMPLE.HLX"
  title "Introduction"
  caption "Back to the sample"
  topic 0
end
topic first 6 "First"
| one
link second
link @back
end
topic second 7 "Other topic"
| two
end
)SRC";

class CrossRefTest : public HelpTest {};

// ResolveCrossRefFile tries up to three places: the name as stored, its base name in the current
// directory, and the base name joined to the directory passed in. HERE.HLX sits only in the
// current directory and THERE.HLX only in helpdir, so the path returned tells which step matched.
TEST_F(CrossRefTest, FileIsFoundAsStoredThenByBaseNameThenInTheHelpDirectory) {
    Compile("HERE.HLX", kTargetSource);
    Compile("helpdir/THERE.HLX", kTargetSource);
    SetHelpDirectory(Path("helpdir"));
    const std::string dir = help::HelpDirectory();
    EXPECT_EQ(dir, Path("helpdir") + "\\");

    EXPECT_EQ(help::ResolveCrossRefFile(0, "HERE.HLX", dir), "HERE.HLX");
    EXPECT_EQ(help::ResolveCrossRefFile(0, "C:\\GONE\\DIR\\HERE.HLX", dir), "HERE.HLX");
    // A drive prefix is cut like a directory, so D:THERE.HLX is looked up as THERE.HLX. The next
    // case finds the same file under a lower-case name, and the result keeps the reference's
    // spelling, not the one on disk.
    EXPECT_EQ(help::ResolveCrossRefFile(0, "D:THERE.HLX", dir), dir + "THERE.HLX");
    EXPECT_EQ(help::ResolveCrossRefFile(0, "\\gone\\there.hlx", dir), dir + "there.hlx");
    EXPECT_TRUE(BoxTexts().empty());

    // A failed search gives nullopt and one box with the name exactly as stored, directories
    // included. With an empty help directory the last step has nothing to add, so THERE.HLX is not
    // found although it lies in helpdir.
    EXPECT_EQ(help::ResolveCrossRefFile(0, "\\gone\\NOWHERE.HLX", dir), std::nullopt);
    EXPECT_EQ(help::ResolveCrossRefFile(0, "", dir), std::nullopt);
    EXPECT_EQ(help::ResolveCrossRefFile(0, "THERE.HLX", ""), std::nullopt);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot find file: \\gone\\NOWHERE.HLX",
                                                    "Cannot find file: ",
                                                    "Cannot find file: THERE.HLX"}));
}

TEST_F(CrossRefTest, ReadsTheTargetsHeaderShortTitleAndTopic) {
    Compile("TARGET.HLX", kTargetSource);
    help::ForeignTopic t;
    ASSERT_EQ(help::ReadForeignTopic(0, "TARGET.HLX", 1, &t), help::ForeignStatus::Ok);
    EXPECT_EQ(t.shortTitle, "Target");
    EXPECT_EQ(help::FieldText(t.record.title), "Other topic");
    EXPECT_EQ(t.record.topicId.get(), 7);
    EXPECT_EQ(t.header.lastTopic.get(), 1);

    ClearBoxes();
    // Topic positions count from 0 and lastTopic is 1, so 2 is the first position outside the
    // file. It is refused with one box, and NotInFile keeps it apart from a record that fails to
    // read.
    EXPECT_EQ(help::ReadForeignTopic(0, "TARGET.HLX", 2, &t), help::ForeignStatus::NotInFile);
    ASSERT_EQ(plat::MessageBoxLog().size(), 1u);
    EXPECT_EQ(plat::MessageBoxLog()[0].text, "Cross Reference item not in file.");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Help Message");
    EXPECT_EQ(help::ReadForeignTopic(0, "NONE.HLX", 0, &t), help::ForeignStatus::OpenFailed);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

TEST_F(CrossRefTest, TargetWithoutInfoHasNoShortTitle) {
    Compile("BARE.HLX", "topic a 1 \"A\"\nend\n");
    help::ForeignTopic t;
    ASSERT_EQ(help::ReadForeignTopic(0, "BARE.HLX", 0, &t), help::ForeignStatus::Ok);
    EXPECT_EQ(t.shortTitle, "");
    EXPECT_EQ(help::WindowTitleFor(t.shortTitle, "BARE.HLX"), "BARE.HLX");
}

TEST_F(CrossRefTest, DamagedTargetsFailCleanly) {
    std::vector<uint8_t> good = Compile("T.HLX", kTargetSource);
    help::ForeignTopic t;
    std::vector<uint8_t> bytes = good;
    // Twenty bytes end the file just before the INFO offset, which is stored at byte 20, so the
    // header cannot be read whole.
    bytes.resize(20);
    WriteBytes("T.HLX", bytes);
    EXPECT_EQ(help::ReadForeignTopic(0, "T.HLX", 0, &t), help::ForeignStatus::HeaderRead);
    bytes = good;
    Put32(bytes, 20, 1u << 20);  // INFO far beyond the end
    WriteBytes("T.HLX", bytes);
    EXPECT_EQ(help::ReadForeignTopic(0, "T.HLX", 0, &t), help::ForeignStatus::TitleRead);
    bytes = good;
    // The patched lastTopic of 30000 lets position 20000 pass the range check, so the failure
    // comes from reading the record and not as NotInFile.
    Put16(bytes, 8, 30000);  // claims 30001 topics: the record lies beyond the end
    WriteBytes("T.HLX", bytes);
    EXPECT_EQ(help::ReadForeignTopic(0, "T.HLX", 20000, &t), help::ForeignStatus::RecordRead);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

TEST_F(CrossRefTest, TargetIsAcceptedByTitleOrIdOrByTheUser) {
    help::HlxCrossRef ref{};
    help::SetFieldText(ref.topicTitle, "Other topic");
    help::HlxTopic record{};
    help::SetFieldText(record.title, "Other topic");
    // The ids differ here, 0 against 7, so the title alone must carry the match.
    record.topicId.set(7);
    EXPECT_TRUE(help::AcceptForeignTopic(0, ref, record));  // same title

    help::SetFieldText(record.title, "other topic");  // titles compare case-sensitively
    ref.topicId.set(7);
    EXPECT_TRUE(help::AcceptForeignTopic(0, ref, record));  // same id
    EXPECT_TRUE(BoxTexts().empty());

    // Now neither title nor id agrees, and the user's answer decides: No refuses and Yes accepts.
    // Both questions stay in the log, hence the two boxes below.
    ref.topicId.set(0);
    AnswerQuestions(plat::kIdNo);
    EXPECT_FALSE(help::AcceptForeignTopic(0, ref, record));
    AnswerQuestions(plat::kIdYes);
    EXPECT_TRUE(help::AcceptForeignTopic(0, ref, record));
    ASSERT_EQ(plat::MessageBoxLog().size(), 2u);
    EXPECT_EQ(plat::MessageBoxLog()[0].text,
              "Could not find match on topic.  Do you still want view topic?  Select Yes to continue.");
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Help Message");
    EXPECT_EQ(plat::MessageBoxLog()[0].style & plat::kMbButtonMask, plat::kMbYesNo);
}

TEST_F(CrossRefTest, ForeignCrossRefAndLinkTexts) {
    Compile("TARGET.HLX", kTargetSource);
    help::HlxCrossRef ref;
    // Cross-references count from 1, unlike topic positions: 1 is the only one in the target and 5
    // lies outside.
    ASSERT_EQ(help::ReadForeignCrossRef("TARGET.HLX", 1, &ref), help::ForeignStatus::Ok);
    EXPECT_EQ(help::FieldText(ref.fileName), "SAMPLE.HLX");
    EXPECT_EQ(help::ReadForeignCrossRef("TARGET.HLX", 5, &ref), help::ForeignStatus::RecordRead);

    std::string text;
    // One link number covers both kinds of target: 1 is the topic at position 1 and gives its
    // title, 256 is the first cross-reference and gives its caption. 200 is neither in this file
    // and fails as RecordRead.
    ASSERT_EQ(help::ReadForeignLinkText("TARGET.HLX", 1, &text), help::ForeignStatus::Ok);
    EXPECT_EQ(text, "Other topic");
    ASSERT_EQ(help::ReadForeignLinkText("TARGET.HLX", 256, &text), help::ForeignStatus::Ok);
    EXPECT_EQ(text, "Back to the sample");
    EXPECT_EQ(help::ReadForeignLinkText("TARGET.HLX", 200, &text), help::ForeignStatus::RecordRead);
    EXPECT_EQ(help::ReadForeignLinkText("NONE.HLX", 1, &text), help::ForeignStatus::OpenFailed);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

// A cross-reference that leads back into its own file is an ordinary jump.
TEST_F(CrossRefTest, CrossReferenceIntoItsOwnFile) {
    Compile("SELF.HLX", R"SRC(xref me
  file "SELF.HLX"
  title "Self"
  topic 0
end
topic self 1 "Self"
link @me
end
)SRC");
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, "SELF.HLX", &file));
    help::HlxCrossRef ref;
    ASSERT_TRUE(file.CopyCrossRef(1, &ref));
    auto path = help::ResolveCrossRefFile(0, help::FieldText(ref.fileName), "");
    ASSERT_TRUE(path);
    help::ForeignTopic t;
    ASSERT_EQ(help::ReadForeignTopic(0, *path, ref.topicIndex.get(), &t), help::ForeignStatus::Ok);
    EXPECT_TRUE(help::AcceptForeignTopic(0, ref, t.record));
}

// Only the topic part is cut here: 16 characters pass whole, while the 17 of "Seventeen chars!!"
// keep the first 16 and gain three dots.
TEST(TopicCaption, LongTitlesAreCut) {
    EXPECT_EQ(help::TopicCaption("Sample", "Usage"), "Sample - Usage");
    EXPECT_EQ(help::TopicCaption("Sample", "Sixteen chars ok"), "Sample - Sixteen chars ok");
    EXPECT_EQ(help::TopicCaption("Sample", "Seventeen chars!!"), "Sample - Seventeen chars!...");
}

}  // namespace
}  // namespace helptest
