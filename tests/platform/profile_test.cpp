/*
 * Checks reading and writing of WIN.INI through the profile calls. Each test puts a settings file
 * in a scratch directory of its own, then compares what the calls return, and after writes also
 * the exact text left in the file. Names must match without regard to case, and a key that is
 * present but empty must differ from a missing one.
 */
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plattest::ReadText;
using plattest::ScratchDir;
using plattest::WriteText;

TEST(Profile, ReadsKeysWithoutRegardToCase) {
    ScratchDir dir;
    WriteText(dir.file("WIN.INI"),
              "; settings\n[windows]\ndevice=PassThru,VELPRN,LPT1:\n\n[ArdVel]\n Path1 = C:\\KELP \r\nPath2=\n");
    // The blanks around the key and value and the carriage return are not part of either.
    EXPECT_EQ(plat::ProfileString("ARDVEL", "path1"), "C:\\KELP");
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path2", "dflt"), "");  // present but empty
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path3", "dflt"), "dflt");
    EXPECT_EQ(plat::ProfileString("windows", "device"), "PassThru,VELPRN,LPT1:");

    char buffer[8];
    // Eight bytes hold seven characters and the closing zero, and the count returned leaves the
    // zero out.
    EXPECT_EQ(plat::GetProfileString("windows", "device", "", buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "PassThr");  // cut to the buffer
    EXPECT_EQ(plat::GetProfileString("none", "none", "abc", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST(Profile, WritesReplaceAddAndRemoveKeys) {
    ScratchDir dir;
    WriteText(dir.file("WIN.INI"), "[ArdVel]\nPath1=old\nPath2=keep\n[Other]\nx=1\n");
    ASSERT_TRUE(plat::WriteProfileString("ardvel", "PATH1", "new"));
    ASSERT_TRUE(plat::WriteProfileString("ArdVel", "Path3", "added"));
    ASSERT_TRUE(plat::WriteProfileString("Fresh", "k", "v"));
    // A null value removes the key; the emptied section keeps its heading.
    ASSERT_TRUE(plat::WriteProfileString("Other", "x", nullptr));
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path1"), "new");
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path2"), "keep");
    EXPECT_EQ(plat::ProfileString("ArdVel", "Path3"), "added");
    EXPECT_EQ(plat::ProfileString("Fresh", "k"), "v");
    EXPECT_EQ(plat::ProfileString("Other", "x", "gone"), "gone");
    // The old spelling Path1 survives a write to PATH1, and a new section goes to the end.
    EXPECT_EQ(ReadText(dir.file("WIN.INI")), "[ArdVel]\nPath1=new\nPath2=keep\nPath3=added\n[Other]\n[Fresh]\nk=v\n");
}

TEST(Profile, WinIniInTheCurrentDirectoryWithoutASetting) {
    ScratchDir dir;
    unsetenv("VEL_WININI");
    WriteText(dir.file("win.ini"), "[A]\nb=c\n");
    EXPECT_EQ(plat::WinIniPath(), "win.ini");
    EXPECT_EQ(plat::ProfileString("a", "B"), "c");
}

}  // namespace
