// Indexes written by other dBASE tools: fewer keys per page than fit, reserved header bytes in
// use, a key expression ended by a zero byte. The record interface opens them, walks and seeks
// them, and inserts and deletes with the file's own page size; what cannot be sound is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "index_support.h"
#include "scratch.h"
#include "support/index_bytes.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

using tstest::Msg;

// The blocks of these tests insert after equal keys.
ParmBlock Block(const std::string &key = "", uint32_t recno = 0) {
    ParmBlock pb = tstest::Block(key, recno);
    pb.afterEqual = 1;
    return pb;
}

// Keys of 12 characters made from a number.
std::string Key12(int n) { return tstest::Key(n, 5, 12); }

class PeerIndex : public tstest::RecordInterfaceTestBase {
protected:
    // Every (key, recno) in index order through DBM_FIRST and DBM_NEXT.
    Entries Walk() {
        Entries out;
        ParmBlock pb = Block();
        int32_t recno = Msg(1, DBM_FIRST, &pb);
        EXPECT_EQ(Msg(1, DBM_STATUS), 0);
        for (size_t guard = 0; guard < 10000; ++guard) {
            out.emplace_back(pb.key, uint32_t(recno));
            int32_t next = Msg(1, DBM_NEXT, &pb);
            EXPECT_EQ(Msg(1, DBM_STATUS), 0);
            if (next == recno && out.back().first == pb.key) break;  // the last entry again
            recno = next;
        }
        return out;
    }
    std::string Path() const { return dir_.file("PEER.NDX"); }
};

TEST_F(PeerIndex, WalksSeeksInsertsAndDeletesWithTheFilesOwnPageSize) {
    struct Case {
        const char *what;
        uint16_t keysPerPage;  // 25 fit a page for 12-character keys
        uint32_t leafFill;
        int keys;
        char expressionEnd;
        bool reservedInUse;
    } cases[] = {
        {"one less than fits, reserved bytes in use", 24, 20, 100, ' ', true},
        {"the fewest the engine takes, expression ended by a zero byte", 4, 3, 12, '\0', false},
        {"ten a page, both", 10, 6, 48, '\0', true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Entries even;
        for (int i = 1; i <= c.keys; ++i) even.emplace_back(Key12(2 * i), uint32_t(2 * i));
        veltest::IndexBytesOptions o;
        o.keysPerPage = c.keysPerPage;
        o.leafFill = c.leafFill;
        o.expressionEnd = c.expressionEnd;
        o.reservedInUse = c.reservedInUse;
        const std::vector<uint8_t> original = veltest::IndexBytes(even, o);
        tstest::WriteBytes(Path(), original);
        ASSERT_TRUE(tstest::IndexSound(Path()));

        ParmBlock pb = Block();
        ASSERT_EQ(Msg(1, DBM_OPEN_INDEX, &pb, "PEER.NDX"), 0);
        EXPECT_EQ(pb.empty, 0);
        ASSERT_EQ(Msg(1, DBM_KEY_EXPR, &pb), 0);
        EXPECT_STREQ(pb.key, "NAME");
        EXPECT_EQ(Walk(), even);

        pb = Block(Key12(c.keys));  // a key in the middle
        EXPECT_EQ(Msg(1, DBM_SEEK_KEY, &pb), 0);
        EXPECT_EQ(pb.recno, uint32_t(c.keys));
        pb = Block(Key12(3));
        EXPECT_EQ(Msg(1, DBM_SEEK_KEY, &pb), 59);

        // The odd keys between, in random order: leaves fill to the file's keysPerPage and split.
        std::vector<int> odd;
        for (int i = 0; i < c.keys; ++i) odd.push_back(2 * i + 1);
        std::shuffle(odd.begin(), odd.end(), std::mt19937(7));
        for (int n : odd) {
            pb = Block(Key12(n), uint32_t(n));
            ASSERT_EQ(Msg(1, DBM_INSERT_KEY, &pb), 0) << n;
        }
        Entries all;
        for (int i = 1; i <= 2 * c.keys; ++i) all.emplace_back(Key12(i), uint32_t(i));
        EXPECT_EQ(Walk(), all);
        std::vector<uint8_t> grown = tstest::ReadBytes(Path());
        // The checker holds every page to the header's keysPerPage, which stays the file's.
        EXPECT_TRUE(tstest::IndexSound(Path()));
        EXPECT_EQ(plat::LoadU16(&grown[14]), c.keysPerPage);
        EXPECT_GT(plat::LoadU32(&grown[4]), plat::LoadU32(&original[4]));
        EXPECT_TRUE(std::equal(original.begin() + 8, original.begin() + 12, grown.begin() + 8));
        EXPECT_TRUE(std::equal(original.begin() + 22, original.begin() + 512, grown.begin() + 22));

        // Three keys in four away, in random order: leaves fall below half the file's
        // keysPerPage, borrow and merge.
        std::vector<int> gone;
        for (int i = 1; i <= 2 * c.keys; ++i)
            if (i % 4 != 0) gone.push_back(i);
        std::shuffle(gone.begin(), gone.end(), std::mt19937(11));
        for (int n : gone) {
            pb = Block(Key12(n), uint32_t(n));
            ASSERT_EQ(Msg(1, DBM_DELETE_KEY, &pb), 0) << n;
        }
        Entries left;
        for (int i = 4; i <= 2 * c.keys; i += 4) left.emplace_back(Key12(i), uint32_t(i));
        EXPECT_EQ(Walk(), left);
        EXPECT_TRUE(tstest::IndexSound(Path()));
        EXPECT_LT(plat::LoadU32(&tstest::ReadBytes(Path())[4]), plat::LoadU32(&grown[4]));
        EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
    }
}

TEST_F(PeerIndex, WhatCannotBeSoundIsRefused) {
    Entries entries;
    for (int i = 1; i <= 40; ++i) entries.emplace_back(Key12(i), uint32_t(i));
    veltest::IndexBytesOptions o;
    o.leafFill = 20;
    const std::vector<uint8_t> sound = veltest::IndexBytes(entries, o);  // root 3, nextFree 4
    struct Case {
        const char *what;
        uint32_t offset;
        uint16_t value;
    } cases[] = {
        {"more keys per page than fit", 14, 26},
        {"fewer than four keys per page", 14, 3},
        {"an entry size that does not match the key length", 18, 24},
        {"a root beyond nextFree", 0, 4},
        {"nextFree beyond the file", 4, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = sound;
        plat::StoreU16(&bytes[c.offset], c.value);
        tstest::WriteBytes(Path(), bytes);
        ParmBlock pb = Block();
        EXPECT_EQ(Msg(1, DBM_OPEN_INDEX, &pb, "PEER.NDX"), 150);
        EXPECT_EQ(plat::OpenFileCount(), 0);
        EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 97);  // nothing stayed open on the channel
    }
}

}  // namespace
