// The help compiler: layout of what it writes, its round trip, its messages, its command line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "help/help.h"
#include "support/scratch_dir.h"
#include "tools/hlxc/hlxc.h"

namespace {

constexpr const char *kRich = R"SRC(# every construct of the language
version 0x0102

info
  full-title  "Full \"quoted\" title"
  short-title "Short"
  sub-title   "Sub"
  contact     "One"
  contact     "Two"
  contact     "Three"
  created     1980-01-31
  revised     2026-12-23
end

xref far
  file    "C:\\HELP\\FAR.HLX"
  title   "Far away"
  caption "Far away (FAR)"
  id      -3
  topic   4
end

xref near
  file    "NEAR.HLX"
  topic   0
end

topic start 1 "Start"
| Plain line.
|   Indented line, trailing blank:\x20
|
| Tab\x09and backslash \\ and a lone CR\x0d here.
| \xe9t\xe9 in ANSI
| The text ends without CR LF\
link second
link @far
link @near
link 770
link 300
end

topic second -32768 "Second"
end

index
group "First group"
  link start
  link @far
group "Empty group"
group ""
  link second
end
)SRC";

std::vector<uint8_t> MustCompile(const std::string &source) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(hlxc::CompileHelpSource(source, &bytes, &error)) << error;
    return bytes;
}

std::string MustDump(const std::vector<uint8_t> &bytes) {
    std::string text, error;
    EXPECT_TRUE(hlxc::DumpHelpFile(bytes, &text, &error)) << error;
    return text;
}

TEST(Hlxc, WritesTheHelpFileLayout) {
    std::vector<uint8_t> b = MustCompile(kRich);
    const uint8_t *p = b.data();
    EXPECT_EQ(plat::LoadI16(p + 8), 1);          // lastTopic
    EXPECT_EQ(plat::LoadU16(p + 10), 0x0102);    // version
    EXPECT_EQ(plat::LoadI16(p + 12), 2);         // crossRefCount
    const uint32_t refs = 34 + 3 * 80;           // two topics and the index record
    EXPECT_EQ(plat::LoadU32(p + 14), refs);
    EXPECT_EQ(plat::LoadU32(p + 20), refs + 2 * 200);
    for (size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 18, 19, 24, 33}) EXPECT_EQ(p[i], 0) << i;

    const uint8_t *t0 = p + 34;
    EXPECT_STREQ(reinterpret_cast<const char *>(t0), "Start");
    const std::string text =
        "Plain line.\r\n  Indented line, trailing blank: \r\n\r\nTab\tand backslash \\ and a "
        "lone CR\r here.\r\n\xe9t\xe9 in ANSI\r\nThe text ends without CR LF";
    const std::string links = "1,256,512,770,300,";
    EXPECT_EQ(plat::LoadU32(t0 + 68), text.size());
    EXPECT_EQ(plat::LoadU32(t0 + 64), text.size() + links.size());
    EXPECT_EQ(plat::LoadU16(t0 + 72), 5);
    EXPECT_EQ(plat::LoadI16(t0 + 78), 1);
    const uint32_t block0 = plat::LoadU32(t0 + 74);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p + block0), text.size() + links.size()),
              text + links);
    EXPECT_EQ(plat::LoadI16(p + 34 + 80 + 78), -32768);
    EXPECT_EQ(plat::LoadU32(p + 34 + 80 + 64), 0u);  // an empty block

    const uint8_t *ix = p + 34 + 160;
    EXPECT_EQ(plat::LoadU16(ix + 72), 3);        // groups
    EXPECT_EQ(plat::LoadU32(ix + 68), 3u + 3u);  // lines: groups plus entries
    static const char kIndex[] = "First group\0" "2\0" "0\0" "256\0" "Empty group\0" "0\0" "\0" "1\0" "1";
    EXPECT_EQ(plat::LoadU32(ix + 64), sizeof kIndex);
    EXPECT_EQ(std::memcmp(p + plat::LoadU32(ix + 74), kIndex, sizeof kIndex), 0);
    EXPECT_EQ(plat::LoadU32(ix + 74) + sizeof kIndex, b.size());  // the index block is last

    const uint8_t *r1 = p + refs;
    EXPECT_STREQ(reinterpret_cast<const char *>(r1), "C:\\HELP\\FAR.HLX");
    EXPECT_STREQ(reinterpret_cast<const char *>(r1 + 128), "Far away (FAR)");
    EXPECT_EQ(plat::LoadI16(r1 + 192), -3);
    EXPECT_EQ(plat::LoadU16(r1 + 194), 4);
    const uint8_t *info = p + refs + 400;
    EXPECT_STREQ(reinterpret_cast<const char *>(info), "Full \"quoted\" title");
    EXPECT_STREQ(reinterpret_cast<const char *>(info + 288), "Three");
    EXPECT_EQ(info[352], 80);
    EXPECT_EQ(info[353], 1);
    EXPECT_EQ(info[354], 31);
    EXPECT_EQ(info[355], 126);
}

TEST(Hlxc, CompileDumpCompileGivesTheSameBytes) {
    for (const char *source : {kRich, "topic only 1 \"Only\"\nend\n", ""}) {
        std::vector<uint8_t> first = MustCompile(source);
        std::string dumped = MustDump(first);
        std::vector<uint8_t> second = MustCompile(dumped);
        EXPECT_EQ(first, second) << dumped;
        EXPECT_EQ(MustDump(second), dumped);
    }
}

TEST(Hlxc, DumpNamesLinksAndKeepsOddNumbers) {
    std::string dumped = MustDump(MustCompile(kRich));
    EXPECT_NE(dumped.find("link second\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("link @far-away-far\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("link 770\n"), std::string::npos) << dumped;  // low byte set
    EXPECT_NE(dumped.find("link 300\n"), std::string::npos) << dumped;  // beyond the topics
    EXPECT_NE(dumped.find("| The text ends without CR LF\\\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("trailing blank:\\x20\n"), std::string::npos) << dumped;
}

TEST(Hlxc, SourceErrorsNameTheLine) {
    struct Case {
        std::string source;
        std::string error;
    } cases[] = {
        {"topic a 1 \"A\"\nlink b\nend\n", "line 2: no topic is named 'b'"},
        {"topic a 1 \"A\"\nlink @x\nend\n", "line 2: no cross-reference is named 'x'"},
        {"topic a 1 \"A\"\nend\ntopic a 2 \"B\"\nend\n", "line 3: topic 'a' is defined twice"},
        {"topic a 1 \"A\"\n| text\n", "line 3: the last section has no 'end'"},
        {"| text\n", "line 1: text lines ('|') belong inside a topic"},
        {"topic a 1 \"A\n", "line 1: a string has no closing quote"},
        {"topic a 1 \"A\"\n| bad \\q escape\nend\n", "line 2: bad escape in text (use \\\\, \\xHH, or \\ at the end)"},
        {"topic a 40000 \"A\"\nend\n", "line 1: '40000' is outside -32768 .. 32767"},
        {"topic 9a 1 \"A\"\nend\n", "line 1: '9a' is not a name (letters, digits, - _ ., not first a digit)"},
        {"info\n  created 1994-3\nend\n", "line 2: a date is written YYYY-MM-DD"},
        {"frobnicate\n", "line 1: 'frobnicate': expected version, info, xref, topic or index"},
        {"topic a 1 \"" + std::string(64, 'x') + "\"\nend\n",
         "the title of topic 'a' \"" + std::string(64, 'x') + "\" is longer than 63 characters"},
        {"info\n  short-title \"" + std::string(32, 's') + "\"\nend\n",
         "short-title \"" + std::string(32, 's') + "\" is longer than 31 characters"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(hlxc::CompileHelpSource(c.source, &bytes, &error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(Hlxc, RefusesMoreThanTheFileCanHold) {
    std::string topics, refs;
    for (int i = 0; i < 201; ++i) topics += "topic t" + std::to_string(i) + " 1 \"T\"\nend\n";
    for (int i = 0; i < 201; ++i) refs += "xref r" + std::to_string(i) + "\nend\n";
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(hlxc::CompileHelpSource(topics, &bytes, &error));
    EXPECT_EQ(error, "a help file holds at most 200 topics, this one has 201");
    EXPECT_FALSE(hlxc::CompileHelpSource(refs, &bytes, &error));
    EXPECT_EQ(error, "a help file holds at most 200 cross-references, this one has 201");
    std::string big = "topic a 1 \"A\"\n";
    for (int i = 0; i < 700; ++i) big += "| " + std::string(100, 'x') + "\n";
    EXPECT_FALSE(hlxc::CompileHelpSource(big + "end\n", &bytes, &error));
    EXPECT_EQ(error, "the text of topic 'a' exceeds 65535 bytes");
}

TEST(Hlxc, DumpRefusesFilesThatLie) {
    std::vector<uint8_t> good = MustCompile(kRich);
    struct Case {
        const char *name;
        size_t offset;
        uint32_t value;
        int width;
    } cases[] = {
        {"short header", 10, 0, 0},
        {"topics beyond the end", 8, 150, 2},
        {"block beyond the end", 34 + 74, 0x00100000, 4},
        {"cross-references beyond the end", 14, 0x00100000, 4},
        {"index line count", 34 + 160 + 68, 99, 4},
        {"text beyond its block", 34 + 68, 4000, 4},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.width == 0) bytes.resize(c.offset);
        if (c.width == 2) plat::StoreU16(bytes.data() + c.offset, uint16_t(c.value));
        if (c.width == 4) plat::StoreU32(bytes.data() + c.offset, c.value);
        std::string text, error;
        EXPECT_FALSE(hlxc::DumpHelpFile(bytes, &text, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The program itself: compile to a file, dump it, and fail without leaving output.
TEST(HlxcProgram, CompilesAndDumps) {
    veltest::ScratchDir scratch;
    const std::string dir = scratch.path(), hlxc = std::string(VEL_BIN_DIR) + "/hlxc";
    {
        std::ofstream(dir + "/a.src") << kRich;
        std::ofstream(dir + "/bad.src") << "topic a 1 \"A\"\nlink nowhere\nend\n";
    }
    EXPECT_EQ(std::system((hlxc + " " + dir + "/a.src").c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(dir + "/a.hlx"));
    EXPECT_EQ(std::system((hlxc + " --dump " + dir + "/a.hlx > " + dir + "/a.out").c_str()), 0);
    std::ifstream in(dir + "/a.out");
    std::string dumped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dumped, MustDump(MustCompile(kRich)));
    EXPECT_NE(std::system((hlxc + " " + dir + "/bad.src -o " + dir + "/bad.hlx 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/bad.hlx"));
    EXPECT_NE(std::system((hlxc + " 2>/dev/null").c_str()), 0);
}

// What a person meets first: --help, and a folder named where a file belongs.
TEST(HlxcProgram, HelpAndFoldersGiveTheirDocumentedStatus) {
    veltest::ScratchDir scratch;
    const std::string dir = scratch.path(), hlxc = std::string(VEL_BIN_DIR) + "/hlxc";
    std::string help = veltest::CommandOutput(hlxc + " --help");
    EXPECT_NE(help.find("usage: hlxc SOURCE"), std::string::npos) << help;
    EXPECT_NE(help.find("Exit status"), std::string::npos) << help;
    EXPECT_EQ(WEXITSTATUS(std::system((hlxc + " --help >/dev/null").c_str())), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((hlxc + " --frob 2>/dev/null").c_str())), 2);
    std::filesystem::create_directory(dir + "/folder.src");
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {dir + "/folder.src -o " + dir + "/out.hlx", 1},
        {"--dump " + dir + "/folder.src", 1},
        {dir + "/none.src", 1},
    };
    for (const Case &c : cases) {
        int status = std::system((hlxc + " " + c.args + " 2>" + dir + "/err.txt").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;  // not killed by an abort
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
        EXPECT_NE(veltest::ReadText(dir + "/err.txt").find("cannot read"), std::string::npos) << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.hlx"));
}

}  // namespace
