#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

namespace {

using plattest::ReadText;
using plattest::ScratchDir;
using plattest::WriteText;

TEST(Files, CreateWriteSeekReadRoundTrip) {
    ScratchDir dir;
    plat::FileGuard f(plat::CreateFile("TABLE.DBF", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(plat::OpenFileCount(), 1);
    EXPECT_EQ(plat::WriteFile(f.get(), "0123456789", 10), 10);
    EXPECT_EQ(plat::SeekFile(f.get(), 3, plat::SeekFrom::Start), 3);
    char buf[4] = {};
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "345");
    EXPECT_EQ(plat::SeekFile(f.get(), -2, plat::SeekFrom::Current), 4);
    EXPECT_EQ(plat::SeekFile(f.get(), -1, plat::SeekFrom::End), 9);
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 4), 1);  // a short read at the end reports what moved
    EXPECT_EQ(buf[0], '9');
    EXPECT_EQ(plat::ReadFile(f.get(), buf, 4), 0);
    EXPECT_EQ(plat::FileSize(f.get()), 10);
    EXPECT_TRUE(f.reset());
    EXPECT_EQ(plat::OpenFileCount(), 0);
    EXPECT_EQ(ReadText(dir.file("TABLE.DBF")), "0123456789");
}

TEST(Files, CreateTruncatesAnExistingFileFoundWithoutCase) {
    ScratchDir dir;
    WriteText(dir.file("old.dbf"), "previous contents");
    plat::FileGuard f(plat::CreateFile("OLD.DBF", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(plat::FileSize(f.get()), 0);
    f.reset();
    EXPECT_EQ(ReadText(dir.file("old.dbf")), "");
    EXPECT_FALSE(plattest::HostExists(dir.file("OLD.DBF")));
}

TEST(Files, OpenFailuresGiveTheirDosErrors) {
    ScratchDir dir;
    mkdir(dir.file("sub").c_str(), 0777);
    WriteText(dir.file("ro.dbf"), "x");
    chmod(dir.file("ro.dbf").c_str(), 0444);
    struct Case {
        const char *path;
        plat::Access access;
        uint16_t dosError;
    } cases[] = {
        {"missing.dbf", plat::Access::Read, plat::kDosFileNotFound},
        {"nodir\\missing.dbf", plat::Access::Read, plat::kDosPathNotFound},
        {"sub", plat::Access::Read, plat::kDosAccessDenied},  // a directory where a file is expected
        {"SUB", plat::Access::ReadWrite, plat::kDosAccessDenied},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(plat::OpenFile(c.path, c.access, plat::Share::Compat), plat::kNoFile) << c.path;
        EXPECT_EQ(plat::DosLastError(), c.dosError) << c.path;
    }
    if (geteuid() != 0) {  // root writes through missing permission bits
        EXPECT_EQ(plat::OpenFile("ro.dbf", plat::Access::ReadWrite, plat::Share::Compat), plat::kNoFile);
        EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);
    }
    EXPECT_EQ(plat::CreateFile("sub", plat::Share::Exclusive), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), plat::kDosAccessDenied);
    EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST(Files, BadHandlesAreRefused) {
    ScratchDir dir;
    char buf[4];
    for (plat::HFILE h : {plat::HFILE(0), plat::HFILE(4), plat::HFILE(5), plat::HFILE(999), plat::kNoFile}) {
        EXPECT_EQ(plat::ReadFile(h, buf, 4), -1);
        EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidHandle);
        EXPECT_EQ(plat::WriteFile(h, buf, 4), -1);
        EXPECT_EQ(plat::SeekFile(h, 0, plat::SeekFrom::Start), -1);
        EXPECT_FALSE(plat::CloseFile(h));
    }
    plat::HFILE f = plat::CreateFile("a.dat", plat::Share::Compat);
    ASSERT_NE(f, plat::kNoFile);
    EXPECT_TRUE(plat::CloseFile(f));
    EXPECT_FALSE(plat::CloseFile(f));  // closing twice is refused, not a crash
}

TEST(Files, TooManyOpenFilesIsDosErrorFour) {
    ScratchDir dir;
    WriteText(dir.file("shared.dat"), "x");
    std::vector<plat::FileGuard> open;
    for (int i = 0; i < plat::kMaxOpenFiles; ++i) {
        open.emplace_back(plat::OpenFile("shared.dat", plat::Access::Read, plat::Share::DenyNone));
        ASSERT_TRUE(open.back().valid()) << i;
    }
    EXPECT_EQ(plat::OpenFile("shared.dat", plat::Access::Read, plat::Share::DenyNone), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), plat::kDosTooManyOpenFiles);
    open.clear();
    EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST(Files, SetFileSizeAndLastWriteStamp) {
    ScratchDir dir;
    plat::FileGuard f(plat::CreateFile("s.dat", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    ASSERT_EQ(plat::WriteFile(f.get(), "abcdef", 6), 6);
    ASSERT_TRUE(plat::SetFileSize(f.get(), 2));
    EXPECT_EQ(plat::FileSize(f.get()), 2);
    uint16_t date = 0, time = 0;
    ASSERT_TRUE(plat::GetFileDateTime(f.get(), &date, &time));
    EXPECT_GE(date >> 9, 2020 - 1980);  // the year of a file written today
    EXPECT_GE((date >> 5) & 15, 1);
}

}  // namespace

namespace {

TEST(Files, PositionedReadsAndWritesLeaveThePositionAlone) {
    plattest::ScratchDir dir;
    plat::FileGuard f(plat::CreateFile("P.NDX", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    ASSERT_EQ(plat::WriteFile(f.get(), "aaaaaaaaaa", 10), 10);
    EXPECT_EQ(plat::WriteFileAt(f.get(), 4, "XY", 2), 2);
    EXPECT_EQ(plat::WriteFileAt(f.get(), 12, "Z", 1), 1);  // beyond the end: the gap reads as zeros
    EXPECT_EQ(plat::SeekFile(f.get(), 0, plat::SeekFrom::Current), 10);
    char buf[13] = {};
    EXPECT_EQ(plat::ReadFileAt(f.get(), 0, buf, 13), 13);
    EXPECT_EQ(std::string(buf, 13), std::string("aaaaXYaaaa\0\0Z", 13));
    EXPECT_EQ(plat::ReadFileAt(f.get(), 11, buf, 5), 2);
    EXPECT_EQ(plat::ReadFileAt(f.get(), -1, buf, 1), -1);
    EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidParameter);

    plat::fault::Reset();
    plat::fault::ShortNth(plat::fault::Op::Read, 1, 3);
    EXPECT_EQ(plat::ReadFileAt(f.get(), 0, buf, 10), 3);
    plat::fault::FailNth(plat::fault::Op::Write, 1, plat::kDosWriteFault);
    EXPECT_EQ(plat::WriteFileAt(f.get(), 0, "q", 1), -1);
    EXPECT_EQ(plat::DosLastError(), plat::kDosWriteFault);
    plat::fault::SetWriteBudget(1);
    EXPECT_EQ(plat::WriteFileAt(f.get(), 0, "qq", 2), 1);
    EXPECT_EQ(plat::DosLastError(), plat::kDosDiskFull);
    plat::fault::Reset();
    EXPECT_EQ(plat::ReadFileAt(plat::kNoFile, 0, buf, 1), -1);
    EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidHandle);
}

// The resident kilobytes of the mapping that holds `address` (the kernel's count).
long MappedResidentKiB(const void *address) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    auto at = reinterpret_cast<uintptr_t>(address);
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::atol(line.c_str() + 4);
        }
    }
    return -1;
}

// A view lets go of what its reads touched, and only that: reads going forward make one
// stretch, let go when it holds kViewHeldBytes; reads at scattered places one stretch each, let
// go when there are kViewStretches of them. Afterwards little of the file stays mapped in.
TEST(Files, AViewLetsGoOfWhatItsReadsTouched) {
    // What stays mapped in after a trim: the stretches the reads touched since, plus what the
    // kernel maps around a fault beyond the read itself (fault-around, 64 KiB by default; more
    // on some file systems). A view that kept its pages would hold kViewHeldBytes.
    const long afterTrimKiB = long(2 * plat::kViewWindow / 1024) + 1024;
    plattest::ScratchDir dir;
    plat::FileGuard f(plat::CreateFile("V.DBF", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    const uint64_t size = plat::kViewHeldBytes + (8u << 20);
    std::vector<char> block(1u << 20);
    for (uint64_t at = 0; at < size; at += block.size()) {
        for (size_t i = 0; i < block.size(); ++i) block[i] = char((at + i) % 251);
        ASSERT_EQ(plat::WriteFile(f.get(), block.data(), uint32_t(block.size())), int32_t(block.size()));
    }
    plat::FileViewGuard view;
    ASSERT_TRUE(view.Map(f.get()));
    plat::FileView &v = view.view();
    char record[308];
    auto read = [&](uint64_t at) {
        ASSERT_EQ(plat::ReadFileView(v, int64_t(at), record, sizeof record), int32_t(sizeof record));
        ASSERT_EQ(record[0], char(at % 251)) << at;
    };
    // Forward, a record every 2,800 bytes: one stretch, until it holds kViewHeldBytes.
    uint64_t at = 0;
    for (; at + 2800 < plat::kViewHeldBytes - plat::kViewWindow; at += 2800) read(at);
    EXPECT_EQ(v.stretchCount, 1u);
    EXPECT_EQ(v.trims, 0u);
    EXPECT_GT(MappedResidentKiB(v.bytes), 1024);
    for (; at < plat::kViewHeldBytes + plat::kViewWindow; at += 2800) read(at);
    EXPECT_EQ(v.trims, 1u);
    EXPECT_LE(v.heldBytes, 2 * plat::kViewWindow);
    EXPECT_LE(MappedResidentKiB(v.bytes), afterTrimKiB);
    // Scattered: windows taken by turns from two halves of the file, none next to the one
    // before, one stretch each, let go when there are kViewStretches of them.
    uint32_t trims = v.trims;
    for (uint32_t i = 0; i < plat::kViewStretches; ++i) {
        uint64_t window = i % 2 ? i / 2 : plat::kViewStretches / 2 + i / 2;
        read(window * plat::kViewWindow + 1000);
        EXPECT_LE(v.stretchCount, plat::kViewStretches);
        EXPECT_LT(v.heldBytes, plat::kViewHeldBytes);
    }
    EXPECT_EQ(v.trims, trims + 1);
    EXPECT_LE(MappedResidentKiB(v.bytes), afterTrimKiB);
}

// A view reads what ReadFileAt reads, comes short where the file ended when it was made, and
// fails under fault injection as a read does; it keeps no handle or block of its own.
TEST(Files, AViewReadsAsPositionedReadsDo) {
    plattest::ScratchDir dir;
    plat::FileGuard f(plat::CreateFile("V.DBF", plat::Share::Exclusive));
    ASSERT_TRUE(f.valid());
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += char('a' + i % 23);  // many system pages
    ASSERT_EQ(plat::WriteFile(f.get(), bytes.data(), uint32_t(bytes.size())), int32_t(bytes.size()));
    {
        plat::FileViewGuard view;
        ASSERT_TRUE(view.Map(f.get()));
        char buf[64], direct[64];
        // More reads than the view holds stretches for, spread over the file: each is the
        // file's bytes.
        for (uint32_t i = 0; i < 3 * plat::kViewStretches; ++i) {
            int64_t at = int64_t((i * 7919u) % (bytes.size() - 64));
            ASSERT_EQ(plat::ReadFileView(view.view(), at, buf, 64), 64);
            ASSERT_EQ(plat::ReadFileAt(f.get(), at, direct, 64), 64);
            ASSERT_EQ(std::memcmp(buf, direct, 64), 0) << at;
        }
        EXPECT_EQ(plat::ReadFileView(view.view(), int64_t(bytes.size()) - 5, buf, 64), 5);
        EXPECT_EQ(plat::ReadFileView(view.view(), int64_t(bytes.size()), buf, 64), 0);
        EXPECT_EQ(plat::ReadFileView(view.view(), -1, buf, 1), -1);
        EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidParameter);

        plat::fault::Reset();
        plat::fault::ShortNth(plat::fault::Op::Read, 1, 3);
        EXPECT_EQ(plat::ReadFileView(view.view(), 0, buf, 10), 3);
        plat::fault::Reset();
        plat::fault::FailNth(plat::fault::Op::Read, 1, plat::kDosReadFault);
        EXPECT_EQ(plat::ReadFileView(view.view(), 0, buf, 10), -1);
        EXPECT_EQ(plat::DosLastError(), plat::kDosReadFault);
        plat::fault::Reset();
    }
    EXPECT_EQ(plat::OpenFileCount(), 1);

    plat::FileGuard empty(plat::CreateFile("E.DBF", plat::Share::Exclusive));
    plat::FileViewGuard emptyView;
    ASSERT_TRUE(emptyView.Map(empty.get()));
    char c;
    EXPECT_EQ(plat::ReadFileView(emptyView.view(), 0, &c, 1), 0);
    plat::FileViewGuard none;
    EXPECT_FALSE(none.Map(plat::kNoFile));
    EXPECT_EQ(plat::DosLastError(), plat::kDosInvalidHandle);
    EXPECT_EQ(plat::ReadFileView(none.view(), 0, &c, 1), -1);
}

}  // namespace
