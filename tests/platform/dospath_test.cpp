/*
 * Tests how ResolveDosPath turns a DOS path into a host path. Each component is matched without
 * regard to case against what is on disk, both kinds of slash separate components, and drive
 * letters go through a mapping in WIN.INI. A last component that does not exist is no error: the
 * path comes back with exists false, ready for creating the file. Real failures are reported in
 * dosError.
 */
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plattest::ScratchDir;
using plattest::WriteText;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TEST(DosPath, UpperCasedAbsolutePathReachesLowerCaseDirectories) {
    ScratchDir dir;
    mkdir(dir.file("kelp").c_str(), 0777);
    WriteText(dir.file("kelp/X.DBF"), "x");
    // "/TMP/VELPLAT-ABCDEF/KELP\X.DBF": every component differs in case but the last.
    std::string dosPath = Upper(dir.path()) + "/KELP\\X.DBF";
    plat::ResolvedPath r = plat::ResolveDosPath(dosPath);
    ASSERT_EQ(r.dosError, 0);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.hostPath, dir.file("kelp/X.DBF"));
}

TEST(DosPath, NamesMatchEitherWayAndNewFilesKeepTheirName) {
    ScratchDir dir;
    WriteText(dir.file("KELP2.DBF"), "a");
    WriteText(dir.file("notes.txt"), "b");
    struct Case {
        const char *dos;
        const char *host;
        bool exists;
    } cases[] = {
        {"kelp2.dbf", "KELP2.DBF", true},
        {"Kelp2.Dbf", "KELP2.DBF", true},
        {"NOTES.TXT", "notes.txt", true},
        {".\\NOTES.TXT", "notes.txt", true},
        {"NewFile.Dbf", "NewFile.Dbf", false},
    };
    for (const Case &c : cases) {
        plat::ResolvedPath r = plat::ResolveDosPath(c.dos);
        ASSERT_EQ(r.dosError, 0) << c.dos;
        EXPECT_EQ(r.exists, c.exists) << c.dos;
        // Only the last component is compared, as the scratch directory in front of it is not part
        // of the case.
        EXPECT_EQ(r.hostPath.substr(r.hostPath.rfind('/') + 1), c.host) << c.dos;
    }
}

TEST(DosPath, SeveralCaseMatchesPickTheFirstInByteOrder) {
    ScratchDir dir;
    WriteText(dir.file("data.dbf"), "lower");
    WriteText(dir.file("Data.dbf"), "mixed");
    // No file has exactly this name, so both are candidates; 'D' (0x44) sorts before 'd' (0x64),
    // which makes Data.dbf the first.
    plat::ResolvedPath r = plat::ResolveDosPath("DATA.DBF");
    ASSERT_EQ(r.dosError, 0);
    EXPECT_EQ(r.hostPath.substr(r.hostPath.rfind('/') + 1), "Data.dbf");
}

TEST(DosPath, DriveLettersMapThroughWinIni) {
    ScratchDir dir;
    mkdir(dir.file("dosd").c_str(), 0777);
    mkdir(dir.file("dosd/forms").c_str(), 0777);
    WriteText(dir.file("dosd/forms/A.VOR"), "");
    // The mapping has to be in place before the first path with a D: prefix is resolved.
    WriteText(dir.file("WIN.INI"), "[VelDrives]\nD=" + dir.file("dosd") + "\n");

    plat::ResolvedPath absolute = plat::ResolveDosPath("d:\\FORMS\\a.vor");
    ASSERT_EQ(absolute.dosError, 0);
    EXPECT_EQ(absolute.hostPath, dir.file("dosd/forms/A.VOR"));

    // Without a backslash after the colon the path is relative on that drive; here it starts at
    // the mapped directory and reaches the same file.
    plat::ResolvedPath relative = plat::ResolveDosPath("D:FORMS\\A.VOR");
    ASSERT_EQ(relative.dosError, 0);
    EXPECT_EQ(relative.hostPath, dir.file("dosd/forms/A.VOR"));

    plat::ResolvedPath unmapped = plat::ResolveDosPath("Q:\\X.DBF");
    EXPECT_EQ(unmapped.dosError, plat::kDosInvalidDrive);
    EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidDrive);

    // Drive C needs no entry in WIN.INI, and its letter may be given in lower case.
    EXPECT_EQ(plat::DriveDirectory('c'), "/");
}

TEST(DosPath, BadPathsGivePathNotFound) {
    ScratchDir dir;
    WriteText(dir.file("plain.txt"), "");
    // The length is given because the string would otherwise end at the NUL; all 8 characters must
    // reach the resolver.
    const std::string withNul("ab\0c.dbf", 8);
    // One character over the limit, the shortest path that is too long.
    const std::string tooLong(plat::kMaxDosPath + 1, 'a');
    const std::string cases[] = {
        withNul,
        tooLong,
        "nodir\\x.dbf",           // a directory that does not exist
        "plain.txt\\x.dbf",       // a file where a directory is expected
        "",
    };
    for (const std::string &c : cases) {
        plat::ResolvedPath r = plat::ResolveDosPath(c);
        EXPECT_EQ(r.dosError, plat::kDosPathNotFound) << c.substr(0, 40);
        // A failed resolution gives no partial path that a caller could use by mistake.
        EXPECT_TRUE(r.hostPath.empty());
    }
}

}  // namespace
