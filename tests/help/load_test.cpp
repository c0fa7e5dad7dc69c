// Loading help files: limits, messages, defaults, damaged files and faults.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <functional>
#include <cstring>

#include "help_test_support.h"
#include "support/fault_loop.h"

namespace helptest {
namespace {

constexpr const char *kVersionText =
    "The help system cannot run with the current input file.  The help system cannot run with "
    "an input file which has a version id lower than 1.1.";
constexpr const char *kTooManyTopics =
    "Error, the file contains more than the maximum number of topics allowed.";
constexpr const char *kTooManyRefs =
    "Error, the file contains more than the maximum number of cross reference topics allowed.";

// A source with `topics` topics and `refs` cross-references.
std::string CountedSource(int topics, int refs) {
    std::string s;
    // Cross-reference names count from 1 and topic names from 0, with topic ids one above the
    // position, so t0 has id 1. X.hlx is never created: a load does not need the files its
    // cross-references name.
    for (int k = 1; k <= refs; ++k)
        s += "xref r" + std::to_string(k) + "\n  file \"X.hlx\"\n  topic 0\nend\n";
    for (int i = 0; i < topics; ++i)
        s += "topic t" + std::to_string(i) + " " + std::to_string(i + 1) + " \"T" +
             std::to_string(i) + "\"\n| x\nend\n";
    return s;
}

class LoadTest : public HelpTest {};

TEST_F(LoadTest, LoadsTopicsCrossRefsInfoAndTitle) {
    Compile("SAMPLE.HLX", SampleSource());
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("SAMPLE.HLX"), &file));
    EXPECT_TRUE(BoxTexts().empty());
    // lastTopic is the position of the last topic, one less than the number of topics: two topics
    // give 1.
    EXPECT_EQ(file.lastTopic(), 1);
    EXPECT_EQ(file.crossRefCount(), 1);
    EXPECT_EQ(file.windowTitle(), "Sample");
    help::HlxTopic topic;
    ASSERT_TRUE(file.CopyTopic(1, &topic));
    EXPECT_EQ(help::FieldText(topic.title), "Usage");
    EXPECT_EQ(topic.topicId.get(), 11);
    // The index has its own record, fetched apart from the numbered topics. Its link count is the
    // sum over all groups: two in Topics, one in Elsewhere and none in Empty make 3.
    ASSERT_TRUE(file.CopyIndexRecord(&topic));
    EXPECT_EQ(topic.linkCount.get(), 3);
    EXPECT_EQ(topic.textLength.get(), 3u + 3u);
    EXPECT_FALSE(file.CopyTopic(3, &topic));
    help::HlxCrossRef ref;
    ASSERT_TRUE(file.CopyCrossRef(1, &ref));
    EXPECT_EQ(help::FieldText(ref.fileName), "Other.hlx");
    EXPECT_EQ(ref.topicIndex.get(), 1);
    // Cross-reference positions start at 1, so 0 is refused as well as 2, the first past the
    // single entry.
    EXPECT_FALSE(file.CopyCrossRef(0, &ref));
    EXPECT_FALSE(file.CopyCrossRef(2, &ref));
    help::HlxInfo info;
    ASSERT_TRUE(file.CopyInfo(&info));
    EXPECT_EQ(help::FieldText(info.fullTitle), "Sample Help");
    // Years are held as years since 1900, so the source's 1995 comes back as 95.
    EXPECT_EQ(info.revised.year, 95);
    EXPECT_EQ(info.revised.day, 24);
    file.Release();
    EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
    EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
}

// Header limits, each the value just inside and just outside.
struct LimitCase {
    const char *name;
    int topics, refs;
    uint16_t version;
    bool loads;
    const char *message;
};

TEST_F(LoadTest, HeaderLimits) {
    const LimitCase cases[] = {
        {"version 1.0 refused", 1, 0, 0x0100, false, kVersionText},
        {"version 1.1 loads", 1, 0, 0x0101, true, nullptr},
        {"200 topics load", 200, 0, 0x0101, true, nullptr},
        {"200 cross-references load", 1, 200, 0x0101, true, nullptr},
        {"no topics, only the index record", 0, 0, 0x0101, true, nullptr},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        // to_string writes the version in decimal, so 0x0101 becomes 257; the help compiler takes
        // this as well as the hexadecimal form in SampleSource.
        std::string source = "version " + std::to_string(c.version) + "\n" +
                             CountedSource(c.topics, c.refs);
        Compile("LIMIT.HLX", source);
        help::HelpFile file;
        EXPECT_EQ(help::LoadHelpFile(0, Path("LIMIT.HLX"), &file), c.loads);
        if (c.loads) {
            EXPECT_TRUE(BoxTexts().empty());
            // topicCount leaves out the index record, so a file with no topics gives 0 and still
            // loads.
            EXPECT_EQ(file.topicCount(), c.topics);
            EXPECT_EQ(file.crossRefCount(), c.refs);
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Help Error");
            EXPECT_FALSE(file.loaded());
        }
    }
}

// Damaged headers and files that end early, made by patching a good file.
struct DamageCase {
    const char *name;
    size_t offset;     // where to patch (or cut, with cut set)
    uint32_t value;
    int width;         // 2 or 4 bytes; 0: cut the file at `offset`
    const char *message;
};

TEST_F(LoadTest, DamagedFiles) {
    std::vector<uint8_t> good = Compile("GOOD.HLX", SampleSource());
    // Section offsets are read from the compiled header, the cross-references' at byte 14 and
    // INFO's at byte 20, so the cuts below follow the layout the compiler chose.
    const uint32_t infoOffset = plat::LoadU32(good.data() + 20);
    const uint32_t refOffset = plat::LoadU32(good.data() + 14);
    // lastTopic counts from 0, so 200 claims 201 topics, while the cross-reference field is a
    // plain count. 0xFFFE is -2 as a signed 16-bit value, below the -1 of a file with no topics.
    // The cut at 34 + 80 + 10 = 124 keeps the header and the first topic record and ends 10 bytes
    // into the second. That cut loses the cross-references too, yet a single message is expected,
    // because the load stops at the first part it cannot read.
    const DamageCase cases[] = {
        {"201 topics claimed", 8, 200, 2, kTooManyTopics},
        {"201 cross-references claimed", 12, 201, 2, kTooManyRefs},
        {"lastTopic below -1", 8, 0xFFFE, 2, "ERROR CODE = 30a1"},
        {"header cut short", 20, 0, 0, "ERROR CODE = 30a1"},
        {"topic records cut short", 34 + 80 + 10, 0, 0, "ERROR CODE = 30a4"},
        {"cross-references beyond the end", 14, 0x00100000, 4, "ERROR CODE = 30a7"},
        {"cross-reference record cut short", refOffset + 150, 0, 0, "ERROR CODE = 30a7"},
        {"INFO beyond the end", 20, 0x00100000, 4, "ERROR CODE = 30aa"},
        {"INFO cut short", infoOffset + 100, 0, 0, "ERROR CODE = 30aa"},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        std::vector<uint8_t> bytes = good;
        if (c.width == 0) bytes.resize(c.offset);
        if (c.width == 2) Put16(bytes, c.offset, uint16_t(c.value));
        if (c.width == 4) Put32(bytes, c.offset, c.value);
        WriteBytes("BAD.HLX", bytes);
        help::HelpFile file;
        EXPECT_FALSE(help::LoadHelpFile(0, Path("BAD.HLX"), &file));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(file.loaded());
        EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
        EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
    }
}

TEST_F(LoadTest, CrossRefCountIgnoredWithoutSection) {
    std::vector<uint8_t> bytes = Compile("NOREF.HLX", CountedSource(2, 0));
    // 999 is far above the limit of 200, so the load succeeds only if the count is disregarded
    // when the file has no cross-reference section.
    Put16(bytes, 12, 999);
    WriteBytes("NOREF.HLX", bytes);
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("NOREF.HLX"), &file));
    EXPECT_EQ(file.crossRefCount(), 0);
    help::HlxCrossRef ref;
    EXPECT_FALSE(file.CopyCrossRef(1, &ref));
}

TEST_F(LoadTest, MissingFileNamesThePath) {
    help::HelpFile file;
    EXPECT_FALSE(help::LoadHelpFile(0, "NOSUCH.HLX", &file));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot find file: NOSUCH.HLX"});
}

TEST_F(LoadTest, WithoutInfoTheFileDateAndBaseNameStandIn) {
    Compile("sub/PLAIN.HLX", CountedSource(1, 0));
    std::tm when{};
    // tm counts years from 1900 and months from 0, so this is 14 July 1993 and the month comes
    // back as 7. Noon keeps an hour's shift for summer time from moving the day.
    when.tm_year = 93;
    when.tm_mon = 6;
    when.tm_mday = 14;
    when.tm_hour = 12;
    utimbuf times{std::mktime(&when), std::mktime(&when)};
    ASSERT_EQ(utime(Path("sub/PLAIN.HLX").c_str(), &times), 0);

    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, "sub\\PLAIN.HLX", &file));
    EXPECT_EQ(file.windowTitle(), "PLAIN.HLX");
    help::HlxInfo info;
    ASSERT_TRUE(file.CopyInfo(&info));
    EXPECT_EQ(help::FieldText(info.fullTitle), "");
    EXPECT_EQ(help::FieldText(info.shortTitle), "");
    for (const help::HlxDate &d : {info.created, info.revised}) {
        EXPECT_EQ(d.year, 93);
        EXPECT_EQ(d.month, 7);
        EXPECT_EQ(d.day, 14);
    }
}

// A short title of spaces counts as missing. WindowTitleFor then takes the base name without
// directories or drive prefix and keeps at most 31 characters: forty n's and .HLX make 44, cut to
// 31.
TEST_F(LoadTest, BlankShortTitleFallsBackToBaseName) {
    std::string source = "info\n  short-title \"    \"\nend\n" + CountedSource(1, 0);
    Compile("BLANK.HLX", source);
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("BLANK.HLX"), &file));
    EXPECT_EQ(file.windowTitle(), "BLANK.HLX");
    EXPECT_EQ(help::WindowTitleFor("", "C:\\HELP\\A.HLX"), "A.HLX");
    EXPECT_EQ(help::WindowTitleFor("", "C:A.HLX"), "A.HLX");
    EXPECT_EQ(help::WindowTitleFor("", std::string(40, 'n') + ".HLX").size(), 31u);
}

// Each field is filled to its last byte with no terminating NUL. The last byte is given up for
// one, so a 64-byte field yields 63 characters and the 32-byte short title 31.
TEST_F(LoadTest, NamesWithoutNulAreCutAtTheFieldsLastByte) {
    std::vector<uint8_t> bytes = Compile("FULL.HLX", SampleSource());
    const uint32_t refOffset = plat::LoadU32(bytes.data() + 14);
    const uint32_t infoOffset = plat::LoadU32(bytes.data() + 20);
    std::memset(bytes.data() + refOffset, 'F', 64);               // fileName
    std::memset(bytes.data() + infoOffset + 64, 'S', 32);         // shortTitle
    std::memset(bytes.data() + 34, 'T', 64);                      // title of topic 0
    WriteBytes("FULL.HLX", bytes);
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("FULL.HLX"), &file));
    help::HlxCrossRef ref;
    ASSERT_TRUE(file.CopyCrossRef(1, &ref));
    EXPECT_EQ(help::FieldText(ref.fileName), std::string(63, 'F'));
    EXPECT_EQ(ref.fileName[63], '\0');
    EXPECT_EQ(file.windowTitle(), std::string(31, 'S'));
    help::HlxTopic topic;
    ASSERT_TRUE(file.CopyTopic(0, &topic));
    EXPECT_EQ(help::FieldText(topic.title), std::string(63, 'T'));
}

TEST_F(LoadTest, ReloadingReleasesTheEarlierFile) {
    Compile("A.HLX", SampleSource());
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("A.HLX"), &file));
    // An equal count after the second load shows that the blocks of the first were freed.
    int loadedBlocks = plat::GlobalBlockCount();
    ASSERT_TRUE(help::LoadHelpFile(0, Path("A.HLX"), &file));
    EXPECT_EQ(plat::GlobalBlockCount(), loadedBlocks);
    // A failed load drops the earlier file too, so the caller is left with nothing loaded and
    // cannot fall back on the old contents.
    EXPECT_FALSE(help::LoadHelpFile(0, Path("NONE.HLX"), &file));
    EXPECT_FALSE(file.loaded());
    EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
}

// Every read, seek, allocation and open of a load made to fail in turn: the load fails with
// a box, holds nothing and leaves no file open.
TEST_F(LoadTest, FaultAtEveryStepLeavesNothingLoaded) {
    Compile("SAMPLE.HLX", SampleSource());
    using plat::fault::Op;
    // Loads the file at every fault point of `kinds`: the clean run loads it; a failed load is
    // refused and `failed` checks what it left.
    auto everyPoint = [&](const std::vector<veltest::FaultKind> &kinds,
                          const std::function<void(const help::HelpFile &)> &failed) {
        veltest::RunFaultLoops(kinds, [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            ClearBoxes();
            help::HelpFile file;
            // The fault is armed just before the load, so that it strikes inside the load and not
            // in the preparation. When the load ends before reaching the chosen operation, the
            // fault has not fired and the load must succeed.
            point.Arm();
            bool loaded = help::LoadHelpFile(0, Path("SAMPLE.HLX"), &file);
            if (!point.Fired()) {
                EXPECT_TRUE(loaded);
                return;
            }
            EXPECT_FALSE(loaded);
            failed(file);
        });
    };
    everyPoint({{Op::Open, plat::kDosReadFault},
                {Op::Read, plat::kDosReadFault},
                {Op::Seek, plat::kDosReadFault},
                {Op::Alloc, plat::kDosReadFault}},
               [&](const help::HelpFile &file) {
                   EXPECT_FALSE(file.loaded());
                   EXPECT_EQ(BoxTexts().size(), 1u);
                   EXPECT_EQ(plat::GlobalBlockCount(), baseBlocks_);
                   EXPECT_EQ(plat::OpenFileCount(), baseFiles_);
               });
    // A short read of each record is caught as well.
    everyPoint({{Op::Read, plat::kDosReadFault, 5}}, [&](const help::HelpFile &) {
        // A failed ASSERT leaves only this lambda; it guards the index on the next line.
        ASSERT_EQ(BoxTexts().size(), 1u);
        // rfind from position 0 can match only at the start, so this is a prefix test. The last
        // digit is left open because it depends on the part being read.
        EXPECT_EQ(BoxTexts()[0].rfind("ERROR CODE = 30a", 0), 0u) << BoxTexts()[0];
    });
}

TEST_F(LoadTest, FindTopicByIdTakesTheLowestPosition) {
    Compile("DUP.HLX", "topic a 5 \"A\"\nend\ntopic b 6 \"B\"\nend\ntopic c 6 \"C\"\nend\n");
    help::HelpFile file;
    ASSERT_TRUE(help::LoadHelpFile(0, Path("DUP.HLX"), &file));
    // The ids are 5, 6 and 6 at positions 0, 1 and 2: a duplicate id does not stop the load, and
    // the lookup gives the lower position, 1.
    help::TopicLookupResult r = help::FindTopicById(file, 6);
    EXPECT_EQ(r.status, help::TopicLookup::Found);
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(help::FindTopicById(file, 5).position, 0);
    EXPECT_EQ(help::FindTopicById(file, 99).status, help::TopicLookup::NotFound);
    EXPECT_TRUE(BoxTexts().empty());
    // FindRequestedTopic gives the same position but shows a box when the id is missing, where
    // FindTopicById stays silent.
    EXPECT_EQ(help::FindRequestedTopic(0, file, 6).position, 1);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(help::FindRequestedTopic(0, file, 99).status, help::TopicLookup::NotFound);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid topic Id was passed to help library."});
    EXPECT_EQ(plat::MessageBoxLog()[0].caption, "Help Error");
}

}  // namespace
}  // namespace helptest
