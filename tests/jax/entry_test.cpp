// The command entry: words, the command table, word counts, name checks, the result block,
// the channel pool and the version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jax/jaxengine.h"
#include "support/fault_loop.h"
#include "testtable.h"

namespace {

using jaxtest::JaxTest;

// Calls the JAX entry points directly and checks the parts that work before or around a command:
// how a line is split and judged, what is written to a result block, the version text and the pool
// of channels. RunLine hands over a bare line, and the table of LineCase rows pairs such lines
// with their codes. The pool is shared by the whole process, so each test that takes channels must
// give them back or unload the module that holds them. Counts of memory blocks and open files,
// taken before and after, show that nothing stays behind.
int16_t RunLine(const char *line) { return VELDB3JAX(1, 0, 0, const_cast<char *>(line)); }

struct LineCase {
    const char *line;
    int16_t code;
};
// Makes GoogleTest show the command line of a row in place of its raw bytes.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.line; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one from JaxTest.
class EntryCodes : public JaxTest, public ::testing::WithParamInterface<LineCase> {};

// The code tells which part of the line was wrong: in "INDEX T.X F I" the table's extension gives
// 17, in "INDEX T F I.X" the index's gives 18. A condition that ends in AND or OR counts as a
// wrong number of words, so "COUNT T A=1 AND" gives 19 just like "COUNT T".
TEST_P(EntryCodes, GivesTheDocumentedCodeAndHoldsNothing) {
    EXPECT_EQ(RunLine(GetParam().line), GetParam().code) << GetParam().line;
    ExpectNothingHeld();
}

// None of these lines reaches a file: each ends in the entry or the dispatcher.
INSTANTIATE_TEST_SUITE_P(
    Lines, EntryCodes,
    ::testing::Values(
        LineCase{"", 1}, LineCase{"    ", 1}, LineCase{"PACK", 89}, LineCase{"BROWSE", 90},
        LineCase{"BROWSE T", 2}, LineCase{"FIELD", 2}, LineCase{"FIELD NOSUCH T", 2},
        LineCase{"FROB T", 2}, LineCase{"locate", 15}, LineCase{"INDEX T F", 13},
        LineCase{"REINDEX T", 14}, LineCase{"SORT T F", 16}, LineCase{"COUNT T", 19},
        LineCase{"COUNT T A=1 AND", 19}, LineCase{"COUNT T A=1 AND B=2 OR C=3 OR", 19},
        LineCase{"LOCATE T A=1 B=2 C=3 D=4 E=5 F=6 G=7 H=8 I=9", 15},
        LineCase{"DELETE T", 92}, LineCase{"UNDELETE T A=1 AND", 93},
        LineCase{"DELETE T A=1 B=2", 92}, LineCase{"COPY A", 12}, LineCase{"COPY A.TXT B", 17},
        LineCase{"COPY A.D B", 17}, LineCase{"REINDEX T B.IDX", 18},
        LineCase{"LOCATE T A=1 B=2", 18}, LineCase{"LOCATE T.TXT A=1 I.NDX", 17},
        LineCase{"INDEX T F I X", 8}, LineCase{"INDEX T.X F I", 17}, LineCase{"INDEX T F I.X", 18},
        LineCase{"SORT T F U X", 8}, LineCase{"SORT T A.B U D", 94},
        LineCase{"PACK T U.TXT", 17}, LineCase{"PACK T.TXT U", 17},
        LineCase{"'T=a", 50}, LineCase{"COUNT T A=''", 52}, LineCase{"COUNT T 'A=x", 50},
        LineCase{"SUM T", 20}, LineCase{"PCT T F A=1 AND", 24}, LineCase{"AVG T F 1 2 3 4", 25},
        LineCase{"FIELD ADD T F N 5", 26}, LineCase{"ADD T T F N 5", 26},
        LineCase{"FIELD REPLACE T A B N 5", 27}, LineCase{"EXPORT T X NOSUCH", 75},
        LineCase{"EXPORT T X.TXT SDF", 71}, LineCase{"EXPORT T X LUX", 75},
        LineCase{"EXPORT T X.TXT ASC", 91}, LineCase{"IMPORT X.TXT T 1", 71},
        LineCase{"IMPORT X T +LUX", 109}, LineCase{"IMPORT X.TXT T LUX", 108},
        LineCase{"IMPORT X T DB3", 75}, LineCase{"SCOPY A.TXT B", 118},
        LineCase{"SCOPY A B.XYZ", 120}, LineCase{"SCOPY A.NLX B.XYZ", 119},
        LineCase{"UPDATE T 1 A=1 I.XYZ", 18}, LineCase{"CLONE T", 114},
        LineCase{"CREATE", 124}, LineCase{"UPDATE T 1", 115}));

TEST_F(JaxTest, AResultBlockGetsTheStatusAndKeepsTheRest) {
    JaxResultBlock block;
    // Fills the block with a pattern so that a field the command writes can be told from one it
    // leaves alone; four untouched bytes read as 0x5A5A5A5A.
    std::memset(&block, 0x5A, sizeof block);
    block.commandText = "PACK";
    EXPECT_EQ(VELDB3JAX(1, 0, 1, &block), 89);
    int16_t status = block.status;
    EXPECT_EQ(status, 89);
    int32_t found = block.foundRecord, count = block.matchCount;
    EXPECT_EQ(found, 0x5A5A5A5A);
    EXPECT_EQ(count, 0x5A5A5A5A);
    EXPECT_EQ(block.reserved[0], 0x5A);
    // The block is used again as it is, so the status must change from 89 to 1, the code of a
    // blank line.
    block.commandText = "  ";
    EXPECT_EQ(VELDB3JAX(1, 0, 1, &block), 1);
    status = block.status;
    EXPECT_EQ(status, 1);
}

TEST_F(JaxTest, NoMemoryForTheWordsGives48) {
    // The very first allocation of the command fails.
    plat::fault::FailNth(plat::fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    EXPECT_EQ(RunLine("COUNT T A=1"), 48);
    ExpectNothingHeld();
}

TEST(Version, Is141) {
    // The x characters show that the text is terminated: without a closing zero byte the buffer
    // would read 1.41xxx.
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(DB3GETJAXVERSION(buffer), buffer);
    EXPECT_STREQ(buffer, "1.41");
}

TEST(ChannelPool, HandsOutThreeThenNoneAndReusesInSlotOrder) {
    EXPECT_EQ(VELDB3JAXGETID(0), 1);
    EXPECT_EQ(VELDB3JAXGETID(0), 2);
    EXPECT_EQ(VELDB3JAXGETID(0), 3);
    // Zero is the answer when all three channels are out; it is not a channel number.
    EXPECT_EQ(VELDB3JAXGETID(0), 0);
    VELDB3JAXRETID(2);
    VELDB3JAXRETID(1);
    // Channels come out in the order they were given back, 2 before 1, and not lowest number
    // first.
    EXPECT_EQ(VELDB3JAXGETID(0), 2);
    EXPECT_EQ(VELDB3JAXGETID(0), 1);
    for (int c : {1, 2, 3}) VELDB3JAXRETID(static_cast<int16_t>(c));
    EXPECT_EQ(jax::ChannelsInUse(), 0);
}

TEST(ChannelPool, TheLastReturnFreesTheEngineAndTheNextStartsAfresh) {
    int blocks = plat::GlobalBlockCount();
    EXPECT_EQ(VELDB3JAXGETID(0), 1);
    // The first channel makes the engine allocate its memory, and the return of the last one must
    // bring the count back to where it was.
    EXPECT_GT(plat::GlobalBlockCount(), blocks);
    VELDB3JAXRETID(1);
    EXPECT_EQ(plat::GlobalBlockCount(), blocks);
    VELDB3JAXRETID(1);  // nothing out: nothing happens
    EXPECT_EQ(jax::ChannelsInUse(), 0);
    EXPECT_EQ(VELDB3JAXGETID(0), 1);
    VELDB3JAXRETID(1);
}

TEST(ChannelPool, UnloadingTheModuleLetsGoOfChannelsNeverGivenBack) {
    veltest::ScratchDir dir;
    jaxtest::WriteBytes(dir.file("T.DBF"), jaxtest::MakeTable({{"NAME", 'C', 4}}, {{{"ABCD"}}}));
    // Taken before the module is loaded, so the comparison at the end covers everything it
    // allocates or opens.
    const int blocks = plat::GlobalBlockCount(), files = plat::OpenFileCount();
    plat::HINSTANCE module = plat::LoadModule("VELDB3.SYS");
    // As in 16-bit Windows, a value below 32 is an error code and not a module handle.
    ASSERT_GE(module, 32) << "VELDB3.SYS not found on VEL_PATH";
    using GetId = int16_t (*)(int16_t);
    using Jax = int16_t (*)(int16_t, int16_t, int16_t, void *);
    using MsgProc = int32_t (*)(int16_t, int16_t, void *, void *);
    // The procedures come back untyped, so each cast has to match the real signature of the
    // export.
    auto getId = reinterpret_cast<GetId>(plat::GetModuleProc(module, "VelDb3JaxGetId"));
    auto run = reinterpret_cast<Jax>(plat::GetModuleProc(module, "VelDb3Jax"));
    auto msg = reinterpret_cast<MsgProc>(plat::GetModuleProc(module, "Db3MsgProc"));
    ASSERT_TRUE(getId && run && msg);
    ASSERT_EQ(getId(0), 1);
    ASSERT_EQ(getId(0), 2);
    ASSERT_EQ(run(1, 0, 0, const_cast<char *>("INDEX T NAME T")), 0);
    // An index and a table held open through the record interface on channel 2.
    ASSERT_EQ(msg(2, 101, nullptr, const_cast<char *>("T.NDX")), 0);
    ASSERT_EQ(msg(2, 103, nullptr, const_cast<char *>("T.DBF")), 0);
    EXPECT_GT(plat::GlobalBlockCount(), blocks);
    // The two files are the index and the table just opened on channel 2.
    EXPECT_EQ(plat::OpenFileCount(), files + 2);
    // This has to be the last reference, because the cleanup belongs to the unloading: with
    // another one held, the memory and the files would stay.
    EXPECT_TRUE(plat::FreeModule(module));  // neither channel given back
    EXPECT_EQ(plat::ModuleReferenceCount(module), 0);
    EXPECT_EQ(plat::GlobalBlockCount(), blocks);
    EXPECT_EQ(plat::OpenFileCount(), files);
}

TEST(ChannelPool, NoMemoryAtStartGivesNoChannelAndHoldsNothing) {
    const int blocks = plat::GlobalBlockCount();
    veltest::RunFaultLoop({plat::fault::Op::Alloc, plat::kDosNotEnoughMemory},
                          [&](const veltest::FaultPoint &point) {
                              // Armed just before the call, so that only allocations made while
                              // the engine starts can fail.
                              point.Arm();
                              int16_t channel = VELDB3JAXGETID(0);
                              // Once the fault point lies beyond the last allocation it no longer
                              // fires. The start then succeeds, and the channel must be given back
                              // before the blocks are counted.
                              if (point.Fired()) {
                                  EXPECT_EQ(channel, 0) << point.Describe();
                              } else {
                                  EXPECT_EQ(channel, 1);
                                  VELDB3JAXRETID(channel);
                              }
                              EXPECT_EQ(plat::GlobalBlockCount(), blocks) << point.Describe();
                          });
}

}  // namespace
