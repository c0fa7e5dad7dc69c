// The object library file (.lbx) as it lies on disk. All numbers little-endian.
//
//   offset 0                  LbxHeader (32 bytes)
//   offset 32                 directory: slotCount x LbxEntry (66 bytes); entryCount in use,
//                             then free slots (all zeros)
//   offset 32 + slotCount*66  object data, one run per entry in directory order; an entry's
//                             data runs to the next entry's dataOffset, the last one's to the
//                             end of the file
//
// DO NOT CHANGE THESE LAYOUTS: the host's library files depend on every byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace objlib {

using plat::FieldText;
using plat::LeI16;
using plat::LeU16;
using plat::LeU32;
using plat::SetFieldText;

inline constexpr uint32_t kHeaderSize = 32;
inline constexpr uint32_t kEntrySize = 66;
inline constexpr uint16_t kFileKind = 1;
inline constexpr uint16_t kLibraryVersion = 11;  // 10 and lower are refused
inline constexpr uint16_t kGrowthSlots = 8;      // slots added when the directory is full
inline constexpr size_t kMaxName = 40;
// The header counts the directory's bytes (directoryBytes) in 16 bits: 992 slots of 66 bytes at
// most. A directory is never grown or packed beyond that, so that the count never wraps.
inline constexpr uint32_t kMostSlots = 0xFFFF / kEntrySize;

// LbxHeader:
//   0  2  fileKind         1; not tested when reading
//   2  2  version          11
//   4  2  reserved         0
//   6  2  lastSelection    signed: list position selected at the last Open; -1 none
//   8  2  entryCount       entries in use
//  10  2  slotCount        directory slots present; entryCount <= slotCount
//  12  2  directoryOffset  32
//  14  2  directoryBytes   slotCount * 66
//  16  2  markedCount      entries marked for deletion
//  18  1  reserved         0
//  19 13  reserved         0
#pragma pack(push, 1)
struct LbxHeader {
    LeU16 fileKind;
    LeU16 version;
    LeU16 reserved4;
    LeI16 lastSelection;
    LeU16 entryCount;
    LeU16 slotCount;
    LeU16 directoryOffset;
    LeU16 directoryBytes;
    LeI16 markedCount;
    uint8_t reserved18;
    uint8_t reserved19[13];
};
#pragma pack(pop)
static_assert(sizeof(LbxHeader) == kHeaderSize);
static_assert(offsetof(LbxHeader, fileKind) == 0);
static_assert(offsetof(LbxHeader, version) == 2);
static_assert(offsetof(LbxHeader, reserved4) == 4);
static_assert(offsetof(LbxHeader, lastSelection) == 6);
static_assert(offsetof(LbxHeader, entryCount) == 8);
static_assert(offsetof(LbxHeader, slotCount) == 10);
static_assert(offsetof(LbxHeader, directoryOffset) == 12);
static_assert(offsetof(LbxHeader, directoryBytes) == 14);
static_assert(offsetof(LbxHeader, markedCount) == 16);
static_assert(offsetof(LbxHeader, reserved18) == 18);
static_assert(offsetof(LbxHeader, reserved19) == 19);

// LbxEntry, entry i (1-based) at 32 + 66*(i - 1):
//   0   1  mark        ' ' live, '*' marked for deletion
//   1  41  name        NUL-terminated, at most 40 characters
//  42   4  dataOffset  absolute offset of the object's data
//  46   1  flags       bit 0 set while marked for deletion
//  47   1  nameSum     sum of the name's bytes modulo 256
//  48   6  added       year - 1900 (mod 256), month, day, hour, minute, second
//  54   1  reserved    0
//  55  11  reserved
#pragma pack(push, 1)
struct LbxEntry {
    char mark;
    char name[41];
    LeU32 dataOffset;
    uint8_t flags;
    uint8_t nameSum;
    uint8_t year, month, day, hour, minute, second;
    uint8_t reserved54;
    uint8_t reserved55[11];
};
#pragma pack(pop)
static_assert(sizeof(LbxEntry) == kEntrySize);
static_assert(offsetof(LbxEntry, mark) == 0);
static_assert(offsetof(LbxEntry, name) == 1);
static_assert(offsetof(LbxEntry, dataOffset) == 42);
static_assert(offsetof(LbxEntry, flags) == 46);
static_assert(offsetof(LbxEntry, nameSum) == 47);
static_assert(offsetof(LbxEntry, year) == 48);
static_assert(offsetof(LbxEntry, second) == 53);
static_assert(offsetof(LbxEntry, reserved54) == 54);
static_assert(offsetof(LbxEntry, reserved55) == 55);

inline constexpr char kLiveMark = ' ';
inline constexpr char kDeletedMark = '*';
inline constexpr uint8_t kFlagDeleted = 0x01;

// Where entry i (1-based) lies, and where the data begins behind `slots` slots.
inline constexpr uint64_t EntryOffset(uint32_t i) { return kHeaderSize + uint64_t(kEntrySize) * (i - 1); }
inline constexpr uint64_t DataStart(uint32_t slots) { return kHeaderSize + uint64_t(kEntrySize) * slots; }

}  // namespace objlib
