/*
 * Sends messages to the record interface on numbered channels and checks the returned code, the
 * fields written back into the ParmBlock and the index files on disk. Slots have to be set up by
 * DBM_INIT before a table or index can be opened, and an index has to be created and then opened
 * on a channel before keys go in. Later tests make reads, writes and allocations fail in the
 * middle of a change, and the last one compares two channels with a model held in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <random>
#include <set>

#include "index_support.h"
#include "scratch.h"
#include "support/fault_loop.h"

namespace {

using tstest::IndexSound;
using tstest::Key;

using tstest::Block;
using tstest::Msg;

// Wraps the messages that create, open and fill an index. The helpers hand back the message's code
// unchecked, so a test can expect a refusal as well as a success. The base class has already set
// up the slots, which is why the tests can open files straight away.
class RecordInterface : public tstest::RecordInterfaceTestBase {
protected:
    // Creates an index of this key length (or a numeric one) through DBM_CREATE_INDEX.
    int32_t Create(const std::string &name, int16_t keyLength, int16_t keyType = 0, int16_t dateKey = 0) {
        // The block's key holds the key expression here, not a key. Creating uses channel 1 in
        // every case and leaves nothing open there, so it also works while that channel has an
        // index.
        ParmBlock pb = Block("NAME");
        pb.keyLength = keyLength;
        pb.keyType = keyType;
        pb.dateKey = dateKey;
        pb.indexName = name.c_str();
        return Msg(1, DBM_CREATE_INDEX, &pb, name.c_str());
    }
    int32_t Open(int16_t channel, const std::string &name, int16_t dateKey = 0, int16_t decimals = 0) {
        ParmBlock pb = Block();
        pb.dateKey = dateKey;
        pb.decimals = decimals;
        return Msg(channel, DBM_OPEN_INDEX, &pb, name.c_str());
    }
    int32_t Insert(int16_t channel, const std::string &key, uint32_t recno) {
        ParmBlock pb = Block(key, recno);
        // Equal keys stay in the order of their insertion, which the tests with duplicate keys
        // count on when they name the next entry.
        pb.afterEqual = 1;
        return Msg(channel, DBM_INSERT_KEY, &pb);
    }
};

TEST_F(RecordInterface, SixSlotsThenNoFreeSlot) {
    // One byte is enough for these files, since opening a table succeeds without a complete
    // header.
    for (int i = 0; i < 7; ++i) tstest::WriteBytes(dir_.file("T" + std::to_string(i) + ".DBF"), {3});
    for (int16_t c = 0; c < 3; ++c) {
        ASSERT_EQ(Msg(c, DBM_OPEN_TABLE, nullptr, ("T" + std::to_string(c) + ".DBF").c_str()), 0);
        ASSERT_EQ(Create("I" + std::to_string(c) + ".NDX", 10), 0);
        ASSERT_EQ(Open(c, "I" + std::to_string(c) + ".NDX"), 0);
    }
    EXPECT_EQ(plat::OpenFileCount(), 6);
    // Three channels with a table and an index each use up all six slots. Channel 3 itself is
    // free, so the refusal comes from the slots, and the file must not stay open after it.
    EXPECT_EQ(Msg(3, DBM_OPEN_TABLE, nullptr, "T6.DBF"), 96);
    EXPECT_EQ(plat::OpenFileCount(), 6);
    // Channel 0 already has a table, and that is reported ahead of the lack of slots.
    EXPECT_EQ(Msg(0, DBM_OPEN_TABLE, nullptr, "T6.DBF"), 95);
    EXPECT_EQ(Msg(2, DBM_CLOSE_TABLE), 0);
    EXPECT_EQ(Msg(2, DBM_CLOSE_TABLE), 97);
    EXPECT_EQ(Msg(3, DBM_OPEN_TABLE, nullptr, "T6.DBF"), 0);
    EXPECT_EQ(ts::RecordInterfaceOpenCount(), 6);
}

TEST_F(RecordInterface, TablesAreHeldExclusively) {
    tstest::WriteBytes(dir_.file("T.DBF"), {3});
    // The lower-case name opens the same file, so the second open under T.DBF meets the exclusive
    // hold.
    ASSERT_EQ(Msg(1, DBM_OPEN_TABLE, nullptr, "t.dbf"), 0);
    EXPECT_EQ(Msg(2, DBM_OPEN_TABLE, nullptr, "T.DBF"), 143);
    EXPECT_EQ(Msg(2, DBM_OPEN_TABLE, nullptr, "NONE.DBF"), 99);
    EXPECT_EQ(Msg(2, DBM_OPEN_INDEX, nullptr, "NONE.NDX"), 142);
    EXPECT_EQ(Msg(1, DBM_CLOSE_TABLE), 0);
}

TEST_F(RecordInterface, ASecondIndexOnAChannelIsRefusedUnopened) {
    ASSERT_EQ(Create("A.NDX", 10), 0);
    ASSERT_EQ(Create("B.NDX", 10), 0);
    ASSERT_EQ(Open(1, "A.NDX"), 0);
    EXPECT_EQ(Open(1, "B.NDX"), 95);
    EXPECT_EQ(plat::OpenFileCount(), 1);
    EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
    EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 97);
}

TEST_F(RecordInterface, ASlotCountBeyondSixteenBitsIsRefused) {
    tstest::WriteBytes(dir_.file("T.DBF"), {3});
    // Cut to 16 bits these counts would be 0, 7 and 0, so the middle one would pass as a small
    // valid count. A refused count also takes away the slots the fixture had set up.
    for (uintptr_t slots : {uintptr_t(65536), uintptr_t(65537 + 6), uintptr_t(1) << 40}) {
        EXPECT_EQ(Msg(1, DBM_INIT, nullptr, reinterpret_cast<void *>(slots)), 0) << slots;
        EXPECT_EQ(Msg(1, DBM_OPEN_TABLE, nullptr, "T.DBF"), 96) << slots;  // no slot at all
        EXPECT_EQ(plat::OpenFileCount(), 0);
    }
    // The largest count there is works.
    EXPECT_EQ(Msg(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(65535))), 1);
    EXPECT_EQ(Msg(1, DBM_OPEN_TABLE, nullptr, "T.DBF"), 0);
    EXPECT_EQ(Msg(1, DBM_CLOSE_TABLE), 0);
}

TEST_F(RecordInterface, AnUnreadableHeaderGives150AndFreesTheSlot) {
    // Ten bytes are fewer than the header needs, so the read comes up short.
    tstest::WriteBytes(dir_.file("SHORT.NDX"), std::vector<uint8_t>(10, 0));
    EXPECT_EQ(Open(1, "SHORT.NDX"), 150);
    EXPECT_EQ(plat::OpenFileCount(), 0);
    EXPECT_EQ(ts::RecordInterfaceOpenCount(), 0);
    // A header that disagrees with its key length is refused the same way.
    ASSERT_EQ(Create("BAD.NDX", 10), 0);
    auto bytes = tstest::ReadBytes(dir_.file("BAD.NDX"));
    // A 10-character key is rounded up to 12 and carries two 4-byte numbers, 20 bytes an entry. 25
    // entries take 500 bytes of a 512-byte page, while 26 would need 520.
    bytes[14] = 26;  // keysPerPage: one more than fits a page
    tstest::WriteBytes(dir_.file("BAD.NDX"), bytes);
    EXPECT_EQ(Open(1, "BAD.NDX"), 150);
    // The failure is set before Create, which still succeeds, so the first allocation to be
    // counted is the one made by Open.
    plat::fault::FailNth(plat::fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    ASSERT_EQ(Create("OK.NDX", 10), 0);
    EXPECT_EQ(Open(1, "OK.NDX"), 48);
    EXPECT_EQ(plat::OpenFileCount(), 0);
    // Every slot is free again.
    for (int16_t c = 0; c < 4; ++c) EXPECT_EQ(Msg(c, DBM_CLOSE_INDEX), 97);
}

TEST_F(RecordInterface, NavigationWithoutAnIndexSetsTheStatus) {
    ParmBlock pb = Block();
    // A value no message gives, to show that the status in the block is overwritten and not merely
    // left alone.
    pb.status = 1234;
    // Navigation messages return a record number, so 0 only says that there is none; the reason is
    // in the status. DBM_SEEK_KEY below returns its code directly.
    EXPECT_EQ(Msg(1, DBM_FIRST, &pb), 0);
    EXPECT_EQ(pb.status, 63);
    EXPECT_EQ(Msg(1, DBM_STATUS), 63);
    EXPECT_EQ(Msg(1, DBM_NEXT), 0);  // no block at all
    ASSERT_EQ(Create("E.NDX", 10), 0);
    ASSERT_EQ(Open(1, "E.NDX"), 0);
    // An open index without keys gives 98, which keeps it apart from the 63 for a channel with no
    // index.
    EXPECT_EQ(Msg(1, DBM_LAST, &pb), 0);
    EXPECT_EQ(pb.status, 98);
    ParmBlock key = Block("X");
    EXPECT_EQ(Msg(1, DBM_SEEK_KEY, &key), 98);
    EXPECT_EQ(Msg(2, DBM_SEEK_KEY, &key), 63);
}

TEST_F(RecordInterface, InsertSeekWalkAndCount) {
    ASSERT_EQ(Create("A.NDX", 10), 0);
    ParmBlock pb = Block();
    ASSERT_EQ(Msg(1, DBM_OPEN_INDEX, &pb, "A.NDX"), 0);
    EXPECT_EQ(pb.empty, 1);
    EXPECT_NE(pb.indexHandle, 0);
    pb = Block(Key(5, 3, 3), 5);
    // Set by hand to match the empty index; the insert has to clear it once the first key is in.
    pb.empty = 1;
    ASSERT_EQ(Msg(1, DBM_INSERT_KEY, &pb), 0);
    EXPECT_EQ(pb.empty, 0);
    for (uint32_t r = 1; r <= 300; ++r)
        if (r != 5) {
            ASSERT_EQ(Insert(1, Key(int(r), 3, 3), r), 0);
        }
    // The key is padded to the key length inside the block before the search.
    pb = Block("123");
    ASSERT_EQ(Msg(1, DBM_SEEK_KEY, &pb), 0);
    EXPECT_EQ(std::string(pb.key), "123       ");
    EXPECT_EQ(pb.recno, 123u);
    pb = Block("9999");
    // A failed search must leave the record number in the block as the caller set it.
    pb.recno = 77;
    EXPECT_EQ(Msg(1, DBM_SEEK_KEY, &pb), 59);
    EXPECT_EQ(pb.recno, 77u);
    // Eleven characters exceed the key length of 10, so the key is refused with 64 before it could
    // count as not found.
    pb = Block("12345678901");
    EXPECT_EQ(Msg(1, DBM_SEEK_KEY, &pb), 64);

    pb = Block();
    ASSERT_EQ(Msg(1, DBM_FIRST, &pb), 1);
    EXPECT_EQ(std::string(pb.key), "001       ");
    for (int32_t r = 2; r <= 300; ++r) ASSERT_EQ(Msg(1, DBM_NEXT, &pb), r);
    // At the end DBM_NEXT stays on the last entry and returns it again instead of giving 0, so a
    // walk has to recognise the repeat or know the number of keys.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Msg(1, DBM_NEXT, &pb), 300);
    EXPECT_EQ(Msg(1, DBM_CURRENT, &pb), 300);
    EXPECT_EQ(Msg(1, DBM_PREV, &pb), 299);
    EXPECT_EQ(Msg(1, DBM_LAST, nullptr), 300);
    pb = Block();
    // The return value is only the code; the count itself comes back in recno.
    ASSERT_EQ(Msg(1, DBM_COUNT_KEYS, &pb), 0);
    EXPECT_EQ(pb.recno, 300u);
    pb = Block("", 150);
    // The search goes by record number alone, fills in the key and moves the channel's position to
    // that entry, as DBM_CURRENT shows next.
    ASSERT_EQ(Msg(1, DBM_FIND_RECNO, &pb), 0);
    EXPECT_EQ(std::string(pb.key), "150       ");
    EXPECT_EQ(Msg(1, DBM_CURRENT, nullptr), 150);
    pb = Block("", 301);
    EXPECT_EQ(Msg(1, DBM_FIND_RECNO, &pb), 106);
    EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
    EXPECT_TRUE(IndexSound(dir_.file("A.NDX")));
}

TEST_F(RecordInterface, DeleteChangeAndSeekEntry) {
    ASSERT_EQ(Create("A.NDX", 10), 0);
    ASSERT_EQ(Open(1, "A.NDX"), 0);
    ASSERT_EQ(Insert(1, "ONLY", 9), 0);
    ParmBlock pb = Block("ONLY", 9);
    ASSERT_EQ(Msg(1, DBM_DELETE_KEY, &pb), 0);
    EXPECT_EQ(pb.empty, 1);
    // recno2 comes back as 512 while the file keeps its 1024 bytes, so it must not be taken for
    // the size on disk.
    EXPECT_EQ(pb.recno2, 512u);
    EXPECT_EQ(tstest::ReadBytes(dir_.file("A.NDX")).size(), 1024u);  // not shortened
    pb = Block("ONLY", 9);
    EXPECT_EQ(Msg(1, DBM_DELETE_KEY, &pb), 98);

    // Every digit gets ten records: key 3 holds 3, 13, 23 and so on up to 93. Record 14 lies under
    // key 4, so looking for it under 3 gives 59.
    for (uint32_t r = 1; r <= 100; ++r) ASSERT_EQ(Insert(1, Key(int(r % 10), 1, 1), r), 0);
    pb = Block("3", 13);
    ASSERT_EQ(Msg(1, DBM_SEEK_ENTRY, &pb), 0);
    EXPECT_EQ(Msg(1, DBM_CURRENT), 13);
    pb = Block("3", 14);
    EXPECT_EQ(Msg(1, DBM_SEEK_ENTRY, &pb), 59);
    pb = Block("3", 13);
    // recno names the entry to change and recno2 its new number. The entry keeps its place between
    // 3 and 23, which is why 23 follows once it is deleted.
    pb.recno2 = 1013;
    ASSERT_EQ(Msg(1, DBM_CHANGE_RECNO, &pb), 0);
    pb = Block("3", 1013);
    ASSERT_EQ(Msg(1, DBM_SEEK_ENTRY, &pb), 0);
    pb = Block("3", 1013);
    ASSERT_EQ(Msg(1, DBM_DELETE_KEY, &pb), 0);
    EXPECT_EQ(pb.empty, 0);
    EXPECT_EQ(Msg(1, DBM_CURRENT), 23);  // the next entry
    // The block is built afresh because the message before wrote into it. The index still has
    // keys, so a missing entry gives 59 and not 98.
    pb = Block("3", 1013);
    EXPECT_EQ(Msg(1, DBM_DELETE_KEY, &pb), 59);
    EXPECT_TRUE(IndexSound(dir_.file("A.NDX")));
}

TEST_F(RecordInterface, KeyTextRules) {
    ASSERT_EQ(Create("D.NDX", 0, 1, 1), 0);
    ASSERT_EQ(Open(1, "D.NDX", 1), 0);
    // A date key needs all eight digits; this one has seven.
    EXPECT_EQ(Insert(1, "2000010", 1), 64);
    EXPECT_EQ(Insert(1, "20000101", 1), 0);
    ParmBlock pb = Block();
    EXPECT_EQ(Msg(1, DBM_FIRST, &pb), 1);
    EXPECT_STREQ(pb.key, "20000101");
    ASSERT_EQ(Create("N.NDX", 0, 1), 0);
    ASSERT_EQ(Open(2, "N.NDX", 0, 2), 0);
    // Numeric key text may have 19 characters; this one has 20 and the next exactly 19.
    EXPECT_EQ(Insert(2, "12345678901234567890", 1), 64);
    EXPECT_EQ(Insert(2, "1234567890123456789", 1), 0);
    EXPECT_EQ(Insert(2, "0.5", 2), 0);
    EXPECT_EQ(Msg(2, DBM_FIRST, &pb), 2);
    // The key is stored as a number and turned back into text with the two decimals given at
    // opening, so "0.5" does not return as it was typed.
    EXPECT_STREQ(pb.key, ".50");
    auto bytes = tstest::ReadBytes(dir_.file("N.NDX"));
    // The index was created with a key length of 0; a numeric key still gets its 8 bytes in the
    // header, and the word at 16 marks it as numeric.
    EXPECT_EQ(plat::LoadU16(&bytes[12]), 8);
    EXPECT_EQ(plat::LoadU16(&bytes[16]), 1);
}

TEST_F(RecordInterface, CreateIndexRules) {
    ASSERT_EQ(Create("A.NDX", 10), 0);
    // An existing index is not overwritten.
    EXPECT_EQ(Create("A.NDX", 10), 160);
    ParmBlock pb = Block(std::string(100, 'X'));
    pb.keyLength = 10;
    pb.indexName = "B.NDX";
    EXPECT_EQ(Msg(1, DBM_CREATE_INDEX, &pb, "B.NDX"), 161);
    // 100 is the longest key an index takes. The refusal comes without a file being left on disk.
    EXPECT_EQ(Create("C.NDX", 101), 64);
    EXPECT_FALSE(tstest::HostExists(dir_.file("C.NDX")));
    // The name has eleven characters before the dot, more than the eight of a DOS file name.
    EXPECT_EQ(Create("TOOLONGNAME.NDX", 10), 155);
    // A short write leaves no half-made index behind.
    plat::fault::SetWriteBudget(100);
    EXPECT_EQ(Create("D.NDX", 10), 55);
    EXPECT_FALSE(tstest::HostExists(dir_.file("D.NDX")));
}

TEST_F(RecordInterface, KeyExpressionIsCutAtASpaceOrTenCharacters) {
    // The files are made directly because the Create helper writes the same expression every time.
    // Of the sixteen letters in B.NDX only the first ten come back.
    ASSERT_TRUE(ts::CreateIndexFile("A.NDX", "TITLE", 10, 0));
    ASSERT_TRUE(ts::CreateIndexFile("B.NDX", "ABCDEFGHIJKLMNOP", 10, 0));
    ASSERT_EQ(Open(1, "A.NDX"), 0);
    ASSERT_EQ(Open(2, "B.NDX"), 0);
    ParmBlock pb = Block();
    ASSERT_EQ(Msg(1, DBM_KEY_EXPR, &pb), 0);
    EXPECT_STREQ(pb.key, "TITLE");
    ASSERT_EQ(Msg(2, DBM_KEY_EXPR, &pb), 0);
    EXPECT_STREQ(pb.key, "ABCDEFGHIJ");
    EXPECT_EQ(Msg(3, DBM_KEY_EXPR, &pb), 63);
}

TEST_F(RecordInterface, ChannelsKeepTheirOwnPositions) {
    ASSERT_EQ(Create("A.NDX", 3), 0);
    ASSERT_EQ(Create("B.NDX", 3), 0);
    ASSERT_EQ(Open(1, "A.NDX"), 0);
    ASSERT_EQ(Open(2, "B.NDX"), 0);
    for (uint32_t r = 1; r <= 60; ++r) {
        ASSERT_EQ(Insert(1, Key(int(r), 3, 3), r), 0);
        // The second index has the same keys with record numbers 100 higher, so an answer from the
        // wrong channel is seen at once.
        ASSERT_EQ(Insert(2, Key(int(r), 3, 3), 100 + r), 0);
    }
    EXPECT_EQ(Msg(1, DBM_FIRST), 1);
    EXPECT_EQ(Msg(2, DBM_FIRST), 101);
    EXPECT_EQ(Msg(1, DBM_NEXT), 2);
    EXPECT_EQ(Msg(2, DBM_NEXT), 102);
    EXPECT_EQ(Msg(1, DBM_NEXT), 3);
    // The command engine's bracket: 131 reports the current channel, 132 makes one current.
    EXPECT_EQ(Msg(2, DBM_SAVE_CHANNEL), 1);
    EXPECT_EQ(Msg(2, DBM_SELECT_CHANNEL), 2);
    EXPECT_EQ(Msg(0, DBM_SAVE_CHANNEL), 2);
    EXPECT_EQ(Msg(1, DBM_SELECT_CHANNEL), 1);
    EXPECT_EQ(Msg(1, DBM_CURRENT), 3);
    EXPECT_EQ(Msg(2, DBM_CURRENT), 102);
    // Any message on a channel with an index makes it current; one without an index does not.
    EXPECT_EQ(Msg(2, DBM_STATUS), 0);
    EXPECT_EQ(Msg(0, DBM_SAVE_CHANNEL), 2);
    EXPECT_EQ(Msg(3, DBM_FIRST), 0);
    EXPECT_EQ(Msg(0, DBM_SAVE_CHANNEL), 2);
}

TEST_F(RecordInterface, ChannelsOutsideTheInterfaceHoldNothing) {
    ParmBlock pb = Block("X");
    // A channel number outside the range is answered like an empty one, with the same codes 96, 63
    // and 97, and must never be used to reach a slot.
    EXPECT_EQ(Msg(7, DBM_OPEN_INDEX, &pb, "A.NDX"), 96);
    EXPECT_EQ(Msg(-1, DBM_SEEK_KEY, &pb), 63);
    EXPECT_EQ(Msg(9, DBM_FIRST, &pb), 0);
    EXPECT_EQ(pb.status, 63);
    EXPECT_EQ(Msg(4, DBM_CLOSE_TABLE), 97);
    std::string longName(150, 'A');
    EXPECT_EQ(Msg(1, DBM_OPEN_TABLE, nullptr, longName.c_str()), 149);
}

TEST_F(RecordInterface, WithoutInitNothingOpens) {
    // Takes away the slots the base class set up, so that opening fails for want of any slot.
    ts::ReleaseRecordInterface();
    tstest::WriteBytes(dir_.file("T.DBF"), {3});
    EXPECT_EQ(Msg(1, DBM_OPEN_TABLE, nullptr, "T.DBF"), 96);
    EXPECT_EQ(plat::OpenFileCount(), 0);
    plat::fault::FailNth(plat::fault::Op::Alloc, 1, plat::kDosNotEnoughMemory);
    EXPECT_EQ(Msg(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))), 0);
}

TEST_F(RecordInterface, ReinitClosesWhatWasOpen) {
    ASSERT_EQ(Create("A.NDX", 3), 0);
    ASSERT_EQ(Open(1, "A.NDX"), 0);
    // Setting up again closes the open index first; the same file can then be opened on the same
    // channel.
    ASSERT_EQ(Msg(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(2))), 1);
    EXPECT_EQ(plat::OpenFileCount(), 0);
    EXPECT_EQ(Open(1, "A.NDX"), 0);
}

// Every read, write and allocation of a change fails in turn, outright or short: the message
// gives the code that fits, nothing leaks and the file stays usable. An insert reads all it
// needs before it writes, so a failed read or allocation, or a first write that fails outright,
// leaves the file byte for byte as it was; a delete only the last. The changes: an insert that
// splits a full leaf, a delete that merges two leaves and collapses the root.
TEST_F(RecordInterface, ChangesUnderFaults) {
    using plat::fault::Op;
    // The entries with a third number cut the transfer short instead of failing it outright. An
    // allocation can't be partly done, so it has only the outright kind.
    struct Fault {
        veltest::FaultKind kind;
        uint16_t code;
    } faults[] = {{{Op::Read, plat::kDosGeneralFailure}, 150}, {{Op::Read, 5, 100}, 150},
                  {{Op::Write, plat::kDosGeneralFailure}, 55}, {{Op::Write, 5, 100}, 55},
                  {{Op::Alloc, plat::kDosGeneralFailure}, 48}};
    // A page takes 25 keys. Ascending inserts split at the 26th into 13 and 13, so 38 keys make
    // leaves of 13 and 25. Key 75 belongs in the full one: three leaves, the root and the header
    // page use pages 0 to 4, and nextFree is 5. In the other case 11 and 12 keys fit one leaf, the
    // root goes, and nextFree falls to 2.
    struct Change {
        const char *what;
        uint32_t keys;       // ascending keys 2, 4, 6, ... before the change
        std::vector<int> removed;  // keys deleted before the change
        bool insert;
        int key;
        uint32_t nextFreeAfter;
    } changes[] = {
        {"insert that splits", 38, {}, true, 75, 5},         // 38 keys leave the right leaf full
        {"delete that merges", 26, {4, 50}, false, 2, 2},    // leaves of 12 and 12: 11 + 12 merge
    };
    for (const auto &change : changes) {
        for (const auto &f : faults) {
            // Each pass builds the file anew, because the pass before may have left it half
            // changed.
            veltest::RunFaultLoop(f.kind, [&](const veltest::FaultPoint &point) {
                std::remove(dir_.file("F.NDX").c_str());
                ASSERT_EQ(Create("F.NDX", 10), 0);
                ASSERT_EQ(Open(1, "F.NDX"), 0);
                for (uint32_t r = 1; r <= change.keys; ++r) ASSERT_EQ(Insert(1, Key(int(r) * 2, 3, 10), r), 0);
                for (int k : change.removed) {
                    ParmBlock gone = Block(Key(k, 3, 10), uint32_t(k / 2));
                    ASSERT_EQ(Msg(1, DBM_DELETE_KEY, &gone), 0);
                }
                ASSERT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
                // The change starts from a freshly opened index, and the bytes saved next are what
                // the file must still hold when a fault should leave it untouched.
                ASSERT_EQ(Open(1, "F.NDX"), 0);
                auto before = tstest::ReadBytes(dir_.file("F.NDX"));
                ParmBlock pb = Block(Key(change.key, 3, 10), change.insert ? 99 : uint32_t(change.key / 2));
                // Armed only now, so that operations of the setup are neither counted nor made to
                // fail.
                point.Arm();
                int32_t result = Msg(1, change.insert ? DBM_INSERT_KEY : DBM_DELETE_KEY, &pb);
                bool fired = point.Fired();
                ASSERT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
                std::string where = std::string(change.what) + ", " + point.Describe();
                // No fault was hit, so the change ran with fewer such operations than the point
                // asks for. It then has to succeed completely, which also proves that the case
                // really splits or merges as planned.
                if (!fired) {
                    EXPECT_EQ(result, 0) << where;
                    EXPECT_TRUE(IndexSound(dir_.file("F.NDX"))) << where;
                    EXPECT_EQ(plat::LoadU32(&tstest::ReadBytes(dir_.file("F.NDX"))[4]), change.nextFreeAfter);
                    return;
                }
                EXPECT_EQ(result, f.code) << where;
                bool shortened = f.kind.shortBytes > 0;
                // A first write that fails outright has stored nothing, while a short one has
                // already put 100 bytes in the file. For reads and allocations only the insert
                // promises an unchanged file.
                bool untouched = f.kind.op == Op::Write ? point.n() == 1 && !shortened : change.insert;
                if (untouched) {
                    EXPECT_EQ(tstest::ReadBytes(dir_.file("F.NDX")), before) << where;
                }
                // Whatever the fault left behind, the header must still be accepted. The tree
                // itself is not checked here, since a change broken off between two writes may
                // leave it incomplete.
                ASSERT_EQ(Open(1, "F.NDX"), 0) << where;
                ASSERT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
            });
        }
    }
}

// A full disk under the file system: writes come short after a budget.
TEST_F(RecordInterface, AFullDiskGives55) {
    ASSERT_EQ(Create("F.NDX", 10), 0);
    ASSERT_EQ(Open(1, "F.NDX"), 0);
    // 600 bytes are more than one 512-byte page and less than two. The loop's limit of 100 keys
    // ends the test with result 0 if the shortage is never reported.
    plat::fault::SetWriteBudget(600);
    int32_t result = 0;
    uint32_t r = 0;
    while (result == 0 && r < 100) {
        ++r;
        result = Insert(1, Key(int(r), 3, 10), r);
    }
    EXPECT_EQ(result, 55);
    // Lifts the budget so that closing is not hit by the full disk as well.
    plat::fault::Reset();
    EXPECT_EQ(Msg(1, DBM_CLOSE_INDEX), 0);
}

TEST_F(RecordInterface, TheExportIsReachableByName) {
    plat::HINSTANCE module = plat::LoadModule("VELDB3.SYS");
    // As in 16-bit Windows, a module handle below 32 is an error code.
    ASSERT_GE(module, 32) << "VELDB3.SYS not found on VEL_PATH";
    auto proc = reinterpret_cast<Db3MsgProcFn>(plat::GetModuleProc(module, "Db3MsgProc"));
    ASSERT_NE(proc, nullptr);
    // The slots set up by the fixture belong to the test program's own copy of the interface, so
    // the loaded module needs its own DBM_INIT.
    ASSERT_EQ(proc(1, DBM_INIT, nullptr, reinterpret_cast<void *>(uintptr_t(6))), 1);
    ParmBlock pb = Block("NAME");
    pb.keyLength = 4;
    pb.indexName = "M.NDX";
    EXPECT_EQ(proc(1, DBM_CREATE_INDEX, &pb, const_cast<char *>("M.NDX")), 0);
    EXPECT_EQ(proc(1, DBM_OPEN_INDEX, nullptr, const_cast<char *>("M.NDX")), 0);
    pb = Block("ABCD", 4);
    EXPECT_EQ(proc(1, DBM_INSERT_KEY, &pb, nullptr), 0);
    EXPECT_EQ(proc(1, DBM_FIRST, nullptr, nullptr), 4);
    EXPECT_EQ(proc(1, DBM_CLOSE_INDEX, nullptr, nullptr), 0);
    // The module keeps its own slot table; no slots at all lets it go.
    EXPECT_EQ(proc(1, DBM_INIT, nullptr, nullptr), 1);
    plat::FreeModule(module);
}

}  // namespace

namespace {

// Random inserts, deletes, seeks, changes and walks through DB3MSGPROC on two channels at once,
// against a model; small pages (key length 100: four keys a page) make deep trees quickly, so
// splits, borrowing and merging in branches all happen. The tree is checked as it goes.
TEST_F(RecordInterface, RandomWorkAgainstAModel) {
    struct Side {
        const char *name;
        // Ordered by key and then record number, whereas the index keeps equal keys where they
        // were inserted. The walk is therefore compared as a set, and only its keys are checked
        // for order.
        std::multiset<std::pair<std::string, uint32_t>> model;
    } sides[2] = {{"M1.NDX", {}}, {"M2.NDX", {}}};
    for (int16_t c = 1; c <= 2; ++c) {
        ASSERT_EQ(Create(sides[c - 1].name, 100), 0);
        ASSERT_EQ(Open(c, sides[c - 1].name), 0);
    }
    // The fixed seed makes a failure repeat at the same step, which the messages name.
    std::mt19937 rng(11);
    // Shared by both sides and never reused, so each entry can be told apart even when its key
    // occurs many times.
    uint32_t nextRecno = 1;
    int deepest = 0;
    // The model holds keys padded to the full 100 characters, as they come back from the index;
    // the blocks carry just the first four.
    auto keyOf = [](int k) { return Key(k, 4, 100); };
    for (int step = 0; step < 3000; ++step) {
        int16_t c = int16_t(1 + rng() % 2);
        auto &model = sides[c - 1].model;
        int op = int(rng() % 10);
        int k = int(rng() % 60);
        // An empty model always gets an insert, so the branches below can take rng() modulo its
        // size. Otherwise half of the steps insert and three in ten delete, which lets the trees
        // grow while pages keep emptying.
        if (op < 5 || model.empty()) {
            ParmBlock pb = Block(Key(k, 4, 4), nextRecno);
            pb.afterEqual = int16_t(rng() % 2);
            ASSERT_EQ(Msg(c, DBM_INSERT_KEY, &pb), 0) << step;
            model.insert({keyOf(k), nextRecno++});
        } else if (op < 8) {
            auto it = model.begin();
            std::advance(it, rng() % model.size());
            ParmBlock pb = Block(it->first.substr(0, 4), it->second);
            ASSERT_EQ(Msg(c, DBM_DELETE_KEY, &pb), 0) << step;
            model.erase(it);
            EXPECT_EQ(pb.empty, model.empty() ? 1 : 0);
            // This record number is never handed out, so the delete must fail even if the key
            // exists: with 59, or with 98 if the last entry has just gone.
            pb = Block(Key(k, 4, 4), 999999);
            EXPECT_EQ(Msg(c, DBM_DELETE_KEY, &pb), model.empty() ? 98 : 59) << step;
        } else if (op == 8) {
            ParmBlock pb = Block(Key(k, 4, 4));
            int32_t result = Msg(c, DBM_SEEK_KEY, &pb);
            auto it = std::find_if(model.begin(), model.end(), [&](auto &e) { return e.first == keyOf(k); });
            EXPECT_EQ(result, it == model.end() ? 59 : 0) << step;
        } else {
            auto it = model.begin();
            std::advance(it, rng() % model.size());
            ParmBlock pb = Block(it->first.substr(0, 4), it->second);
            pb.recno2 = nextRecno;
            ASSERT_EQ(Msg(c, DBM_CHANGE_RECNO, &pb), 0) << step;
            // Elements of a multiset can't be altered in place, so the entry is copied before it
            // is erased and then goes back in with its new number.
            auto changed = *it;
            model.erase(it);
            changed.second = nextRecno++;
            model.insert(changed);
        }
        // True at steps 249, 499 and so on up to 2999, twelve times in all; checking the whole of
        // both trees at each step would be slow.
        if (step % 250 == 249) {
            for (int16_t s = 1; s <= 2; ++s) {
                auto &m = sides[s - 1].model;
                std::multiset<std::pair<std::string, uint32_t>> walked;
                std::vector<std::string> order;
                ParmBlock pb = Block();
                if (!m.empty()) {
                    int32_t r = Msg(s, DBM_FIRST, &pb);
                    // The model's size ends the walk, as DBM_NEXT would go on repeating the last
                    // entry. A lost or doubled entry makes the two sets differ.
                    for (size_t i = 0; i < m.size(); ++i) {
                        walked.insert({std::string(pb.key, 100), uint32_t(r)});
                        order.push_back(std::string(pb.key, 100));
                        r = Msg(s, DBM_NEXT, &pb);
                    }
                }
                EXPECT_EQ(walked, m) << "channel " << s << " step " << step;
                EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
                pb = Block();
                EXPECT_EQ(Msg(s, DBM_COUNT_KEYS, &pb), m.empty() ? 98 : 0);
                if (!m.empty()) {
                    EXPECT_EQ(pb.recno, m.size());
                }
                // The file is read while its channel still has it open, so every change must
                // already have reached it.
                EXPECT_TRUE(IndexSound(dir_.file(sides[s - 1].name))) << "step " << step;
                deepest = std::max(deepest, ndx::Check(dir_.file(sides[s - 1].name)).depth);
            }
        }
    }
    EXPECT_GE(deepest, 4);  // branches under branches: their rebalancing ran
    for (int16_t c = 1; c <= 2; ++c) EXPECT_EQ(Msg(c, DBM_CLOSE_INDEX), 0);
}

}  // namespace
