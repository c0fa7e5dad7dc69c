// The catalogue's two tables and the information block of a form file, byte by byte.
//
// Both tables are dBASE III tables (version byte 3, no memo file) that the catalogue reads and
// writes itself: record n (from 0) lies at header length + n x record length.
//
// Table header, the bytes the catalogue uses (32 bytes):
//   offset size field
//   0      1    version          3
//   1      3    updated          year - 1900, month, day of the last change
//   4      4    recordCount      little-endian
//   8      2    headerLength     321 for the catalogue, 97 for the icon table
//   10     2    recordLength     308 for the catalogue, 159 for the icon table
//   12     20   reserved         zero
//
// Field descriptor (32 bytes), one per field after the header, then the terminator 0x0D:
//   0      11   name             NUL-filled
//   11     1    type             'C' or 'D'
//   12     4    reserved         zero
//   16     1    width
//   17     15   reserved         zero (0 decimals)
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/record_fields.h"

namespace catalogue {

#pragma pack(push, 1)
struct TableHeaderBytes {
    uint8_t version;
    uint8_t updated[3];
    plat::LeU32 recordCount;
    plat::LeU16 headerLength;
    plat::LeU16 recordLength;
    uint8_t reserved[20];
};
struct FieldDescriptorBytes {
    char name[11];
    char type;
    uint8_t reserved1[4];
    uint8_t width;
    uint8_t reserved2[15];
};
#pragma pack(pop)
static_assert(sizeof(TableHeaderBytes) == 32);
static_assert(offsetof(TableHeaderBytes, updated) == 1);
static_assert(offsetof(TableHeaderBytes, recordCount) == 4);
static_assert(offsetof(TableHeaderBytes, headerLength) == 8);
static_assert(offsetof(TableHeaderBytes, recordLength) == 10);
static_assert(offsetof(TableHeaderBytes, reserved) == 12);
static_assert(sizeof(FieldDescriptorBytes) == 32);
static_assert(offsetof(FieldDescriptorBytes, type) == 11);
static_assert(offsetof(FieldDescriptorBytes, width) == 16);

inline constexpr uint8_t kTableVersion = 3;
inline constexpr uint8_t kHeaderTerminator = 0x0D;
inline constexpr char kDeletedMark = '*';
inline constexpr char kRemovedMark = 'X';

// Catalogue table "KELP2.DBF": one record per form per category (308 bytes). Texts are
// blank-padded and not terminated.
//   0    1    deleted      '*' marked for deletion, else blank
//   1    50   TITLE        C
//   51   30   FORMNUM      C
//   81   30   CATEGORY     C  the category this record lists the form under
//   111  8    FILENAME     C  base name of the form file, no extension
//   119  8    REVDATE      D  YYYYMMDD or blanks
//   127  30   DEPARTMENT   C
//   157  30   DESIGNER     C
//   187  120  DESCRIPT     C
//   307  1    DISPLAY      C  blank: shown; 'X': removed from this category
#pragma pack(push, 1)
struct CatalogueRecord {
    char deleted;
    char title[50];
    char formNumber[30];
    char category[30];
    char fileName[8];
    char revisionDate[8];
    char department[30];
    char designer[30];
    char description[120];
    char display;
};
#pragma pack(pop)
static_assert(sizeof(CatalogueRecord) == 308);
static_assert(offsetof(CatalogueRecord, title) == 1);
static_assert(offsetof(CatalogueRecord, formNumber) == 51);
static_assert(offsetof(CatalogueRecord, category) == 81);
static_assert(offsetof(CatalogueRecord, fileName) == 111);
static_assert(offsetof(CatalogueRecord, revisionDate) == 119);
static_assert(offsetof(CatalogueRecord, department) == 127);
static_assert(offsetof(CatalogueRecord, designer) == 157);
static_assert(offsetof(CatalogueRecord, description) == 187);
static_assert(offsetof(CatalogueRecord, display) == 307);

// Category icon table "KELP2ICN.DBF" (159 bytes), sorted by CATEGORY, at most 26 records.
//   0    1    deleted      '*' while a removed category waits for PACK
//   1    30   CATEGORY     C
//   31   128  ICON_FILE    C  path of the category's picture, blank-padded
#pragma pack(push, 1)
struct IconRecord {
    char deleted;
    char category[30];
    char iconFile[128];
};
#pragma pack(pop)
static_assert(sizeof(IconRecord) == 159);
static_assert(offsetof(IconRecord, category) == 1);
static_assert(offsetof(IconRecord, iconFile) == 31);

// One field of a table layout, in table order.
struct FieldLayout {
    const char *name;
    char type;
    uint8_t width;
};
struct TableLayout {
    const FieldLayout *fields;
    uint16_t fieldCount;
    uint16_t headerLength;  // 32 + 32 per field + 1
    uint16_t recordLength;  // 1 + the widths
};
extern const TableLayout kCatalogueLayout;
extern const TableLayout kIconLayout;

inline constexpr int kMaxCategories = 26;

// Information items of a form file: a 16-bit tag (0x1A and a letter), a 16-bit length L and L
// bytes of data, little-endian.
//   0    2    tag
//   2    2    length
#pragma pack(push, 1)
struct FormInfoItemHead {
    plat::LeU16 tag;
    plat::LeU16 length;
};
// Data of the 'P' item (12 bytes).
//   0    2    version         256
//   2    2    textCount       text items that follow
//   4    2    smallestTag
//   6    2    largestTag      the stop tag
//   8    4    unused
struct FormInfoHeaderData {
    plat::LeU16 version;
    plat::LeU16 textCount;
    plat::LeU16 smallestTag;
    plat::LeU16 largestTag;
    uint8_t unused[4];
};
#pragma pack(pop)
static_assert(sizeof(FormInfoItemHead) == 4);
static_assert(offsetof(FormInfoItemHead, length) == 2);
static_assert(sizeof(FormInfoHeaderData) == 12);
static_assert(offsetof(FormInfoHeaderData, textCount) == 2);
static_assert(offsetof(FormInfoHeaderData, smallestTag) == 4);
static_assert(offsetof(FormInfoHeaderData, largestTag) == 6);

enum FormInfoTag : uint16_t {
    kTagHeader = 0x501A,       // P
    kTagTitle = 0x511A,        // Q
    kTagFormNumber = 0x521A,   // R
    kTagCategory = 0x531A,     // S
    kTagRevision = 0x541A,     // T  MM/DD/YY as the form file holds it
    kTagDepartment = 0x551A,   // U
    kTagDesigner = 0x561A,     // V
    kTagDescription = 0x571A,  // W
    kTagEnd = 0x1A1B,
};
inline constexpr uint16_t kFormInfoVersion = 256;
// A form file begins with the words 0, 2 and 0x0410; the items follow from byte 6.
inline constexpr uint8_t kFormFileMagic[6] = {0x00, 0x00, 0x02, 0x00, 0x10, 0x04};
// KELPSERV's buffer: the 'P' item, then up to seven text items of 253 characters, NUL and head.
inline constexpr size_t kFormInfoBlockSize = 16 + 7 * 258;

}  // namespace catalogue
