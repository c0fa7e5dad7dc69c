// Helpers for the index tests: their fixtures, messages and parameter blocks of the record
// interface, an index created and attached in the test's directory, keys made from numbers, and
// the tree check of the dump tool.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ndxcheck.h"
#include "scratch.h"
#include "platform/platform.h"
#include "tablestore/tablestore.h"

namespace tstest {

// A character key of `width` characters: the number with leading zeros, then spaces.
inline std::string Key(int n, int digits, uint16_t width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", digits, n);
    std::string key = text;
    key.resize(width, ' ');
    return key;
}

// Checks an index file with the dump tool's reader; the report's problems become failures.
inline ::testing::AssertionResult IndexSound(const std::string &path, ndx::Options options = {}) {
    ndx::Report r = ndx::Check(path, options);
    if (r.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ndx::Describe(r, options, false);
}

// The fixture of the index tests: a fresh directory, no fault armed and a clear error cell at
// the start; at the end no file open and no block held that was not held at the start.
class IndexTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        plat::fault::Reset();
        ts::ClearErrorCell();
        blocks_ = plat::GlobalBlockCount();
    }
    void TearDown() override {
        plat::fault::Reset();
        EXPECT_EQ(plat::OpenFileCount(), 0);
        EXPECT_EQ(plat::GlobalBlockCount(), blocks_);
    }
    ScratchDir dir_;
    int blocks_ = 0;
};

// A message to the record interface.
inline int32_t Msg(int16_t channel, int16_t message, ParmBlock *pb = nullptr, const void *name = nullptr) {
    return ts::RecordInterface(channel, message, pb, const_cast<void *>(name));
}

// A parameter block with this key (cut to the block's key field) and record number, duplicates
// allowed, the rest zero.
inline ParmBlock Block(const std::string &key = "", uint32_t recno = 0) {
    ParmBlock pb;
    std::memset(&pb, 0, sizeof pb);
    std::memcpy(pb.key, key.data(), std::min(key.size(), sizeof pb.key));
    pb.recno = recno;
    pb.duplicates = 1;
    return pb;
}

// The fixture of the record interface's tests: a fresh directory and six channels made with
// DBM_INIT at the start; at the end the interface released, no file open and no block held that
// was not held at the start.
class RecordInterfaceTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        plat::fault::Reset();
        blocks_ = plat::GlobalBlockCount();
        ASSERT_EQ(Msg(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))), 1);
    }
    void TearDown() override {
        plat::fault::Reset();
        ts::ReleaseRecordInterface();
        EXPECT_EQ(plat::OpenFileCount(), 0);
        EXPECT_EQ(plat::GlobalBlockCount(), blocks_);
    }
    ScratchDir dir_;
    int blocks_ = 0;
};

// A new index file, opened and attached.
class TestIndex {
public:
    TestIndex(const std::string &name, uint16_t keyLength, uint16_t keyType = 0,
              const std::string &expression = "NAME")
        : name_(name) {
        ts::ClearErrorCell();
        created_ = ts::CreateIndexFile(name, expression, keyLength, keyType);
        Reopen();
    }
    // Opens an index file that exists.
    explicit TestIndex(const std::string &name) : name_(name), created_(true) { Reopen(); }
    ~TestIndex() { Close(); }
    bool ok() const { return created_ && index_.attached(); }
    ts::OpenIndex &index() { return index_; }
    ts::OpenIndex *operator->() { return &index_; }
    const std::string &name() const { return name_; }
    // Writes the header back, as the record interface does after each change.
    void Close() {
        index_.Detach();
        file_.reset();
    }
    void Reopen() {
        Close();
        file_.reset(ts::OpenEngineFile(name_, ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index));
        if (file_.valid()) index_.Attach(file_.get(), name_);
    }
    // Inserts and writes the header; the error cell on failure.
    uint16_t Insert(uint32_t recno, const std::string &key) {
        ts::ClearErrorCell();
        if (!ts::IndexInsert(index_, recno, key) || !index_.WriteHeader()) return ts::ErrorCell();
        return 0;
    }
    uint16_t Delete(uint32_t recno, const std::string &key) {
        ts::ClearErrorCell();
        if (!ts::IndexDelete(index_, recno, key, nullptr) || !index_.WriteHeader()) return ts::ErrorCell();
        return 0;
    }

private:
    std::string name_;
    bool created_ = false;
    plat::FileGuard file_;
    ts::OpenIndex index_;
};

}  // namespace tstest
