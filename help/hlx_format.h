// The help file (.hlx) as it lies on disk. All numbers little-endian; strings are single-byte
// text, NUL-terminated inside fixed fields (a field holds at most its size minus one characters).
//
//   offset 0                      HlxHeader (34 bytes)
//   offset 34 + 80*i              HlxTopic record i, i = 0 .. lastTopic; then the index record
//                                 at i = lastTopic + 1
//   anywhere, by absolute offset  the cross-reference section (crossRefCount x HlxCrossRef),
//                                 the INFO record (HlxInfo), one data block per topic record
//
// DO NOT CHANGE THESE LAYOUTS: help files written by other tools depend on every byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace help {

using plat::FieldText;
using plat::LeI16;
using plat::LeU16;
using plat::LeU32;
using plat::SetFieldText;

inline constexpr uint32_t kHeaderSize = 34;
inline constexpr uint32_t kTopicSize = 80;
inline constexpr uint32_t kCrossRefSize = 200;
inline constexpr uint32_t kInfoSize = 358;

inline constexpr uint16_t kLowestVersion = 0x0101;  // version 1.1
inline constexpr int kMaxTopics = 200;              // lastTopic must stay below this
inline constexpr int kMaxCrossRefs = 200;
inline constexpr uint32_t kMaxBlockRead = 65535;    // longest data block read

// HlxHeader, offset 0:
//   0   8  reserved         not interpreted
//   8   2  lastTopic        signed: number of topics minus one; below 200
//  10   2  version          unsigned; below 0x0101 is refused
//  12   2  crossRefCount    signed; at most 200
//  14   4  crossRefOffset   absolute offset of the cross-references; 0 = none
//  18   2  reserved
//  20   4  infoOffset       absolute offset of the INFO record; 0 = none
//  24  10  reserved
#pragma pack(push, 1)
struct HlxHeader {
    uint8_t reserved0[8];
    LeI16 lastTopic;
    LeU16 version;
    LeI16 crossRefCount;
    LeU32 crossRefOffset;
    uint8_t reserved18[2];
    LeU32 infoOffset;
    uint8_t reserved24[10];
};
#pragma pack(pop)
static_assert(sizeof(HlxHeader) == kHeaderSize);
static_assert(offsetof(HlxHeader, lastTopic) == 8);
static_assert(offsetof(HlxHeader, version) == 10);
static_assert(offsetof(HlxHeader, crossRefCount) == 12);
static_assert(offsetof(HlxHeader, crossRefOffset) == 14);
static_assert(offsetof(HlxHeader, reserved18) == 18);
static_assert(offsetof(HlxHeader, infoOffset) == 20);
static_assert(offsetof(HlxHeader, reserved24) == 24);

// HlxTopic, at 34 + 80*i (a topic, or the index record at lastTopic + 1):
//   0  64  title        topic title                    | index: not used
//  64   4  blockSize    bytes of the data block        | bytes of the index block
//  68   4  textLength   description bytes (low 16 bits)| display lines of the Index view
//  72   2  linkCount    link entries behind the text   | groups in the index block
//  74   4  blockOffset  absolute offset of the block   | offset of the index block
//  78   2  topicId      signed id callers ask for      | not used
#pragma pack(push, 1)
struct HlxTopic {
    char title[64];
    LeU32 blockSize;
    LeU32 textLength;
    LeU16 linkCount;
    LeU32 blockOffset;
    LeI16 topicId;
};
#pragma pack(pop)
static_assert(sizeof(HlxTopic) == kTopicSize);
static_assert(offsetof(HlxTopic, title) == 0);
static_assert(offsetof(HlxTopic, blockSize) == 64);
static_assert(offsetof(HlxTopic, textLength) == 68);
static_assert(offsetof(HlxTopic, linkCount) == 72);
static_assert(offsetof(HlxTopic, blockOffset) == 74);
static_assert(offsetof(HlxTopic, topicId) == 78);

// HlxCrossRef, record k (1-based) at crossRefOffset + 200*(k - 1):
//    0  64  fileName    target help file, bare name or path
//   64  64  topicTitle  title the target topic is expected to have
//  128  64  caption     text shown in lists for this link
//  192   2  topicId     expected id of the target topic; 0 = none to check
//  194   2  topicIndex  position of the target topic record in the target file
//  196   4  reserved    carried along
#pragma pack(push, 1)
struct HlxCrossRef {
    char fileName[64];
    char topicTitle[64];
    char caption[64];
    LeI16 topicId;
    LeU16 topicIndex;
    uint8_t reserved[4];
};
#pragma pack(pop)
static_assert(sizeof(HlxCrossRef) == kCrossRefSize);
static_assert(offsetof(HlxCrossRef, fileName) == 0);
static_assert(offsetof(HlxCrossRef, topicTitle) == 64);
static_assert(offsetof(HlxCrossRef, caption) == 128);
static_assert(offsetof(HlxCrossRef, topicId) == 192);
static_assert(offsetof(HlxCrossRef, topicIndex) == 194);
static_assert(offsetof(HlxCrossRef, reserved) == 196);
inline constexpr uint32_t kCrossRefCaptionOffset = offsetof(HlxCrossRef, caption);

// HlxInfo, at infoOffset:
//    0  64  fullTitle   "Full Title:"
//   64  32  shortTitle  "Short Title:", and the title of window captions
//   96  64  subTitle    "Sub Title:"
//  160  64  contact1    "Contacts:", three lines
//  224  64  contact2
//  288  64  contact3
//  352   3  created     year - 1900, month, day
//  355   3  revised     year - 1900, month, day
#pragma pack(push, 1)
struct HlxDate {
    uint8_t year;  // years since 1900
    uint8_t month;
    uint8_t day;
};
struct HlxInfo {
    char fullTitle[64];
    char shortTitle[32];
    char subTitle[64];
    char contact1[64];
    char contact2[64];
    char contact3[64];
    HlxDate created;
    HlxDate revised;
};
#pragma pack(pop)
static_assert(sizeof(HlxDate) == 3);
static_assert(sizeof(HlxInfo) == kInfoSize);
static_assert(offsetof(HlxInfo, fullTitle) == 0);
static_assert(offsetof(HlxInfo, shortTitle) == 64);
static_assert(offsetof(HlxInfo, subTitle) == 96);
static_assert(offsetof(HlxInfo, contact1) == 160);
static_assert(offsetof(HlxInfo, contact2) == 224);
static_assert(offsetof(HlxInfo, contact3) == 288);
static_assert(offsetof(HlxInfo, created) == 352);
static_assert(offsetof(HlxInfo, revised) == 355);
inline constexpr uint32_t kInfoShortTitleOffset = offsetof(HlxInfo, shortTitle);

// Where topic record `position` lies (the index record is position lastTopic + 1).
inline constexpr uint64_t TopicRecordOffset(uint32_t position) {
    return kHeaderSize + uint64_t(kTopicSize) * position;
}
// Where cross-reference k (1-based) lies.
inline constexpr uint64_t CrossRefRecordOffset(uint32_t sectionOffset, uint32_t k) {
    return sectionOffset + uint64_t(kCrossRefSize) * (k - 1);
}

}  // namespace help
