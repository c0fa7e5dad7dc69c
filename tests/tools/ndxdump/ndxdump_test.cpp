// The dump tool prints an index's header and pages and fails on a broken tree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ndxcheck.h"
#include "platform/platform.h"
#include "support/index_bytes.h"
#include "support/scratch_dir.h"
#include "tablestore/tablestore.h"

namespace {

struct Result {
    int status;
    std::string out;
};

Result Dump(const std::string &args) {
    std::string command = std::string(VEL_BIN_DIR) + "/ndxdump " + args + " 2>&1";
    Result r{-1, {}};
    FILE *pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class NdxDump : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = scratch_.path();
        file_ = dir_ + "/T.NDX";
        ASSERT_TRUE(ts::CreateIndexFile(file_, "CODE", 6, 0));
        plat::FileGuard f(ts::OpenEngineFile(file_, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index));
        ts::OpenIndex index;
        ASSERT_TRUE(index.Attach(f.get(), file_));
        for (uint32_t i = 1; i <= 40; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "K%04u ", i);
            ASSERT_TRUE(ts::IndexInsert(index, i, key));
        }
        ASSERT_TRUE(index.WriteHeader());
    }
    veltest::ScratchDir scratch_;
    std::string dir_, file_;
};

TEST_F(NdxDump, PrintsTheHeaderAndPagesOfASoundIndex) {
    Result r = Dump("--pages " + file_);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("root 3  nextFree 4  keyLength 6  keysPerPage 31  keyType 0  entrySize 16"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("expression \"CODE \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("keys 40  depth 2  ascending"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("page 3 branch count 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("recno 40 key \"K0040 \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("check: ok"), std::string::npos);
}

TEST_F(NdxDump, ReportsEachBrokenInvariant) {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        size_t offset;
        uint32_t value;
        const char *problem;
    } cases[] = {
        {3 * 512 + 4, 7, "outside 1 to nextFree - 1"},       // the root's first child
        {512, 37, "above keysPerPage"},                       // a leaf's count
        {3 * 512 + 4 + 16, 1, "reached twice"},               // both children the same page
        {512 + 4 + 8, 0x5A5A5A5A, "out of order"},            // a leaf's first key "ZZZZ"
        {3 * 512 + 4 + 8, 0x30303030, "not its subtree's highest key"},  // the separator
        {14, 35, "keysPerPage does not fit"},
        {4, 5, "file shorter than nextFree pages"},
    };
    for (const auto &c : cases) {
        std::vector<char> bytes = original;
        plat::StoreU32(&bytes[c.offset], c.value);
        std::ofstream(file_, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        Result r = Dump(file_);
        EXPECT_EQ(r.status, 1) << c.problem << "\n" << r.out;
        EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.problem << "\n" << r.out;
    }
}

TEST_F(NdxDump, FewerKeysPerPageThanFitAndReservedBytesAreRemarks) {
    // Another tool's header for the same tree: 24 keys a page (31 fit) and the reserved bytes
    // in use. The 40 keys lie in leaves of 16 and 24, within the file's own limits.
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    plat::StoreU16(&bytes[14], 24);
    plat::StoreU32(&bytes[8], 0xC0FFEE);
    std::ofstream(file_, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    Result r = Dump(file_);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("remark: keysPerPage 24 below the 31 that fit a page"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("remark: reserved header bytes not zero"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("check: ok"), std::string::npos) << r.out;
    // The pages are held to the file's own count: 20 a page is less than the right leaf holds.
    plat::StoreU16(&bytes[14], 20);
    std::ofstream(file_, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    r = Dump(file_);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("count 24 above keysPerPage"), std::string::npos) << r.out;
}

TEST_F(NdxDump, PagesWithTooFewKeysToHoldATrailingChildAreReadInsideTheFile) {
    // keyLength 500: one 508-byte entry a page, so a branch's trailing child would lie past the
    // page, here past the end of the file.
    std::vector<char> bytes(2 * 512, 0);
    plat::StoreU32(&bytes[0], 1);
    plat::StoreU32(&bytes[4], 2);
    plat::StoreU16(&bytes[12], 500);
    plat::StoreU16(&bytes[14], 1);
    plat::StoreU32(&bytes[18], 508);
    plat::StoreU32(&bytes[512], 1);      // page 1: a branch of one key
    plat::StoreU32(&bytes[512 + 4], 1);  // whose first child is itself
    for (const char *args : {"--pages ", ""}) {
        std::ofstream(file_, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        Result r = Dump(args + file_);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("keysPerPage below 4"), std::string::npos) << r.out;
    }
}

// Another dBASE tool's index, written here byte by byte: two leaves of 20 keys (pages 1 and 2)
// under a branch root (page 3). Bytes such a tool leaves behind a page's last entry are a
// remark; a broken tree beside them is still a problem.
TEST(NdxDumpForeign, BytesInUnusedSpaceAreARemarkNotAProblem) {
    std::vector<std::pair<std::string, uint32_t>> keys;
    for (uint32_t i = 1; i <= 40; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "K%04u ", i);
        keys.emplace_back(key, i);
    }
    veltest::IndexBytesOptions options;
    options.keyLength = 6;
    options.leafFill = 20;
    const std::vector<uint8_t> clean = veltest::IndexBytes(keys, options);
    ASSERT_EQ(clean.size(), 4u * 512);
    // A leaf uses 4 + 20 * 16 = 324 bytes, the root 4 + 16 + 4 = 24 (its one key and the
    // trailing child).
    struct Poke {
        size_t offset;
        uint32_t value;
    };
    struct Case {
        const char *what;
        std::vector<Poke> pokes;
        int status;
        const char *remark;   // nullptr: none
        const char *problem;  // nullptr: check ok
    } cases[] = {
        {"clean", {}, 0, nullptr, nullptr},
        {"the first unused byte of a leaf", {{512 + 324, 0x41}}, 0, "unused space not zero in 1 page (1)", nullptr},
        {"the last byte of a leaf", {{2 * 512 + 508, 0x41000000}}, 0, "unused space not zero in 1 page (2)", nullptr},
        {"the trailing entry's record number and a leaf",
         {{3 * 512 + 24, 7}, {512 + 400, 0xFFFFFFFF}}, 0, "unused space not zero in 2 pages (1, 3)", nullptr},
        {"left bytes and keys out of order",
         {{512 + 400, 0x20202020}, {512 + 4 + 5 * 16 + 8, 0x5A5A5A5A}}, 1, "unused space not zero in 1 page (1)",
         "page 1 keys out of order"},
        {"left bytes and a child beyond nextFree",
         {{512 + 400, 1}, {3 * 512 + 4 + 16, 9}}, 1, "unused space not zero in 1 page (1)",
         "page 9 outside 1 to nextFree - 1"},
    };
    veltest::ScratchDir scratch;
    const std::string file = scratch.file("FOREIGN.NDX");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = clean;
        for (const Poke &p : c.pokes) plat::StoreU32(&bytes[p.offset], p.value);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        Result r = Dump(file);
        EXPECT_EQ(r.status, c.status) << r.out;
        if (c.status == 0) {
            EXPECT_NE(r.out.find("keys 40  depth 2  ascending"), std::string::npos) << r.out;
        }
        if (c.remark) {
            EXPECT_NE(r.out.find("remark: " + std::string(c.remark) + "\n"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("remark:"), std::string::npos) << r.out;
        }
        if (c.problem) {
            EXPECT_NE(r.out.find("problem: " + std::string(c.problem)), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("check: ok"), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.out.find("check: ok"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("problem:"), std::string::npos) << r.out;
        }
    }
}

TEST_F(NdxDump, RefusesBadArguments) {
    EXPECT_EQ(Dump("").status, 2);
    EXPECT_EQ(Dump("--what " + file_).status, 2);
}

TEST_F(NdxDump, HelpPrintsTheUsageAndTheStatuses) {
    for (const char *flag : {"--help", "-h"}) {
        Result r = Dump(flag);
        EXPECT_EQ(r.status, 0) << flag << "\n" << r.out;
        EXPECT_NE(r.out.find("usage: ndxdump [--pages]"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("3 a file that cannot be"), std::string::npos) << r.out;
    }
}

// A name that is no readable file is told apart from an index that is broken: no header of
// zeros, no "problem:" lines, a status of its own. A readable file too short to be an index is
// still a broken index.
TEST_F(NdxDump, AFileThatCannotBeReadHasAStatusOfItsOwn) {
    std::ofstream(dir_ + "/SHORT.NDX", std::ios::binary) << "0123456789";
    struct Case {
        std::string path;
        int status;
        const char *says;
    } cases[] = {
        {dir_ + "/NONE.NDX", 3, "ndxdump: cannot open or read "},
        {dir_, 3, "ndxdump: cannot open or read "},
        {dir_ + "/SHORT.NDX", 1, "problem: file shorter than the header page"},
    };
    for (const Case &c : cases) {
        Result r = Dump("--pages " + c.path);
        EXPECT_EQ(r.status, c.status) << c.path << "\n" << r.out;  // -1: killed by an abort
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.path << "\n" << r.out;
        if (c.status == 3) {
            EXPECT_EQ(r.out.find("root 0"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("problem:"), std::string::npos) << r.out;
        }
    }
    EXPECT_TRUE(ndx::Check(dir_ + "/NONE.NDX").cannotRead);
    EXPECT_FALSE(ndx::Check(dir_ + "/NONE.NDX").ok());
    EXPECT_FALSE(ndx::Check(file_).cannotRead);
}

}  // namespace
