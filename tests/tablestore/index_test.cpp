#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "index_support.h"
#include "scratch.h"

namespace {

using tstest::IndexSound;
using tstest::Key;
using tstest::TestIndex;
using ts::ComparisonType;

class Index : public tstest::IndexTestBase {
protected:
    // Every (key, recno) in index order, walked with IndexFirst and IndexNext.
    std::vector<std::pair<std::string, uint32_t>> Walk(ts::OpenIndex &index) {
        std::vector<std::pair<std::string, uint32_t>> out;
        ts::IndexEntryText e;
        if (index.empty() || !ts::IndexFirst(index, &e)) return out;
        for (;;) {
            out.emplace_back(e.key, e.recno);
            EXPECT_TRUE(ts::IndexNext(index, &e));
            if (index.endFlag()) break;
        }
        return out;
    }
};

TEST_F(Index, NewIndexHoldsOnlyItsHeaderPage) {
    struct Case {
        uint16_t keyLength, keyType;
        uint32_t entrySize;
        uint16_t keysPerPage;
    } cases[] = {{10, 0, 20, 25}, {8, 1, 16, 31}, {100, 0, 108, 4}, {50, 0, 60, 8}};
    for (const auto &c : cases) {
        ASSERT_TRUE(ts::CreateIndexFile("NEW.NDX", "TITLE", c.keyLength, c.keyType));
        auto bytes = tstest::ReadBytes(dir_.file("NEW.NDX"));
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(plat::LoadU32(&bytes[0]), 0u);
        EXPECT_EQ(plat::LoadU32(&bytes[4]), 1u);
        EXPECT_EQ(plat::LoadU16(&bytes[12]), c.keyLength);
        EXPECT_EQ(plat::LoadU16(&bytes[14]), c.keysPerPage);
        EXPECT_EQ(plat::LoadU16(&bytes[16]), c.keyType);
        EXPECT_EQ(plat::LoadU32(&bytes[18]), c.entrySize);
        EXPECT_EQ(std::string(&bytes[24], &bytes[31]), std::string("TITLE \0", 7));
        EXPECT_TRUE(std::all_of(bytes.begin() + 30, bytes.end(), [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(IndexSound(dir_.file("NEW.NDX")));
        std::remove(dir_.file("NEW.NDX").c_str());
    }
}

TEST_F(Index, FirstInsertMakesPageOneALeafRoot) {
    TestIndex ix("A.NDX", 10);
    ASSERT_TRUE(ix.ok());
    ASSERT_EQ(ix.Insert(7, Key(1, 3, 10)), 0);
    EXPECT_EQ(ix->header().root, 1u);
    EXPECT_EQ(ix->header().nextFree, 2u);
    ix.Close();
    auto r = ndx::Check(dir_.file("A.NDX"));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_TRUE(r.pages[0].leaf);
    EXPECT_EQ(r.pages[0].count, 1u);
    EXPECT_EQ(r.pages[0].entries[0].recno, 7u);
}

TEST_F(Index, TheTwentySixthAscendingKeySplitsTheLeaf) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 26; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i, 3, 10)), 0);
    EXPECT_EQ(ix->header().nextFree, 4u);
    ix.Close();
    auto r = ndx::Check(dir_.file("A.NDX"));
    ASSERT_TRUE(r.ok()) << ndx::Describe(r, {}, true);
    EXPECT_EQ(r.root, 3u);
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pages[0].count, 1u);                 // the root
    EXPECT_EQ(r.pages[0].entries[0].key, Key(13, 3, 10));
    EXPECT_EQ(r.pages[1].count, 13u);                // left
    EXPECT_EQ(r.pages[2].count, 13u);                // right
}

TEST_F(Index, EqualKeysWithoutDuplicatesGive164AndChangeNothing) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 60; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i * 2, 4, 10)), 0);
    ix->settings().duplicates = false;
    auto before = tstest::ReadBytes(dir_.file("A.NDX"));
    for (int i : {2, 26, 50, 100, 120}) EXPECT_EQ(ix.Insert(999, Key(i, 4, 10)), 164) << i;
    EXPECT_EQ(tstest::ReadBytes(dir_.file("A.NDX")), before);
    EXPECT_EQ(ix.Insert(999, Key(3, 4, 10)), 0);
}

TEST_F(Index, AfterEqualDecidesTheSideOfEqualKeys) {
    for (bool after : {true, false}) {
        TestIndex ix(after ? "AFTER.NDX" : "BEFORE.NDX", 10);
        ix->settings().afterEqual = after;
        for (uint32_t r = 1; r <= 40; ++r) ASSERT_EQ(ix.Insert(r, Key(int(r % 3), 1, 10)), 0);
        auto keys = Walk(ix.index());
        ASSERT_EQ(keys.size(), 40u);
        // Within each run of equal keys the record numbers rise (after) or fall (before).
        for (size_t i = 1; i < keys.size(); ++i)
            if (keys[i].first == keys[i - 1].first) {
                EXPECT_EQ(keys[i].second > keys[i - 1].second, after) << i;
            }
        ix.Close();
        EXPECT_TRUE(IndexSound(dir_.file(after ? "AFTER.NDX" : "BEFORE.NDX")));
    }
}

TEST_F(Index, StepsPastTheEndsGiveTheEndEntryAgain) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i, 3, 10)), 0);
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexLast(ix.index(), &e));
    EXPECT_FALSE(ix->endFlag());
    ASSERT_TRUE(ts::IndexNext(ix.index(), &e));
    EXPECT_EQ(e.recno, 100u);
    EXPECT_TRUE(ix->endFlag());
    ASSERT_TRUE(ts::IndexFirst(ix.index(), &e));
    ASSERT_TRUE(ts::IndexPrev(ix.index(), &e));
    EXPECT_EQ(e.recno, 1u);
    // Backwards across leaves gives every entry.
    ASSERT_TRUE(ts::IndexLast(ix.index(), &e));
    for (uint32_t r = 99; r >= 1; --r) {
        ASSERT_TRUE(ts::IndexPrev(ix.index(), &e));
        ASSERT_EQ(e.recno, r);
    }
    ASSERT_TRUE(ts::IndexCurrent(ix.index(), &e));
    EXPECT_EQ(e.recno, 1u);
}

TEST_F(Index, WalkAfterRandomInsertsIsSortedAndSound) {
    TestIndex ix("A.NDX", 10);
    std::mt19937 rng(5);
    std::multiset<std::string> model;
    ix->settings().afterEqual = true;
    for (uint32_t r = 1; r <= 3000; ++r) {
        std::string k = Key(int(rng() % 2000), 5, 10);
        ASSERT_EQ(ix.Insert(r, k), 0);
        model.insert(k);
    }
    auto keys = Walk(ix.index());
    ASSERT_EQ(keys.size(), model.size());
    EXPECT_TRUE(std::equal(model.begin(), model.end(), keys.begin(),
                           [](const std::string &a, const auto &b) { return a == b.first; }));
    // Backwards from the last entry gives the same entries in reverse.
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexLast(ix.index(), &e));
    for (size_t i = keys.size() - 1; i > 0; --i) {
        ASSERT_EQ(e.recno, keys[i].second) << i;
        ASSERT_TRUE(ts::IndexPrev(ix.index(), &e));
    }
    EXPECT_EQ(e.recno, keys[0].second);
    uint32_t count = 0;
    ASSERT_TRUE(ts::IndexCountKeys(ix.index(), &count));
    EXPECT_EQ(count, 3000u);
    ix.Close();
    auto report = ndx::Check(dir_.file("A.NDX"));
    EXPECT_TRUE(report.ok()) << ndx::Describe(report, {}, false);
    EXPECT_GE(report.depth, 3);
}

// Seeks of every type for values around the keys of a multi-level index against a scan.
TEST_F(Index, SeekOfEveryTypeFindsTheFirstSatisfyingEntry) {
    TestIndex ix("A.NDX", 4);
    for (int i = 1; i <= 400; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i * 3, 4, 4)), 0);
    // Every key value (separators included) and the values between them.
    for (int v = 0; v <= 1205; ++v) {
        std::string value = Key(v, 4, 4);
        for (int t = 1; t <= 6; ++t) {
            auto type = ComparisonType(t);
            // The expected result: the first key in order satisfying the comparison.
            int expected = 0;
            for (int i = 1; i <= 400 && !expected; ++i) {
                int k = i * 3;
                bool ok = t == 1 ? k == v : t == 2 ? k != v : t == 3 ? k < v : t == 4 ? k <= v : t == 5 ? k > v : k >= v;
                if (ok) expected = i;
            }
            ts::ClearErrorCell();
            ts::IndexEntryText e;
            bool found = ts::IndexSeek(ix.index(), value, type, &e);
            ASSERT_EQ(found, expected != 0) << "value " << v << " type " << t;
            if (found) {
                EXPECT_EQ(e.recno, uint32_t(expected)) << "value " << v << " type " << t;
            } else {
                EXPECT_EQ(ts::ErrorCell(), 59);
            }
        }
    }
}

TEST_F(Index, AFailedEqualSeekStandsOnTheNextGreaterKey) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i * 10, 4, 10)), 0);
    ts::IndexEntryText e;
    EXPECT_FALSE(ts::IndexSeek(ix.index(), Key(255, 4, 10), ComparisonType::Equal, &e));
    EXPECT_EQ(ts::ErrorCell(), 59);
    ASSERT_TRUE(ts::IndexCurrent(ix.index(), &e));
    EXPECT_EQ(e.recno, 26u);
}

// A descending index: made by hand from two keys in falling order; inserts keep the order.
TEST_F(Index, DescendingIndexesKeepTheirOrder) {
    {
        TestIndex ix("D.NDX", 4);
        ASSERT_EQ(ix.Insert(1, Key(500, 4, 4)), 0);
        ASSERT_EQ(ix.Insert(2, Key(501, 4, 4)), 0);
    }
    auto bytes = tstest::ReadBytes(dir_.file("D.NDX"));
    std::swap_ranges(&bytes[512 + 4], &bytes[512 + 16], &bytes[512 + 16]);  // entries 0 and 1
    tstest::WriteBytes(dir_.file("D.NDX"), bytes);
    TestIndex ix("D.NDX");
    ASSERT_TRUE(ix.ok());
    std::mt19937 rng(2);
    for (uint32_t r = 3; r <= 300; ++r) ASSERT_EQ(ix.Insert(r, Key(int(rng() % 1000), 4, 4)), 0);
    ts::KeyOrder order;
    ASSERT_TRUE(ts::DetectOrder(ix.index(), &order));
    EXPECT_EQ(order, ts::KeyOrder::Descending);
    auto keys = Walk(ix.index());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](auto &a, auto &b) { return a.first > b.first; }));
    // Seeks on a descending index: "less than" finds the first key below the value.
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexSeek(ix.index(), Key(500, 4, 4), ComparisonType::Less, &e));
    EXPECT_LT(e.key, Key(500, 4, 4));
    auto it = std::find_if(keys.begin(), keys.end(), [](auto &k) { return k.first < Key(500, 4, 4); });
    EXPECT_EQ(e.key, it->first);
    ASSERT_TRUE(ts::IndexSeek(ix.index(), Key(2000, 4, 4), ComparisonType::Less, &e));
    EXPECT_EQ(e.key, keys.front().first);  // the first entry satisfies
    EXPECT_FALSE(ts::IndexSeek(ix.index(), Key(2000, 4, 4), ComparisonType::Greater, &e));
    // "Not equal" to the first key: the first key past its run.
    auto past = std::find_if(keys.begin(), keys.end(), [&](auto &k) { return k.first != keys.front().first; });
    ASSERT_TRUE(ts::IndexSeek(ix.index(), keys.front().first, ComparisonType::NotEqual, &e));
    EXPECT_EQ(e.key, past->first);
    ASSERT_TRUE(ts::IndexSeek(ix.index(), Key(5000, 4, 4), ComparisonType::NotEqual, &e));
    EXPECT_EQ(e.key, keys.front().first);
    // Deletes keep the order too, down to the last key.
    for (size_t i = 0; i < keys.size(); i += 2) ASSERT_EQ(ix.Delete(keys[i].second, keys[i].first), 0) << i;
    auto rest = Walk(ix.index());
    EXPECT_EQ(rest.size(), keys.size() / 2);
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end(), [](auto &a, auto &b) { return a.first > b.first; }));
    ix.Close();
    EXPECT_TRUE(IndexSound(dir_.file("D.NDX")));
    ix.Reopen();
    for (auto &k : rest) ASSERT_EQ(ix.Delete(k.second, k.first), 0);
    EXPECT_TRUE(ix->empty());
}

// The order of an index as a freshly attached index finds it is the order its first and last
// keys give (the walk to both ends), whatever the shape: leaf roots and several levels, rising
// and falling keys, all keys equal, equal separators with differing ends, one key, no key,
// numeric keys equal at their precision, and case folding.
TEST_F(Index, DetectOrderAgreesWithTheFirstAndLastKeys) {
    struct Case {
        const char *what;
        std::vector<std::string> keys;
        ts::KeyOrder build;    // the order the keys are inserted in
        ts::KeyOrder expected;
        uint16_t keyType = 0;
        bool fold = false;
    };
    auto run = [](int n, auto key) {
        std::vector<std::string> keys;
        for (int i = 0; i < n; ++i) keys.push_back(key(i));
        return keys;
    };
    const auto A = ts::KeyOrder::Ascending, D = ts::KeyOrder::Descending;
    std::vector<std::string> plateau = run(300, [](int) { return Key(5, 4, 10); });
    plateau.front() = Key(1, 4, 10);
    plateau.back() = Key(9, 4, 10);
    std::vector<std::string> plateauDown = plateau;
    std::reverse(plateauDown.begin(), plateauDown.end());
    std::vector<Case> cases = {
        {"no key", {}, A, A},
        {"one key", {Key(7, 4, 10)}, A, A},
        {"leaf root, rising", run(20, [](int i) { return Key(i, 4, 10); }), A, A},
        {"leaf root, falling", run(20, [](int i) { return Key(100 - i, 4, 10); }), D, D},
        {"leaf root, all equal", run(20, [](int) { return Key(3, 4, 10); }), A, A},
        {"levels, rising", run(2000, [](int i) { return Key(i / 2, 4, 10); }), A, A},
        {"levels, falling", run(2000, [](int i) { return Key(5000 - i / 2, 4, 10); }), D, D},
        {"levels, all equal", run(2000, [](int) { return Key(3, 4, 10); }), A, A},
        {"levels, equal separators, rising ends", plateau, A, A},
        {"levels, equal separators, falling ends", plateauDown, D, D},
        // 26 keys: a root of one separator over two leaves; the left leaf tells, or (all equal) not.
        {"one separator, rising", run(26, [](int i) { return Key(i, 4, 10); }), A, A},
        {"one separator, falling", run(26, [](int i) { return Key(100 - i, 4, 10); }), D, D},
        {"one separator, equal left leaf", run(26, [](int i) { return Key(i < 13 ? 5 : i, 4, 10); }), A, A},
        {"numeric, equal at the precision", run(400, [](int i) { return "12.34" + std::to_string(i % 10); }), A, A, 1},
        {"numeric, falling", run(400, [](int i) { return std::to_string(1000 - i) + ".5"; }), D, D, 1},
        // Rising without folding (B before a), the ends compared with folding: the walk's answer.
        {"folded", run(300, [](int i) { return std::string(i < 150 ? "B" : "a") + Key(i, 4, 9); }), A, D, 0, true},
    };
    for (const Case &c : cases) {
        std::string name = "O.NDX";
        plat::DeleteFile(name.c_str());
        {
            TestIndex ix(name, c.keyType ? 8 : 10, c.keyType);
            ASSERT_TRUE(ix.ok()) << c.what;
            ix->settings().afterEqual = true;
            ix->settings().decimals = 2;
            ix->SetFixedOrder(c.build);
            for (uint32_t r = 0; r < c.keys.size(); ++r)
                ASSERT_EQ(ix.Insert(r + 1, c.keys[r]), 0) << c.what << " " << r;
        }
        TestIndex ix(name);
        ASSERT_TRUE(ix.ok()) << c.what;
        ix->settings().decimals = 2;
        ix->settings().fold = c.fold;
        ts::KeyOrder order;
        ASSERT_TRUE(ts::DetectOrder(ix.index(), &order)) << c.what;
        EXPECT_EQ(order, c.expected) << c.what;
        if (!c.keys.empty()) {
            ts::IndexEntryText first, last;
            ASSERT_TRUE(ts::IndexFirst(ix.index(), &first) && ts::IndexLast(ix.index(), &last));
            bool falling = ts::CompareKeys(ix.index(), first.key, last.key).greater();
            EXPECT_EQ(order, falling ? D : A) << c.what;
        }
    }
}

// A search in an ascending index whose order is not yet known reads the tree's height: below a
// root that cannot tell the order, it is learned from the page the search goes to next.
TEST_F(Index, ASearchOfAFreshIndexReadsTheTreesHeight) {
    {
        TestIndex ix("H.NDX", 10);
        ASSERT_TRUE(ix.ok());
        ix->settings().afterEqual = true;
        for (uint32_t r = 1; r <= 26; ++r) ASSERT_EQ(ix.Insert(r, Key(int(r), 4, 10)), 0);
    }
    struct Case {
        int key;
        ComparisonType type;
        uint32_t found;
    } cases[] = {
        {2, ComparisonType::Equal, 2},         {20, ComparisonType::Equal, 20},  // left and right leaf
        {20, ComparisonType::GreaterEqual, 20}, {20, ComparisonType::Greater, 21},
    };
    for (const Case &c : cases) {
        TestIndex ix("H.NDX");
        ASSERT_TRUE(ix.ok());
        uint8_t root[ts::kPageWork];
        ASSERT_TRUE(ts::ReadPage(ix->file(), ix->header().root, root));
        ASSERT_EQ(plat::LoadU32(root), 1u);  // the root's count: one separator
        plat::fault::Reset();
        ts::IndexEntryText e;
        ASSERT_TRUE(ts::IndexSeek(ix.index(), Key(c.key, 4, 10), c.type, &e));
        EXPECT_EQ(e.recno, c.found) << c.key;
        EXPECT_EQ(plat::fault::Calls(plat::fault::Op::Read), 2) << c.key << " " << int(c.type);  // root, leaf
    }
}

TEST_F(Index, DeletingTheOnlyKeyEmptiesTheIndex) {
    TestIndex ix("A.NDX", 10);
    ASSERT_EQ(ix.Insert(3, Key(1, 2, 10)), 0);
    EXPECT_EQ(ix.Delete(4, Key(1, 2, 10)), 59);
    EXPECT_EQ(ix.Delete(3, Key(1, 2, 10)), 0);
    EXPECT_EQ(ix->header().root, 0u);
    EXPECT_EQ(ix->header().nextFree, 1u);
    ix.Close();
    EXPECT_TRUE(IndexSound(dir_.file("A.NDX")));
}

// Random inserts and deletes against a model, with the tree checked as it goes: borrowing,
// merging, freeing pages and root collapse all happen on the way down to empty.
TEST_F(Index, RandomDeletesKeepTheTreeSound) {
    for (uint16_t keyLength : {10, 100}) {
        std::string name = keyLength == 10 ? "A.NDX" : "B.NDX";
        TestIndex ix(name, keyLength);
        std::mt19937 rng(keyLength);
        std::vector<std::pair<std::string, uint32_t>> model;
        int n = keyLength == 10 ? 1500 : 400;
        for (uint32_t r = 1; r <= uint32_t(n); ++r) {
            std::string k = Key(int(rng() % 100000), 6, keyLength);
            ASSERT_EQ(ix.Insert(r, k), 0);
            model.emplace_back(k, r);
        }
        std::shuffle(model.begin(), model.end(), rng);
        uint32_t lastNextFree = ix->header().nextFree;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(ix.Delete(model[i].second, model[i].first), 0) << i;
            EXPECT_LE(ix->header().nextFree, lastNextFree);
            lastNextFree = ix->header().nextFree;
            if (i % 97 == 0 || model.size() - i < 30) {
                ASSERT_TRUE(IndexSound(dir_.file(name))) << "after " << i + 1 << " deletes";
                if (!ix->empty()) {
                    // The neighbour is current: an entry still in the index.
                    ts::IndexEntryText e;
                    ASSERT_TRUE(ts::IndexCurrent(ix.index(), &e));
                    EXPECT_NE(e.recno, model[i].second);
                }
            }
        }
        EXPECT_EQ(ix->header().root, 0u);
        EXPECT_EQ(ix->header().nextFree, 1u);
    }
}

TEST_F(Index, DeleteLeavesTheNextEntryCurrent) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 80; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i, 3, 10)), 0);
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexDelete(ix.index(), 40, Key(40, 3, 10), &e));
    EXPECT_EQ(e.recno, 41u);
    ASSERT_TRUE(ts::IndexCurrent(ix.index(), &e));
    EXPECT_EQ(e.recno, 41u);
    ASSERT_TRUE(ts::IndexDelete(ix.index(), 80, Key(80, 3, 10), &e));
    EXPECT_EQ(e.recno, 79u);  // the last one: its predecessor
    // One record indexed under two keys: the next entry is still the neighbour.
    ASSERT_EQ(ix.Insert(5, Key(6, 3, 10)), 0);  // entries ..., (005, 5), (006, 5), (006, 6), ...
    ASSERT_TRUE(ts::IndexDelete(ix.index(), 5, Key(5, 3, 10), &e));
    EXPECT_EQ(e.key, Key(6, 3, 10));
    EXPECT_EQ(e.recno, 5u);
}

TEST_F(Index, ChangeRecnoRewritesTheEntry) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i % 5, 1, 10)), 0);
    ASSERT_TRUE(ts::IndexChangeRecno(ix.index(), Key(2, 1, 10), 17, 1017));
    EXPECT_FALSE(ts::IndexChangeRecno(ix.index(), Key(2, 1, 10), 18, 1018));
    EXPECT_EQ(ts::ErrorCell(), 59);
    ts::ClearErrorCell();
    EXPECT_TRUE(ts::IndexSeekEntry(ix.index(), Key(2, 1, 10), 1017));
    EXPECT_FALSE(ts::IndexSeekEntry(ix.index(), Key(2, 1, 10), 17));
}

TEST_F(Index, NumericKeysCompareAtTheirTextPrecision) {
    TestIndex ix("N.NDX", 8, 1);
    ix->settings().decimals = 2;
    for (const char *v : {"1234567.89", "1234567.88", "-5", "0.5", "12"}) ASSERT_EQ(ix.Insert(1, v), 0);
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexSeek(ix.index(), "1234567.89", ComparisonType::Equal, &e));
    EXPECT_EQ(e.key, "1234567.89");
    ASSERT_TRUE(ts::IndexFirst(ix.index(), &e));
    EXPECT_EQ(e.key, "-5.00");
    ASSERT_TRUE(ts::IndexNext(ix.index(), &e));
    EXPECT_EQ(e.key, ".50");
    // At 2 decimals a stored 7.004 reads as 7.00: equal to the value 7.
    ASSERT_EQ(ix.Insert(2, "7.004"), 0);
    ASSERT_TRUE(ts::IndexSeek(ix.index(), "7", ComparisonType::Equal, &e));
    EXPECT_EQ(e.recno, 2u);
    EXPECT_EQ(e.key, "7.00");
    ix.Close();
    ndx::Options o;
    o.decimals = 2;
    EXPECT_TRUE(IndexSound(dir_.file("N.NDX"), o));
}

TEST_F(Index, DateKeysAreDayNumbers) {
    TestIndex ix("D.NDX", 8, 1);
    ix->settings().dateKey = true;
    ASSERT_EQ(ix.Insert(1, "20000101"), 0);
    ASSERT_EQ(ix.Insert(2, "        "), 0);
    ix.Close();
    auto r = ndx::Check(dir_.file("D.NDX"));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.leafKeys.size(), 2u);
    EXPECT_EQ(plat::LoadF64(r.leafKeys[0].first.data()), 1721029.0);
    EXPECT_EQ(plat::LoadF64(r.leafKeys[1].first.data()), 2451545.0);
}

TEST_F(Index, HighBytesOrderBeforeLetters) {
    TestIndex ix("A.NDX", 3);
    ASSERT_EQ(ix.Insert(1, "ABC"), 0);
    ASSERT_EQ(ix.Insert(2, "\xE9" "AA"), 0);
    ts::IndexEntryText e;
    ASSERT_TRUE(ts::IndexFirst(ix.index(), &e));
    EXPECT_EQ(e.recno, 2u);
}

TEST_F(Index, PatternSeeksTestEveryKey) {
    TestIndex ix("P.NDX", 8);
    const char *keys[] = {"Apple   ", "banana  ", "Cherry  ", "apricot "};
    for (uint32_t i = 0; i < 4; ++i) ASSERT_EQ(ix.Insert(i + 1, keys[i]), 0);
    struct Case {
        ts::PatternKind kind;
        bool fold;
        const char *value;
        ComparisonType type;
        uint32_t recno;  // 0: none
    } cases[] = {
        {ts::PatternKind::Prefix, false, "ap", ComparisonType::Equal, 4},
        {ts::PatternKind::Prefix, true, "ap", ComparisonType::Equal, 1},
        {ts::PatternKind::Contains, false, "err", ComparisonType::Equal, 3},
        {ts::PatternKind::Contains, false, "xyz", ComparisonType::Equal, 0},
        {ts::PatternKind::Suffix, false, "  yrr", ComparisonType::Equal, 3},  // "rry  " reversed
        {ts::PatternKind::Prefix, false, "Apple", ComparisonType::NotEqual, 3},
        {ts::PatternKind::Prefix, false, "B", ComparisonType::Greater, 3},
        {ts::PatternKind::Prefix, false, "Apple", ComparisonType::LessEqual, 1},
    };
    for (const auto &c : cases) {
        ix->settings().pattern = c.kind;
        ix->settings().fold = c.fold;
        ts::ClearErrorCell();
        ts::IndexEntryText e;
        bool found = ts::IndexSeek(ix.index(), c.value, c.type, &e);
        EXPECT_EQ(found, c.recno != 0) << c.value;
        if (found) {
            EXPECT_EQ(e.recno, c.recno) << c.value;
        } else {
            EXPECT_EQ(ts::ErrorCell(), 59);
        }
    }
}

TEST_F(Index, AFullDiskStopsTheInsertBeforeAnythingIsWritten) {
    TestIndex ix("A.NDX", 10);
    for (int i = 1; i <= 25; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i, 3, 10)), 0);
    ix.Close();
    plat::fault::SetFreeSpace(2048);  // room for the pages that are there, not for two more
    ix.Reopen();
    auto before = tstest::ReadBytes(dir_.file("A.NDX"));
    EXPECT_EQ(ix.Insert(26, Key(26, 3, 10)), 46);
    EXPECT_EQ(tstest::ReadBytes(dir_.file("A.NDX")), before);
    plat::fault::ClearFreeSpace();
}

TEST_F(Index, ThePageCacheBuildsTheSameFile) {
    std::vector<std::string> keys;
    std::mt19937 rng(9);
    for (int i = 0; i < 2000; ++i) keys.push_back(Key(int(rng() % 5000), 5, 10));
    for (bool cached : {false, true}) {
        TestIndex ix(cached ? "C.NDX" : "U.NDX", 10);
        if (cached) {
            int capacity = ts::PageCacheCapacityFor(2000, 25, plat::GlobalLargestFree());
            EXPECT_EQ(capacity, 120);
            ASSERT_TRUE(ix->EnablePageCache(8));
            EXPECT_EQ(ix->pageCacheCapacity(), 8);
        }
        for (uint32_t r = 0; r < keys.size(); ++r) ASSERT_TRUE(ts::IndexInsert(ix.index(), r + 1, keys[r]));
        ASSERT_TRUE(cached ? ix->FlushPageCache() : ix->WriteHeader());
    }
    EXPECT_EQ(tstest::ReadBytes(dir_.file("C.NDX")), tstest::ReadBytes(dir_.file("U.NDX")));
    EXPECT_TRUE(IndexSound(dir_.file("C.NDX")));
}

// Whatever the cache holds and evicts, the file is the one the uncached inserts give: keys in
// random order, ascending, descending into a descending index, numeric keys; a cache of 3
// pages (evicting all the time), of some pages, and of more pages than the tree has.
TEST_F(Index, EveryCacheCapacityBuildsTheUncachedFile) {
    enum class Keys { Random, Ascending, Descending, Numeric };
    for (Keys kind : {Keys::Random, Keys::Ascending, Keys::Descending, Keys::Numeric}) {
        std::vector<std::string> keys;
        std::mt19937 rng(17);
        for (int i = 0; i < 3000; ++i) {
            switch (kind) {
            case Keys::Random: keys.push_back(Key(int(rng() % 100000), 6, 10)); break;
            case Keys::Ascending: keys.push_back(Key(i / 3, 6, 10)); break;
            case Keys::Descending: keys.push_back(Key(5000 - i, 6, 10)); break;
            case Keys::Numeric: keys.push_back(std::to_string(int(rng() % 20000) - 10000) + ".25"); break;
            }
        }
        uint16_t keyLength = kind == Keys::Numeric ? 8 : 10;
        uint16_t keyType = kind == Keys::Numeric ? 1 : 0;
        std::vector<uint8_t> uncached;
        for (int capacity : {0, 3, 40, 5000}) {
            std::string name = "C" + std::to_string(capacity) + ".NDX";
            TestIndex ix(name, keyLength, keyType);
            ASSERT_TRUE(ix.ok());
            ix->settings().afterEqual = true;
            ix->settings().decimals = 2;
            ASSERT_TRUE(ix->EnablePageCache(capacity));
            for (uint32_t r = 0; r < keys.size(); ++r) {
                if (kind == Keys::Descending && r == 0) ix->SetFixedOrder(ts::KeyOrder::Descending);
                ASSERT_TRUE(ts::IndexInsert(ix.index(), r + 1, keys[r])) << r;
            }
            ASSERT_TRUE(capacity >= 3 ? ix->FlushPageCache() : ix->WriteHeader());
            ix.Close();
            auto bytes = tstest::ReadBytes(dir_.file(name));
            if (capacity == 0) {
                uncached = bytes;
                EXPECT_TRUE(IndexSound(dir_.file(name), {.decimals = 2})) << int(kind);
            } else {
                EXPECT_EQ(bytes, uncached) << int(kind) << " " << capacity;
            }
        }
        // Built in memory: whole, or outgrowing 3 or 40 pages and going on in the file with a
        // page cache of 0, 3 or 40 pages.
        struct Build {
            uint32_t memoryPages;
            int cachePages;
            bool stays;  // the tree stays in memory to the end
        } builds[] = {{100000, 0, true}, {3, 0, false}, {3, 3, false}, {40, 40, false}, {40, 0, false}};
        for (const Build &b : builds) {
            std::string name = "M" + std::to_string(&b - builds) + ".NDX";
            TestIndex ix(name, keyLength, keyType);
            ASSERT_TRUE(ix.ok());
            ix->settings().afterEqual = true;
            ix->settings().decimals = 2;
            ts::IndexBuild build(ix.index(), kind == Keys::Descending ? ts::KeyOrder::Descending : ts::KeyOrder::Ascending,
                                 b.memoryPages, b.cachePages);
            ASSERT_TRUE(build.ok());
            for (uint32_t r = 0; r < keys.size(); ++r) ASSERT_TRUE(build.Insert(r + 1, keys[r])) << r;
            EXPECT_EQ(build.inMemory(), b.stays) << name;
            ASSERT_TRUE(build.Finish());
            ix.Close();
            EXPECT_EQ(tstest::ReadBytes(dir_.file(name)), uncached)
                << int(kind) << " " << b.memoryPages << " " << b.cachePages;
        }
    }
}

// A memory build that cannot write its pages at the end, or cannot have memory for them, fails
// with its code; a failed write leaves the header and pages it got to, which the caller deletes.
TEST_F(Index, AMemoryBuildReportsFailedWritesAndMissingMemory) {
    struct Case {
        plat::fault::Op op;
        int n;
        uint16_t code;
    } cases[] = {
        {plat::fault::Op::Alloc, 1, ts::kErrCacheMemory},  // the directory of blocks
        {plat::fault::Op::Alloc, 2, ts::kErrCacheMemory},  // the first block of pages
        {plat::fault::Op::Alloc, 3, ts::kErrNoMemory},     // the block the pages are written from
        {plat::fault::Op::Write, 1, ts::kErrWrite},        // the header, short
        {plat::fault::Op::Write, 2, ts::kErrWrite},        // the pages, short
    };
    for (const Case &c : cases) {
        TestIndex ix("F.NDX", 10);
        ASSERT_TRUE(ix.ok());
        ts::ClearErrorCell();
        if (c.op == plat::fault::Op::Write) plat::fault::ShortNth(c.op, c.n, 10);
        else plat::fault::FailNth(c.op, c.n, 8);
        bool done;
        {
            ts::IndexBuild build(ix.index(), ts::KeyOrder::Ascending, 1000, 0);
            done = build.ok();
            for (int r = 1; done && r <= 500; ++r) done = build.Insert(uint32_t(r), Key(r * 7 % 500, 6, 10));
            done = done && build.Finish();
        }
        bool fired = plat::fault::Fired();
        plat::fault::Reset();
        EXPECT_TRUE(fired) << int(c.op) << " " << c.n;
        EXPECT_FALSE(done);
        EXPECT_EQ(ts::ErrorCell(), c.code) << int(c.op) << " " << c.n;
        ix.Close();
        plat::DeleteFile(dir_.file("F.NDX"));
    }
}

TEST_F(Index, CacheSizingFollowsTheTreeEstimateAndMemory) {
    struct Case {
        uint32_t records;
        uint16_t keysPerPage;
        uint32_t largestFree;
        int capacity;
    } cases[] = {
        {0, 25, 1u << 20, 0},          // 1 page, doubled 2: below 3, off
        {25, 25, 1u << 20, 4},         // 1 + 1, doubled
        {1000, 25, 1u << 20, 88},      // 1 + 40 + 2 + 1, doubled
        {1000000, 8, 1u << 20, 120},   // at most 120
        {1000000, 8, 522 * 10, 8},     // memory: 10 - 2
        {1000000, 8, 522 * 4, 0},      // memory: 2, off
    };
    for (const auto &c : cases)
        EXPECT_EQ(ts::PageCacheCapacityFor(c.records, c.keysPerPage, c.largestFree), c.capacity) << c.records;
}

// A cache of more than 65,535 pages keeps each page in its own place: every page holds what
// was stored into it, in the cache and in the file after the flush.
TEST_F(Index, APageCacheAbove65535PagesKeepsEveryPage) {
    constexpr uint32_t kPages = 66000;
    {
        TestIndex ix("A.NDX", 10);
        ASSERT_TRUE(ix.ok());
        ix->header().nextFree = kPages + 1;
        ASSERT_TRUE(ix->WriteHeader());
    }
    std::filesystem::resize_file(dir_.file("A.NDX"), uint64_t(kPages + 1) * ts::kPageSize);
    TestIndex ix("A.NDX");
    ASSERT_TRUE(ix.ok());
    // Pages beyond what one 32-bit block holds: refused, not a block of the wrapped size.
    EXPECT_FALSE(ix->EnablePageCache(1 << 23));
    EXPECT_EQ(ts::ErrorCell(), 112);
    ts::ClearErrorCell();
    ASSERT_TRUE(ix->EnablePageCache(int(kPages)));
    std::vector<uint8_t> page(ts::kPageWork);
    for (uint32_t p = 1; p <= kPages; ++p) {
        ASSERT_TRUE(ix->ReadPageInto(p, page.data())) << p;
        plat::StoreU32(&page[8], p);  // entry 0's child: the page's own number as a mark
        ASSERT_TRUE(ix->StorePage(p, page.data())) << p;
    }
    uint32_t wrong = 0;
    for (uint32_t p = 1; p <= kPages; ++p) {
        ASSERT_TRUE(ix->ReadPageInto(p, page.data())) << p;
        if (plat::LoadU32(&page[8]) != p) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    ASSERT_TRUE(ix->FlushPageCache());
    ix.Close();
    auto bytes = tstest::ReadBytes(dir_.file("A.NDX"));
    ASSERT_EQ(bytes.size(), size_t(kPages + 1) * ts::kPageSize);
    wrong = 0;
    for (uint32_t p = 1; p <= kPages; ++p)
        if (plat::LoadU32(&bytes[size_t(p) * ts::kPageSize + 8]) != p) ++wrong;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(Index, DetachWithoutFlushLeavesCachedPagesUnwritten) {
    TestIndex ix("A.NDX", 10);
    ASSERT_TRUE(ix->EnablePageCache(4));
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(ts::IndexInsert(ix.index(), uint32_t(i), Key(i, 3, 10)));
    // The first insert made page 1 (written at once); the later ones changed it in the cache.
    auto bytes = tstest::ReadBytes(dir_.file("A.NDX"));
    ASSERT_GE(bytes.size(), 1024u);
    EXPECT_EQ(plat::LoadU32(&bytes[512]), 1u);
    ASSERT_TRUE(ix->FlushPageCache());
    bytes = tstest::ReadBytes(dir_.file("A.NDX"));
    EXPECT_EQ(plat::LoadU32(&bytes[512]), 5u);
}

}  // namespace

namespace {

// A two-level index (root 3 over leaves 1 and 2) with one patch applied; every operation on it
// fails cleanly or works, and none hangs or reads outside a page.
class DamagedIndex : public Index {
protected:
    void Build() {
        TestIndex ix("X.NDX", 4);
        for (int i = 1; i <= 43; ++i) ASSERT_EQ(ix.Insert(uint32_t(i), Key(i, 4, 4)), 0);
        ASSERT_EQ(ix->header().root, 3u);
    }
    void Patch(uint32_t offset, uint32_t value) {
        auto bytes = tstest::ReadBytes(dir_.file("X.NDX"));
        plat::StoreU32(&bytes[offset], value);
        tstest::WriteBytes(dir_.file("X.NDX"), bytes);
    }
};

TEST_F(DamagedIndex, EveryOperationFailsCleanly) {
    const uint32_t root = 3 * 512, leaf1 = 512;
    struct Case {
        const char *what;
        uint32_t offset, value;
    } cases[] = {
        {"child 0 where a child is needed", root + 4 + 8, 0},     // the root's trailing child
        {"child beyond nextFree", root + 4, 9},                    // the root's first child
        {"count above keysPerPage", leaf1, 200},
        {"a cycle", root + 4, 3},                                  // the root is its own child
        {"a leaf that is empty", leaf1, 0},
    };
    for (const auto &c : cases) {
        Build();
        Patch(c.offset, c.value);
        TestIndex ix("X.NDX");
        ASSERT_TRUE(ix.ok()) << c.what;
        ts::IndexEntryText e;
        uint32_t count;
        bool results[] = {
            ts::IndexFirst(ix.index(), &e),
            ts::IndexLast(ix.index(), &e),
            ts::IndexNext(ix.index(), &e),
            ts::IndexSeek(ix.index(), Key(20, 4, 4), ComparisonType::Equal, &e),
            ts::IndexSeek(ix.index(), Key(2, 4, 4), ComparisonType::GreaterEqual, &e),
            ts::IndexCountKeys(ix.index(), &count),
            ix.Insert(30, Key(30, 4, 4)) == 0,
            ix.Delete(20, Key(20, 4, 4)) == 0,
        };
        EXPECT_TRUE(std::count(std::begin(results), std::end(results), false) > 0) << c.what;
        for (auto code : {ix.Insert(31, Key(1, 4, 4)), ix.Delete(1, Key(1, 4, 4))})
            EXPECT_TRUE(code == 0 || code == 117 || code == 150 || code == 59) << c.what << " " << code;
        ix.Close();
        std::remove(dir_.file("X.NDX").c_str());
    }
}

TEST_F(DamagedIndex, AHeaderCountingMissingPagesIsRefused) {
    Build();
    Patch(4, 40);  // nextFree beyond the end of the file
    plat::FileGuard f(ts::OpenEngineFile("X.NDX", ts::OpenMode::ReadWriteExclusive, ts::FileRole::Index));
    ts::OpenIndex index;
    EXPECT_FALSE(index.Attach(f.get(), "X.NDX"));
    EXPECT_EQ(ts::ErrorCell(), 150);
}

TEST_F(DamagedIndex, ADescentDeeperThanThePathFails) {
    // A chain of branch pages, each the only child of the one before: deeper than the path holds.
    const int pages = ts::kPathLevels + 3;
    ASSERT_TRUE(ts::CreateIndexFile("X.NDX", "NAME", 4, 0));
    auto bytes = tstest::ReadBytes(dir_.file("X.NDX"));
    bytes.resize(size_t(pages + 1) * 512, 0);
    plat::StoreU32(&bytes[0], 1);
    plat::StoreU32(&bytes[4], uint32_t(pages + 1));
    for (int p = 1; p <= pages; ++p) {
        uint8_t *page = &bytes[size_t(p) * 512];
        plat::StoreU32(page, 1);
        if (p < pages) {
            plat::StoreU32(page + 4, uint32_t(p + 1));
            plat::StoreU32(page + 4 + 12, uint32_t(p + 1));
        }
        std::memcpy(page + 12, "AAAA", 4);
    }
    tstest::WriteBytes(dir_.file("X.NDX"), bytes);
    TestIndex ix("X.NDX");
    ASSERT_TRUE(ix.ok());
    ts::IndexEntryText e;
    EXPECT_FALSE(ts::IndexFirst(ix.index(), &e));
    EXPECT_EQ(ts::ErrorCell(), 117);
    auto before = tstest::ReadBytes(dir_.file("X.NDX"));
    EXPECT_EQ(ix.Insert(1, "BBBB"), 117);
    EXPECT_EQ(tstest::ReadBytes(dir_.file("X.NDX")), before);  // nothing written
}

}  // namespace
