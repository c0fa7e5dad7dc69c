// The record interface DB3MSGPROC, as other programs call it: a channel, a message code 100 to
// 136, the caller's ParmBlock and a file name. The block is packed, with its fields at fixed
// offsets; the far address of the index name at offset 136 is a native pointer here, so the
// block is 144 bytes.
//
//   offset width field        direction  messages
//    2      2    indexHandle  out        101
//    6      2    keyLength    in         134
//    8      2    keyType      in         134 (0 character; else numeric or date, stored as given)
//   12      2    empty        in/out     101, 111, 112, 134
//   14      2    decimals     in         101, 134
//   16      2    status       out        121 to 125 (only on failure)
//   20      2    dateKey      in         101, 134
//   22      2    afterEqual   in         111
//   24      2    duplicates   in         111
//   28    100    key          in/out     key text or key expression, zero-terminated when shorter
//  128      4    recno        in/out     111 to 114, 120, 135, 136
//  132      4    recno2       in/out     113 (new record number), 112 (index file size)
//  136      8    indexName    in         134
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ParmBlock {
    uint8_t unused0[2];
    uint16_t indexHandle;
    uint8_t unused4[2];
    int16_t keyLength;
    int16_t keyType;
    uint8_t unused10[2];
    int16_t empty;
    int16_t decimals;
    int16_t status;
    uint8_t unused18[2];
    int16_t dateKey;
    int16_t afterEqual;
    int16_t duplicates;
    uint8_t unused26[2];
    char key[100];
    uint32_t recno;
    uint32_t recno2;
    const char *indexName;
};
#pragma pack(pop)

static_assert(sizeof(ParmBlock) == 144);
static_assert(offsetof(ParmBlock, indexHandle) == 2);
static_assert(offsetof(ParmBlock, keyLength) == 6);
static_assert(offsetof(ParmBlock, keyType) == 8);
static_assert(offsetof(ParmBlock, empty) == 12);
static_assert(offsetof(ParmBlock, decimals) == 14);
static_assert(offsetof(ParmBlock, status) == 16);
static_assert(offsetof(ParmBlock, dateKey) == 20);
static_assert(offsetof(ParmBlock, afterEqual) == 22);
static_assert(offsetof(ParmBlock, duplicates) == 24);
static_assert(offsetof(ParmBlock, key) == 28);
static_assert(offsetof(ParmBlock, recno) == 128);
static_assert(offsetof(ParmBlock, recno2) == 132);
static_assert(offsetof(ParmBlock, indexName) == 136);

// Message codes.
enum Db3Message : int16_t {
    DBM_INIT = 100,
    DBM_OPEN_INDEX = 101,
    DBM_CLOSE_INDEX = 102,
    DBM_OPEN_TABLE = 103,
    DBM_CLOSE_TABLE = 104,
    DBM_INSERT_KEY = 111,
    DBM_DELETE_KEY = 112,
    DBM_CHANGE_RECNO = 113,
    DBM_SEEK_ENTRY = 114,
    DBM_SEEK_KEY = 120,
    DBM_FIRST = 121,
    DBM_PREV = 122,
    DBM_NEXT = 123,
    DBM_LAST = 124,
    DBM_CURRENT = 125,
    DBM_STATUS = 130,
    DBM_SAVE_CHANNEL = 131,
    DBM_SELECT_CHANNEL = 132,
    DBM_KEY_EXPR = 133,
    DBM_CREATE_INDEX = 134,
    DBM_FIND_RECNO = 135,
    DBM_COUNT_KEYS = 136,
};

// The export of VELDB3.SYS (ordinal 4). For DBM_INIT the slot count arrives as the value of
// `name`: (void *)(uintptr_t)N.
extern "C" int32_t DB3MSGPROC(int16_t channel, int16_t message, void *parm, void *name);
using Db3MsgProcFn = int32_t (*)(int16_t channel, int16_t message, void *parm, void *name);
