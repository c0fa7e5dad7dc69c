// The index file (.NDX): a sequence of 512-byte pages, page n at byte n * 512. Page 0 is the
// header page; pages 1 to nextFree - 1 are the pages of a B+ tree. The file is never shortened.
//
// IndexHeader (the first 22 bytes of page 0; the rest of the page holds the expression)
//   offset width field
//    0     4    root         page number of the root; 0 = the index holds no key
//    4     4    nextFree     number the next new page receives; 1 in an empty index
//    8     4    reserved     0 in a new index; kept as it stands, never looked at
//   12     2    keyLength    8 for numeric and date keys; the field width for character keys
//   14     2    keysPerPage  508 / entrySize in the indexes the engine creates; other tools may
//                             write fewer (at least 4), and splits and underflows follow the file
//   16     2    keyType      0 character; any other value numeric (dates included)
//   18     4    entrySize    8 + keyLength rounded up to a multiple of 4
//   22     2    reserved     0 in a new index; never looked at
//   24   100    expression   the key expression, one space (other tools: or a zero byte), zeros
//  124   388    reserved     0 in a new index; never looked at
//
// Tree page
//    0     4    count        keyed entries in the page
//    4     entrySize each    IndexEntry 0, 1, 2, ...
//
// IndexEntry
//    0     4    child        child page number; 0 in a leaf
//    4     4    recno        record number in a leaf; 0 in a branch
//    8     keyLength         key in stored form (the rest of the entry zero)
//
//   leaf:   [count][child 0|recno|key] ... count entries in key order
//   branch: [count][child|0|separator] ... count entries, then [child|0|0]: count + 1 children;
//           each separator is the highest key of the subtree under its child.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ts {

inline constexpr uint32_t kPageSize = 512;
inline constexpr uint32_t kPageBody = 508;  // the page less its count
inline constexpr uint32_t kIndexHeaderSize = 22;
inline constexpr uint32_t kExpressionOffset = 24;
inline constexpr uint32_t kExpressionSize = 100;
inline constexpr uint16_t kNumericKeyLength = 8;
// Character key length the engine creates indexes for: the key text fits the record
// interface's 100-byte key field.
inline constexpr uint16_t kMaxKeyLength = 100;
// The fewest entries a page must hold for splitting and rebalancing to keep every page
// non-empty; indexes with fewer (keys longer than 119 bytes) are refused as damaged.
inline constexpr uint16_t kMinKeysPerPage = 4;

// The header in host order; EncodeIndexHeader/DecodeIndexHeader convert the 22 file bytes.
struct IndexHeader {
    uint32_t root = 0;
    uint32_t nextFree = 1;
    uint32_t reserved1 = 0;
    uint16_t keyLength = 0;
    uint16_t keysPerPage = 0;
    uint16_t keyType = 0;
    uint32_t entrySize = 0;
};

// The 22-byte file form, packed, for readers that map it.
#pragma pack(push, 1)
struct IndexHeaderBytes {
    uint8_t root[4];
    uint8_t nextFree[4];
    uint8_t reserved1[4];
    uint8_t keyLength[2];
    uint8_t keysPerPage[2];
    uint8_t keyType[2];
    uint8_t entrySize[4];
};
#pragma pack(pop)
static_assert(sizeof(IndexHeaderBytes) == kIndexHeaderSize);
static_assert(offsetof(IndexHeaderBytes, root) == 0);
static_assert(offsetof(IndexHeaderBytes, nextFree) == 4);
static_assert(offsetof(IndexHeaderBytes, reserved1) == 8);
static_assert(offsetof(IndexHeaderBytes, keyLength) == 12);
static_assert(offsetof(IndexHeaderBytes, keysPerPage) == 14);
static_assert(offsetof(IndexHeaderBytes, keyType) == 16);
static_assert(offsetof(IndexHeaderBytes, entrySize) == 18);

void EncodeIndexHeader(const IndexHeader &header, uint8_t out[kIndexHeaderSize]);
IndexHeader DecodeIndexHeader(const uint8_t in[kIndexHeaderSize]);

// entrySize and keysPerPage for a key length.
inline uint32_t EntrySizeFor(uint16_t keyLength) { return (8u + keyLength + 3u) & ~3u; }
inline uint16_t KeysPerPageFor(uint16_t keyLength) {
    return static_cast<uint16_t>(kPageBody / EntrySizeFor(keyLength));
}
// A header for a new empty index.
IndexHeader NewIndexHeader(uint16_t keyLength, uint16_t keyType);
// Whether a header read from a file can be worked with: entrySize agrees with keyLength,
// keysPerPage lies between kMinKeysPerPage and what fits the page, a numeric key is 8 bytes,
// nextFree is at least 1 and root below it. The reserved bytes are not looked at.
bool IndexHeaderSound(const IndexHeader &header);

// Page and entry access over a page held in memory. Every page buffer of the engine is
// kPageWork bytes, so that the trailing entry of a full branch and the one extra entry a split
// forms can be addressed without leaving the buffer; only the first 512 bytes go to the file.
inline constexpr uint32_t kPageWork = 1024;

}  // namespace ts
