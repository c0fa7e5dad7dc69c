/*
 * Tests the global atom table: adding, finding, naming and deleting texts, and which texts are
 * refused. The first test depends on its order, since each delete drops one of the two references
 * made by the adds before it.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

std::string NameOf(plat::ATOM atom) {
    char buffer[300];
    int n = plat::GlobalGetAtomName(atom, buffer, sizeof buffer);
    // The returned length sets the size of the string, so an unknown atom, with length 0, gives
    // "".
    return std::string(buffer, n);
}

TEST(Atoms, AddFindNameDeleteWithReferenceCount) {
    plat::ATOM a = plat::GlobalAddAtom("FORM0001");
    ASSERT_GE(a, 0xC000);
    EXPECT_EQ(plat::GlobalAddAtom("form0001"), a);  // the same text without regard to case
    EXPECT_EQ(plat::GlobalFindAtom("Form0001"), a);
    EXPECT_EQ(NameOf(a), "FORM0001");
    EXPECT_EQ(plat::GlobalDeleteAtom(a), 0);
    EXPECT_EQ(NameOf(a), "FORM0001");  // one reference left
    EXPECT_EQ(plat::GlobalDeleteAtom(a), 0);
    EXPECT_EQ(plat::GlobalFindAtom("FORM0001"), 0);
    EXPECT_EQ(NameOf(a), "");
    EXPECT_EQ(plat::GlobalDeleteAtom(a), a);
}

TEST(Atoms, IntegerAtomsAndBadTexts) {
    EXPECT_EQ(plat::GlobalAddAtom("#123"), 123);
    EXPECT_EQ(NameOf(123), "#123");
    // 49152 is 0xC000, where the range of text atoms starts.
    EXPECT_GE(plat::GlobalAddAtom("#49152"), 0xC000);  // too large for an integer atom: a text
    EXPECT_EQ(plat::GlobalAddAtom(""), 0);
    EXPECT_EQ(plat::GlobalAddAtom(nullptr), 0);
    EXPECT_EQ(plat::GlobalAddAtom(std::string(256, 'x').c_str()), 0);
    EXPECT_NE(plat::GlobalAddAtom(std::string(255, 'x').c_str()), 0);
    char small[4];
    plat::ATOM a = plat::GlobalAddAtom("LONGNAME");
    // The size includes the terminator, so 4 bytes hold three characters.
    EXPECT_EQ(plat::GlobalGetAtomName(a, small, sizeof small), 3);
    EXPECT_STREQ(small, "LON");
}

}  // namespace
