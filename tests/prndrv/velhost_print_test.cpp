// velhost print FILE: a file's bytes through the pass-through driver to the default printer,
// unchanged, and what it says when there is no file, no default printer or no usable port.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_test_support.h"
#include "print_run_support.h"

using hosttest::RunHost;
using hosttest::TempDir;

namespace {

// WIN.INI of a run: the spool directory inside the test's directory, and the default printer.
void WriteIni(const TempDir &dir, const std::string &device) {
    std::filesystem::create_directories(dir.file("spool"));
    veltest::WriteText(dir.file("WIN.INI"),
                       "[VelPrint]\nSpoolDir=" + dir.file("spool") + "\n[windows]\ndevice=" + device + "\n");
}

TEST(VelhostPrint, TheFilesBytesReachThePrintersPortUnchanged) {
    TempDir dir;
    WriteIni(dir, "PostScript Printer,PSCRIPT,OUT.PRN");
    // Larger than one pass-through piece, with every byte value in it.
    std::string data = "%!PS-Adobe-2.0\r\n" + prntest::EveryByte(10000, 2) + "showpage\r\n";
    dir.Write("JOB.PS", data);
    auto run = RunHost(dir, "print JOB.PS");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.Has("print JOB.PS -> " + std::to_string(data.size()) + " bytes to OUT.PRN"))
        << run.out;
    EXPECT_EQ(veltest::ReadText(dir.file("OUT.PRN")), data);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("spool")));
}

TEST(VelhostPrint, AFilePortKeepsTheJobInTheSpoolDirectory) {
    TempDir dir;
    WriteIni(dir, "LaserJet,HPPCL,FILE:");
    dir.Write("EMPTY.PCL", "");
    dir.Write("PAGE.PCL", "\x1B" "E page \x0C");
    ASSERT_EQ(RunHost(dir, "print PAGE.PCL").status, 0);
    auto empty = RunHost(dir, "print empty.pcl");  // found without regard to case
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_TRUE(empty.Has("print empty.pcl -> 0 bytes to FILE:")) << empty.out;
    std::vector<std::string> contents;
    for (auto &entry : std::filesystem::directory_iterator(dir.file("spool")))
        contents.push_back(veltest::ReadText(entry.path().string()));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"", "\x1B" "E page \x0C"}));
}

struct PrintFailure {
    const char *what;
    std::string device;  // [windows] device=
    const char *arguments;
    int status;
    const char *said;  // on standard error
};

TEST(VelhostPrint, WhatCannotBePrintedIsSaidAndLeavesNothing) {
    const std::string longPort(50, 'P');  // makes the device value 65 characters long
    const PrintFailure cases[] = {
        {"no such file", "LaserJet,HPPCL,OUT.PRN", "print MISSING.PRN", 2, "MISSING.PRN cannot be opened"},
        {"no default printer", "", "print DATA.PRN", 2, "WIN.INI names no default printer"},
        {"one field", "LaserJet", "print DATA.PRN", 2, "WIN.INI names no default printer"},
        {"a device value of 65 characters", "LaserJet,HPPCL," + longPort, "print DATA.PRN", 2,
         "WIN.INI names no default printer"},
        {"a port in a missing folder", "LaserJet,HPPCL,NOWHERE\\OUT.PRN", "print DATA.PRN", 1, "failed"},
        {"no file named", "LaserJet,HPPCL,OUT.PRN", "print", 2, "usage: velhost print FILE"},
        {"two files named", "LaserJet,HPPCL,OUT.PRN", "print DATA.PRN DATA.PRN", 2, "usage: velhost print FILE"},
    };
    for (const PrintFailure &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteIni(dir, c.device);
        dir.Write("DATA.PRN", "data");
        auto run = RunHost(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_FALSE(veltest::HostExists(dir.file("OUT.PRN")));
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("spool")));
    }
}

}  // namespace
