/*
 * Tests the DOS file layer on a real host directory: attributes, wildcards, searches, delete and
 * rename, and directories. The tests that touch files create a ScratchDir first and then use
 * relative DOS names, which works because it becomes the current directory; the effects are
 * checked through host paths from dir.file(). Many names are passed in a different case from the
 * one on disk, so lookup without regard to case is tested along the way. The last error is read
 * right after the failing call, before another call can replace it.
 */
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plattest::HostExists;
using plattest::ReadText;
using plattest::ScratchDir;
using plattest::WriteText;

// Finds out by writing and removing a probe attribute, since support depends on the file system
// under the scratch directory. The caller skips its test when this fails.
bool XattrsWork(const std::string &path) {
    if (setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0) return false;
    removexattr(path.c_str(), "user.probe");
    return true;
}

TEST(Attributes, ReadOnlyIsTheAbsenceOfEveryWriteBit) {
    ScratchDir dir;
    WriteText(dir.file("FORM.VOR"), "x");
    ASSERT_TRUE(plat::SetFileAttributes("form.vor", plat::kAttrReadOnly));
    struct stat st;
    ASSERT_EQ(stat(dir.file("FORM.VOR").c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others, so a file with mode 0644 has to end
    // up as 0444.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // Starts with every bit set, so a call that reported success without storing a value would
    // fail the check below.
    uint8_t attributes = 0xFF;
    ASSERT_TRUE(plat::GetFileAttributes("FORM.VOR", &attributes));
    // The archive bit is masked out, so the check holds whether or not it is reported.
    EXPECT_EQ(attributes & ~plat::kAttrArchive, plat::kAttrReadOnly);

    // Setting 0 clears everything and gives the owner write permission back.
    ASSERT_TRUE(plat::SetFileAttributes("FORM.VOR", 0));
    ASSERT_EQ(stat(dir.file("FORM.VOR").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    ASSERT_TRUE(plat::GetFileAttributes("FORM.VOR", &attributes));
    EXPECT_EQ(attributes, 0);
}

TEST(Attributes, HiddenSystemArchiveLiveInTheExtendedAttribute) {
    ScratchDir dir;
    WriteText(dir.file("a.vor"), "x");
    if (!XattrsWork(dir.file("a.vor"))) GTEST_SKIP() << "this file system keeps no user extended attributes";
    ASSERT_TRUE(plat::SetFileAttributes("A.VOR", plat::kAttrArchive | plat::kAttrHidden));
    char value[16] = {};
    // getxattr adds no terminator; the zeroed array and the size less one leave a zero byte at the
    // end for the string comparison.
    ASSERT_GT(getxattr(dir.file("a.vor").c_str(), "user.DOSATTRIB", value, sizeof value - 1), 0);
    // The value is kept as hexadecimal text: archive 0x20 and hidden 0x02 give 0x22.
    EXPECT_STREQ(value, "0x22");
    uint8_t attributes = 0;
    ASSERT_TRUE(plat::GetFileAttributes("A.VOR", &attributes));
    EXPECT_EQ(attributes, plat::kAttrArchive | plat::kAttrHidden);
    // Unlocking a file that only has the archive bit leaves attribute value 0.
    ASSERT_TRUE(plat::SetFileAttributes("A.VOR", 0));
    ASSERT_TRUE(plat::GetFileAttributes("A.VOR", &attributes));
    EXPECT_EQ(attributes, 0);
}

TEST(Attributes, MissingFileGivesFileNotFound) {
    ScratchDir dir;
    uint8_t attributes = 0;
    EXPECT_FALSE(plat::GetFileAttributes("NONE.VOR", &attributes));
    // One failure sets both error values, the DOS one and the C runtime one.
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileNotFound);
    EXPECT_EQ(plat::CrtLastError(), plat::kCrtNoEnt);
    EXPECT_FALSE(plat::SetFileAttributes("NONE.VOR", 0));
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileNotFound);
}

TEST(Wildcards, DosMatchingRules) {
    // Name and extension are matched separately. A "?" also matches past the end of its part, so
    // "KELP?" takes KELP but not KELP22. What follows a "*" within a part is ignored, so "K*X"
    // takes KELP. A pattern without an extension only takes names without one, so "A*" refuses
    // ABC.TXT.
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.*", "ANYTHING.LONGEXT", true}, {"*.VOR", "form1.vor", true}, {"*.VOR", "form1.vorx", false},
        {"*.VOR", "VOR", false},           {"KELP?.DBF", "KELP2.DBF", true}, {"KELP?.DBF", "KELP.DBF", true},
        {"KELP?.DBF", "KELP22.DBF", false}, {"K*.DBF", "KELP2ICN.DBF", true}, {"K*X.DBF", "KELP.DBF", true},
        {"*", "README", true},             {"????????.???", "ABCDEFGH.IJK", true}, {"A*", "ABC.TXT", false},
        {"*.*", "noext", true},            {"*.", "noext", true}, {"*.vor", "a-long-form-name.vor", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plat::MatchDosWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// FindFirstFile starts the search and FindNextFile carries it on through the same data. The loop
// stops at the first false, so a missing directory and a pattern without matches both give an
// empty list.
std::vector<std::string> FindAll(const char *pattern, uint8_t filter) {
    std::vector<std::string> names;
    plat::FindData data;
    for (bool ok = plat::FindFirstFile(pattern, filter, &data); ok; ok = plat::FindNextFile(&data))
        names.push_back(data.name);
    return names;
}

TEST(Find, PatternAndAttributeFilter) {
    ScratchDir dir;
    mkdir(dir.file("forms").c_str(), 0777);
    mkdir(dir.file("forms/SUB.VOR").c_str(), 0777);
    for (const char *n : {"A.VOR", "b.vor", "C.TXT", "RO.VOR"}) WriteText(dir.file(std::string("forms/") + n), n);
    chmod(dir.file("forms/RO.VOR").c_str(), 0444);

    // The normal filter leaves out the directory SUB.VOR but keeps the read-only file. In byte
    // order capitals come before small letters, which puts b.vor last.
    std::vector<std::string> normal = FindAll("FORMS\\*.VOR", plat::kAttrNormal);
    std::sort(normal.begin(), normal.end());
    EXPECT_EQ(normal, (std::vector<std::string>{"A.VOR", "RO.VOR", "b.vor"}));

    std::vector<std::string> withDirs = FindAll("forms/*.vor", plat::kAttrDirectory);
    EXPECT_NE(std::find(withDirs.begin(), withDirs.end(), "SUB.VOR"), withDirs.end());

    // The order repeats for an unchanged directory.
    EXPECT_EQ(FindAll("FORMS\\*.*", 0), FindAll("forms\\*.*", 0));

    plat::FindData data;
    // A pattern that matches nothing and a directory that does not exist are told apart by the
    // error.
    EXPECT_FALSE(plat::FindFirstFile("FORMS\\*.XYZ", 0, &data));
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileNotFound);
    EXPECT_FALSE(plat::FindFirstFile("NODIR\\*.*", 0, &data));
    EXPECT_EQ(plat::DosLastError(), plat::kDosPathNotFound);
}

// Directory order is the host file system's (hashed, newest first, ...): a search gives names in
// their own order, so that what is built from a search is the same on every host.
TEST(Find, ResultsComeInNameOrderWhateverTheDirectoryKeeps) {
    ScratchDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("F" + std::to_string(1000 + i * 7) + ".VOR");
    // The files are created in reverse, so creation order cannot pass for name order. The numbers
    // run from 1000 to 1273, all of four digits, so text order is also number order.
    for (auto it = names.rbegin(); it != names.rend(); ++it) WriteText(dir.file(*it), *it);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FindAll("*.VOR", 0), names);
}

TEST(Find, ResultCarriesSizeAndAttributes) {
    ScratchDir dir;
    WriteText(dir.file("ONE.DBF"), "12345");
    chmod(dir.file("ONE.DBF").c_str(), 0444);
    plat::FindData data;
    ASSERT_TRUE(plat::FindFirstFile("*.DBF", 0, &data));
    EXPECT_EQ(data.name, "ONE.DBF");
    EXPECT_EQ(data.size, 5u);
    EXPECT_TRUE(data.attributes & plat::kAttrReadOnly);
    EXPECT_NE(data.dosDate, 0);
    // Running out after a match gives its own error, not the file-not-found of a search that never
    // matched.
    EXPECT_FALSE(plat::FindNextFile(&data));
    EXPECT_EQ(plat::DosLastError(), plat::kDosNoMoreFiles);
}

TEST(DeleteRename, DosRules) {
    ScratchDir dir;
    WriteText(dir.file("A.DBF"), "a");
    WriteText(dir.file("B.DBF"), "b");
    WriteText(dir.file("RO.DBF"), "r");
    chmod(dir.file("RO.DBF").c_str(), 0444);
    mkdir(dir.file("D").c_str(), 0777);

    // Renaming onto an existing name fails and changes nothing.
    EXPECT_FALSE(plat::RenameFile("a.dbf", "b.dbf"));
    EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);
    EXPECT_EQ(plat::CrtLastError(), plat::kCrtExist);
    EXPECT_EQ(ReadText(dir.file("A.DBF")), "a");
    EXPECT_EQ(ReadText(dir.file("B.DBF")), "b");

    EXPECT_TRUE(plat::RenameFile("a.dbf", "C.DBF"));
    EXPECT_FALSE(HostExists(dir.file("A.DBF")));
    EXPECT_EQ(ReadText(dir.file("C.DBF")), "a");
    EXPECT_FALSE(plat::RenameFile("missing.dbf", "x.dbf"));
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileNotFound);

    EXPECT_TRUE(plat::DeleteFile("c.dbf"));
    EXPECT_FALSE(HostExists(dir.file("C.DBF")));
    EXPECT_FALSE(plat::DeleteFile("c.dbf"));
    EXPECT_EQ(plat::DosLastError(), plat::kDosFileNotFound);
    // On the host, deleting depends on the permissions of the directory and not of the file, so
    // DeleteFile itself has to refuse here.
    EXPECT_FALSE(plat::DeleteFile("RO.DBF"));  // read-only files are not deleted
    EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);
    EXPECT_TRUE(HostExists(dir.file("RO.DBF")));
    EXPECT_FALSE(plat::DeleteFile("D"));
    EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);

    EXPECT_TRUE(plat::DosFileExists("b.dbf"));
    // A directory counts as existing too.
    EXPECT_TRUE(plat::DosFileExists("d"));
    EXPECT_FALSE(plat::DosFileExists("nothing.dbf"));
}

TEST(Directories, MakeChangeAndRemove) {
    ScratchDir dir;
    ASSERT_TRUE(plat::MakeDirectory("KELP"));
    EXPECT_FALSE(plat::MakeDirectory("kelp"));
    ASSERT_TRUE(plat::SetCurrentDirectory("kelp"));
    // The directory was entered as "kelp", but the path comes back in the spelling on disk.
    EXPECT_EQ(plat::CurrentDirectory(), dir.file("KELP"));
    ASSERT_TRUE(plat::SetCurrentDirectory(".."));
    // A failed change leaves the current directory as it was, so the relative name in the removal
    // below still resolves.
    EXPECT_FALSE(plat::SetCurrentDirectory("nowhere"));
    EXPECT_EQ(plat::DosLastError(), plat::kDosPathNotFound);
    EXPECT_TRUE(plat::RemoveDirectory("Kelp"));
    EXPECT_FALSE(HostExists(dir.file("KELP")));
}

}  // namespace
