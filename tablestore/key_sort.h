// The order of an index built from a table in record order (INDEX's build: a new key goes after
// the keys equal to it), found without building the tree: every record's key is taken in
// record order and the keys are sorted in memory, equal keys in record order.
//
// The tree puts each new key after every key that does not compare above it, so its entries
// are the keys stably sorted by the index's comparison, provided that comparison is an order
// of the keys themselves. For character keys it is: bytes compared as signed values (a key with
// a zero byte, which ends a text there, is left to the tree). For numeric and date keys the
// tree compares a stored key at the index's decimals with a new key's exact number; that is an
// order of the numbers when each key's number is the one it compares as (a key with more
// decimals than the index, or no number at all, is left to the tree). Sort() tells which.
#pragma once
#include <cstdint>
#include <string_view>

#include "tablestore/index.h"
#include "tablestore/work_blocks.h"

namespace ts {

struct KeyKind {
    uint16_t keyType = 0;  // 0 character, 1 numeric
    uint16_t keyLength = 0;
    int16_t decimals = 0;
    bool dateKey = false;
    KeyOrder order = KeyOrder::Ascending;
};

class KeySort {
public:
    // Whether keys of this kind can be sorted so (character keys up to kMaxKeyLength), and the
    // memory a sort of `count` of them takes.
    static bool Handles(const KeyKind &kind);
    static uint64_t BytesFor(const KeyKind &kind, uint32_t count);

    // Room for `count` keys; check ok() (48 in the error cell without memory).
    KeySort(const KeyKind &kind, uint32_t count);
    bool ok() const { return entries_.ok(); }
    // The key text of the next record (records 1, 2, ... in order); a character key has
    // keyLength characters, a numeric one the field's text.
    void Add(std::string_view text);
    // Sorts the keys added. false when they do not compare as an order of their own (see
    // above): the tree gives their order then.
    bool Sort();
    uint32_t count() const { return added_; }
    // The record number of entry i in index order (after Sort).
    uint32_t Recno(uint32_t i) const;
    // The record numbers in index order (after Sort) into a block of count() numbers of their
    // own; the keys' memory goes. false with 48 when the block cannot be had.
    bool MoveOrderTo(WorkBlock *recnos);

private:
    KeyKind kind_;
    uint32_t capacity_ = 0, added_ = 0;
    uint32_t words_ = 0;  // 8-byte words an entry takes: the key's, then the record number
    bool orderable_ = true;
    WorkBlock entries_;
};

}  // namespace ts
