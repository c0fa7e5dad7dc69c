// IndexOrderReader (an index's record numbers read whole and walked in memory) against the
// page-by-page walk, and KeySort against the tree INDEX builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "index_support.h"
#include "scratch.h"

namespace {

using tstest::Key;
using tstest::TestIndex;

class IndexOrder : public tstest::IndexTestBase {
protected:
    // The record numbers in index order, stepped with IndexFirst and IndexNext; the error cell
    // of a failed step in *code.
    static std::vector<uint32_t> Stepped(ts::OpenIndex &index, uint16_t *code) {
        std::vector<uint32_t> out;
        *code = 0;
        ts::IndexEntryText e;
        ts::ClearErrorCell();
        if (index.empty()) return out;
        if (!ts::IndexFirst(index, &e)) return *code = ts::ErrorCell(), out;
        for (;;) {
            out.push_back(e.recno);
            if (!ts::IndexNext(index, &e)) return *code = ts::ErrorCell(), out;
            if (index.endFlag()) return out;
        }
    }
    // The same through a reader, taking `step` numbers at a time.
    static std::vector<uint32_t> Read(ts::OpenIndex &index, uint32_t step, uint16_t *code) {
        std::vector<uint32_t> out;
        *code = 0;
        ts::ClearErrorCell();
        ts::IndexOrderReader reader;
        if (!reader.Load(index)) return *code = ts::ErrorCell(), out;
        std::vector<uint32_t> piece(step);
        for (;;) {
            uint32_t got = 0;
            if (!reader.Next(piece.data(), step, &got)) return *code = ts::ErrorCell(), out;
            if (got == 0) return out;
            EXPECT_LE(got, step);
            out.insert(out.end(), piece.begin(), piece.begin() + got);
        }
    }
    // An index of `n` keys inserted in a shuffled order, with equal keys among them.
    void BuildShuffled(int n, bool descending = false) {
        TestIndex ix("X.NDX", 6);
        ASSERT_TRUE(ix.ok());
        ix->settings().afterEqual = true;
        if (descending) ix->SetFixedOrder(ts::KeyOrder::Descending);
        std::vector<int> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = i % (n / 3 + 1);
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
        for (int i = 0; i < n; ++i) ASSERT_EQ(ix.Insert(uint32_t(i + 1), Key(keys[i], 6, 6)), 0);
    }
    void Patch(uint32_t offset, uint32_t value) {
        auto bytes = tstest::ReadBytes(dir_.file("X.NDX"));
        plat::StoreU32(&bytes[offset], value);
        tstest::WriteBytes(dir_.file("X.NDX"), bytes);
    }
};

// Pieces of every size, across leaf and branch ends: the order of the stepped walk.
TEST_F(IndexOrder, TheReaderGivesTheSteppedOrderInPiecesOfAnySize) {
    for (bool descending : {false, true}) {
        BuildShuffled(900, descending);
        TestIndex ix("X.NDX");
        ASSERT_TRUE(ix.ok());
        uint16_t code = 0;
        std::vector<uint32_t> stepped = Stepped(ix.index(), &code);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(stepped.size(), 900u);
        for (uint32_t step : {1u, 2u, 5u, 13u, 64u, 1000u}) {
            EXPECT_EQ(Read(ix.index(), step, &code), stepped) << step;
            EXPECT_EQ(code, 0);
        }
        ix.Close();
        std::remove(dir_.file("X.NDX").c_str());
    }
}

TEST_F(IndexOrder, AnEmptyIndexGivesNothing) {
    TestIndex ix("X.NDX", 6);
    ASSERT_TRUE(ix.ok());
    uint16_t code = 1;
    EXPECT_TRUE(Read(ix.index(), 10, &code).empty());
    EXPECT_EQ(code, 0);
}

// Damage is found where the stepped walk finds it, with its code.
TEST_F(IndexOrder, DamageGivesTheCodesOfTheSteppedWalk) {
    enum Where { RootChild0, RootChild1, FirstLeafCount };
    struct Case {
        const char *what;
        Where where;
        uint32_t value;  // 0xFFFFFFFF: the root's own page number
    } cases[] = {
        {"branch child 0", RootChild1, 0},
        {"child beyond nextFree", RootChild1, 9999},
        {"count above keysPerPage", FirstLeafCount, 200},
        {"a leaf that is empty", FirstLeafCount, 0},
        {"a cycle", RootChild0, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        BuildShuffled(200);
        uint32_t root = 0;
        {
            TestIndex ix("X.NDX");
            root = ix->header().root;
        }
        ASSERT_NE(root, 1u);  // a branch over leaves, page 1 the first of them
        uint32_t value = c.value == 0xFFFFFFFF ? root : c.value;
        switch (c.where) {
        case RootChild0: Patch(root * 512 + 4, value); break;
        case RootChild1: Patch(root * 512 + 4 + 16, value); break;
        case FirstLeafCount: Patch(512, value); break;
        }
        TestIndex ix("X.NDX");
        ASSERT_TRUE(ix.ok()) << c.what;
        uint16_t stepped = 0, read = 0;
        Stepped(ix.index(), &stepped);
        Read(ix.index(), 7, &read);
        EXPECT_EQ(stepped, 117) << c.what;
        EXPECT_EQ(read, 117) << c.what;
        ix.Close();
        std::remove(dir_.file("X.NDX").c_str());
    }
}

// A leaf reached through every child of the root: stepping gives its entries again for each;
// the reader, having visited more leaves than the file has pages, takes it as damage.
TEST_F(IndexOrder, APageReachedTwiceIsDamage) {
    ASSERT_TRUE(ts::CreateIndexFile("X.NDX", "NAME", 6, 0));
    auto bytes = tstest::ReadBytes(dir_.file("X.NDX"));
    bytes.resize(3 * 512, 0);
    plat::StoreU32(&bytes[0], 1);  // root: page 1
    plat::StoreU32(&bytes[4], 3);  // nextFree
    uint8_t *root = &bytes[512], *leaf = &bytes[1024];
    plat::StoreU32(root, 4);
    for (uint32_t i = 0; i <= 4; ++i) plat::StoreU32(root + 4 + i * 16, 2);
    plat::StoreU32(leaf, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        plat::StoreU32(leaf + 4 + i * 16 + 4, i + 1);
        std::memcpy(leaf + 4 + i * 16 + 8, Key(int(i), 6, 6).data(), 6);
        if (i < 4) std::memcpy(root + 4 + i * 16 + 8, Key(2, 6, 6).data(), 6);
    }
    tstest::WriteBytes(dir_.file("X.NDX"), bytes);
    TestIndex ix("X.NDX");
    ASSERT_TRUE(ix.ok());
    uint16_t stepped = 0, read = 0;
    EXPECT_EQ(Stepped(ix.index(), &stepped).size(), 15u);
    EXPECT_EQ(stepped, 0);
    Read(ix.index(), 100, &read);
    EXPECT_EQ(read, 117);
}

TEST_F(IndexOrder, FailedReadsShortReadsAndMissingMemoryAreReported) {
    BuildShuffled(300);
    TestIndex ix("X.NDX");
    for (plat::fault::Op op : {plat::fault::Op::Read, plat::fault::Op::Alloc}) {
        plat::fault::Reset();
        plat::fault::FailNth(op, 1, plat::kDosGeneralFailure);
        uint16_t code = 0;
        EXPECT_TRUE(Read(ix.index(), 10, &code).empty());
        EXPECT_EQ(code, op == plat::fault::Op::Read ? 150 : 48);
        plat::fault::Reset();
    }
    // A read that comes short holds the first page only: the walk meets a page it lacks as the
    // stepped walk meets a page that cannot be read.
    plat::fault::ShortNth(plat::fault::Op::Read, 1, 700);
    uint16_t code = 0;
    Read(ix.index(), 10, &code);
    EXPECT_EQ(code, 150);
    plat::fault::Reset();
}

}  // namespace

namespace {

// KeySort against the tree: the same keys inserted as INDEX inserts them (after equal keys, in
// record order) give the entries in the sorted order, or the sort says it cannot tell.
class KeySortOrder : public ::testing::Test {
protected:
    void SetUp() override { blocks_ = plat::GlobalBlockCount(); }
    void TearDown() override {
        EXPECT_EQ(plat::OpenFileCount(), 0);
        EXPECT_EQ(plat::GlobalBlockCount(), blocks_);
    }
    // The tree's order of the keys, or empty when the sort cannot tell; *sortable says which.
    void Compare(const ts::KeyKind &kind, const std::vector<std::string> &keys, bool sortable,
                 const std::string &what) {
        TestIndex ix("X.NDX", kind.keyLength, kind.keyType);
        ASSERT_TRUE(ix.ok());
        ix->settings().afterEqual = true;
        ix->settings().decimals = kind.decimals;
        ix->settings().dateKey = kind.dateKey;
        ix->SetFixedOrder(kind.order);
        ts::KeySort sort(kind, uint32_t(keys.size()));
        ASSERT_TRUE(sort.ok());
        for (size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(ix.Insert(uint32_t(i + 1), keys[i]), 0) << what;
            sort.Add(keys[i]);
        }
        ASSERT_EQ(sort.Sort(), sortable) << what;
        if (!sortable) return;
        std::vector<uint32_t> tree;
        ts::IndexEntryText e;
        ASSERT_TRUE(ts::IndexFirst(ix.index(), &e));
        do tree.push_back(e.recno);
        while (ts::IndexNext(ix.index(), &e) && !ix->endFlag());
        std::vector<uint32_t> sorted;
        for (uint32_t i = 0; i < sort.count(); ++i) sorted.push_back(sort.Recno(i));
        EXPECT_EQ(sorted, tree) << what;
        ix.Close();
        std::remove(dir_.file("X.NDX").c_str());
    }
    tstest::ScratchDir dir_;
    int blocks_ = 0;
};

TEST_F(KeySortOrder, SortedKeysAreTheTreesOrder) {
    std::mt19937 random(11);
    auto pick = [&](const std::vector<std::string> &from, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(from[random() % from.size()]);
        return out;
    };
    // Character keys of 40 bytes: ties, high bytes, blanks, keys that differ only near their end.
    std::vector<std::string> texts = {"apple", "Apple", "\xE9t\xE9", "zebra", "", "Apple pie and more, with cream: no",
                                      "Apple pie and more, with cream: \xE9", "Apple pie and more, with cream: na",
                                      "\x80", "~", " lead"};
    for (std::string &t : texts) t.resize(40, ' ');
    std::vector<std::string> numbers = {"  1.50", " -1.50", "  0.00", " -0.00", "      ", "100.25",
                                        "  1.5 ", "-99.99", " 12.00"};
    std::vector<std::string> dates = {"20261201", "20260115", "        ", "19991231", "20260115"};
    struct Case {
        const char *what;
        ts::KeyKind kind;
        std::vector<std::string> keys;
        bool sortable;
    } cases[] = {
        {"character", {0, 40, 0, false, ts::KeyOrder::Ascending}, pick(texts, 700), true},
        {"character, descending", {0, 40, 0, false, ts::KeyOrder::Descending}, pick(texts, 700), true},
        {"short character keys", {0, 3, 0, false, ts::KeyOrder::Ascending}, {"b  ", "a  ", "b  ", "ab "}, true},
        {"numeric, 2 decimals", {1, 8, 2, false, ts::KeyOrder::Ascending}, pick(numbers, 700), true},
        {"numeric, descending", {1, 8, 2, false, ts::KeyOrder::Descending}, pick(numbers, 700), true},
        {"dates", {1, 8, 0, true, ts::KeyOrder::Ascending}, pick(dates, 300), true},
        // More decimals than the index keeps: compared rounded one way and exact the other.
        {"numeric, more decimals than the index", {1, 8, 0, false, ts::KeyOrder::Ascending},
         {"1.6", "1.9", "2.0", "1.2"}, false},
        // A zero byte ends a text: left to the tree.
        {"character with a zero byte", {0, 4, 0, false, ts::KeyOrder::Ascending},
         {std::string("a\0bc", 4), std::string("a\0cb", 4), "abcd"}, false},
    };
    for (const Case &c : cases) Compare(c.kind, c.keys, c.sortable, c.what);
}

}  // namespace
