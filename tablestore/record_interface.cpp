// The record interface: channels, the file slot table, and one message at a time.
//
// State model. DBM_INIT makes the slot table; each channel 0 to 3 then holds at most one index
// (an OpenIndex with its own position, settings and growth counter) and one table, each in a
// slot of the table. The current channel is the one last named by a message that found an index
// open on it, by an open, or by DBM_SELECT_CHANNEL; DBM_SAVE_CHANNEL reports it. Since every
// channel keeps its own position, saving and loading copy nothing: a channel's position
// survives any number of calls on other channels, and the command engine's own index work uses
// an OpenIndex of its own.
#include "tablestore/record_interface.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tablestore/db3msgproc.h"
#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/work_blocks.h"

namespace ts {
namespace {

inline constexpr int kChannels = 4;
inline constexpr size_t kSlotNameSize = 144;
inline constexpr size_t kKeyField = sizeof(ParmBlock::key);

struct FileSlot {
    plat::HFILE handle;
    uint16_t inUse;
    char name[kSlotNameSize];
    OpenIndex *header;  // the index's header and work state (index slots only)
};

struct Channel {
    uint16_t indexSlot = 0;  // slot number + 1; 0 = none
    uint16_t tableSlot = 0;
    OpenIndex index;
};

struct Interface {
    Channel channels[kChannels];
    int16_t current = 0;
    int openCount = 0;
    uint16_t slotCount = 0;
    plat::HGLOBAL slotBlock = 0;
    FileSlot *slots = nullptr;
    int16_t navigationStatus = 0;
};

Interface &State() {
    static Interface state;
    return state;
}

bool ValidChannel(int16_t channel) { return channel >= 0 && channel < kChannels; }

// Closes every file open through the interface and frees the slot table.
void CloseEverything() {
    Interface &s = State();
    for (auto &c : s.channels) {
        c.index.Detach();
        c.indexSlot = c.tableSlot = 0;
    }
    if (s.slots) {
        for (uint16_t i = 0; i < s.slotCount; ++i)
            if (s.slots[i].inUse) plat::CloseFile(s.slots[i].handle);
    }
    if (s.slotBlock) plat::GlobalFree(s.slotBlock);
    s.slotBlock = 0;
    s.slots = nullptr;
    s.slotCount = 0;
    s.openCount = 0;
}

int32_t Init(int16_t channel, uintptr_t slots) {
    Interface &s = State();
    // A second DBM_INIT starts afresh: what the old table held is closed rather than lost.
    CloseEverything();
    FreeAllWorkBlocks();
    s.navigationStatus = 0;
    if (ValidChannel(channel)) s.current = channel;
    // The slot count is a 16-bit number; a larger one cannot be had (rather than wrapping to a
    // small count, or to none, and reporting success).
    if (slots > 0xFFFF) return 0;
    uint16_t n = static_cast<uint16_t>(slots);
    // No slots need no table: DBM_INIT with 0 leaves the interface holding nothing at all.
    if (n == 0) return 1;
    s.slotBlock = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, uint32_t(n) * sizeof(FileSlot));
    if (s.slotBlock == 0) return 0;
    s.slots = static_cast<FileSlot *>(plat::GlobalLock(s.slotBlock));
    if (s.slots == nullptr) {
        plat::GlobalFree(s.slotBlock);
        s.slotBlock = 0;
        return 0;
    }
    s.slotCount = n;
    return 1;
}

// The caller's name, upper-cased, as the slot keeps it; false for a name too long to keep.
bool SlotName(const void *name, std::string *out) {
    const char *text = static_cast<const char *>(name);
    size_t length = text ? strnlen(text, kSlotNameSize) : 0;
    if (length >= kSlotNameSize) return false;
    out->assign(text ? text : "", length);
    UpperInPlace(*out);
    return true;
}

int FreeSlot() {
    Interface &s = State();
    for (uint16_t i = 0; i < s.slotCount; ++i)
        if (!s.slots[i].inUse) return i;
    return -1;
}

void TakeSlot(int slot, plat::HFILE file, const std::string &name, OpenIndex *index) {
    FileSlot &f = State().slots[slot];
    f.handle = file;
    f.inUse = 1;
    std::memset(f.name, 0, sizeof f.name);
    std::memcpy(f.name, name.data(), name.size());
    f.header = index;
}

int32_t OpenIndexMessage(int16_t channel, ParmBlock *pb, const void *name) {
    Interface &s = State();
    Channel &c = s.channels[channel];
    if (c.indexSlot) return SetErrorCell(kErrAlreadyOpen);
    std::string upper;
    if (!SlotName(name, &upper)) return SetErrorCell(kErrOpenOther);
    plat::FileGuard file(OpenEngineFile(upper, OpenMode::ReadWriteExclusive, FileRole::Index));
    if (!file.valid()) return ErrorCell();
    int slot = FreeSlot();
    if (slot < 0) return SetErrorCell(kErrNoSlot);
    if (!c.index.Attach(file.get(), upper)) return ErrorCell();
    TakeSlot(slot, file.release(), upper, &c.index);
    ++s.openCount;
    c.index.settings() = IndexSettings{};
    if (pb) {
        c.index.settings().decimals = pb->decimals;
        c.index.settings().dateKey = pb->dateKey != 0;
        pb->indexHandle = c.index.file();
        pb->empty = c.index.empty() ? 1 : 0;
    }
    c.indexSlot = uint16_t(slot + 1);
    s.current = channel;
    return 0;
}

int32_t OpenTableMessage(int16_t channel, const void *name) {
    Interface &s = State();
    Channel &c = s.channels[channel];
    if (c.tableSlot) return SetErrorCell(kErrAlreadyOpen);
    std::string upper;
    if (!SlotName(name, &upper)) return SetErrorCell(kErrOpenOther);
    plat::FileGuard file(OpenEngineFile(upper, OpenMode::ReadWriteExclusive, FileRole::Table));
    if (!file.valid()) return ErrorCell();
    int slot = FreeSlot();
    if (slot < 0) return SetErrorCell(kErrNoSlot);
    TakeSlot(slot, file.release(), upper, nullptr);
    ++s.openCount;
    c.tableSlot = uint16_t(slot + 1);
    s.current = channel;
    return 0;
}

int32_t CloseMessage(int16_t channel, bool index) {
    Interface &s = State();
    Channel &c = s.channels[channel];
    uint16_t &slotNumber = index ? c.indexSlot : c.tableSlot;
    if (slotNumber == 0) return SetErrorCell(kErrNothingOpen);
    if (s.slots == nullptr || slotNumber > s.slotCount || !s.slots[slotNumber - 1].inUse)
        return SetErrorCell(kErrSlotNotInUse);
    FileSlot &slot = s.slots[slotNumber - 1];
    if (index) c.index.Detach();
    plat::CloseFile(slot.handle);
    slot.inUse = 0;
    slot.header = nullptr;
    slotNumber = 0;
    --s.openCount;
    return 0;
}

// Checks the caller's key text for the index and gives it in the form the index takes: a
// character key padded with spaces to the key length (in the caller's block too, as far as the
// 100-byte field reaches). 64 when it does not fit.
bool CheckKey(OpenIndex &index, ParmBlock *pb, std::string *key) {
    if (pb == nullptr) {
        SetErrorCell(kErrKeyText);
        return false;
    }
    size_t length = strnlen(pb->key, kKeyField);
    const IndexHeader &h = index.header();
    if (h.keyType == 0) {
        if (length > h.keyLength) {
            SetErrorCell(kErrKeyText);
            return false;
        }
        size_t inBlock = std::min<size_t>(h.keyLength, kKeyField);
        std::memset(pb->key + length, ' ', inBlock > length ? inBlock - length : 0);
        if (inBlock < kKeyField) pb->key[inBlock] = '\0';
        key->assign(pb->key, inBlock);
        key->resize(h.keyLength, ' ');
        return true;
    }
    bool fits = index.settings().dateKey ? length == h.keyLength : length <= 19;
    if (!fits) {
        SetErrorCell(kErrKeyText);
        return false;
    }
    key->assign(pb->key, length);
    return true;
}

// The key text back into the caller's block, zero-terminated when it is shorter than the field.
void PutKey(ParmBlock *pb, const std::string &key) {
    if (pb == nullptr) return;
    size_t n = std::min(key.size(), kKeyField);
    std::memcpy(pb->key, key.data(), n);
    if (n < kKeyField) pb->key[n] = '\0';
}

// The settings every key message searches with: exact comparison, no patterns.
void ExactSearch(OpenIndex &index) {
    index.settings().fold = false;
    index.settings().pattern = PatternKind::None;
}

int32_t Navigate(Channel &c, int16_t message, ParmBlock *pb) {
    Interface &s = State();
    s.navigationStatus = 0;
    IndexEntryText entry;
    bool ok = false;
    if (!c.indexSlot) {
        s.navigationStatus = kErrNoIndex;
    } else if (c.index.empty()) {
        s.navigationStatus = kErrIndexEmpty;
    } else {
        ExactSearch(c.index);
        switch (message) {
        case DBM_FIRST: ok = IndexFirst(c.index, &entry); break;
        case DBM_PREV: ok = IndexPrev(c.index, &entry); break;
        case DBM_NEXT: ok = IndexNext(c.index, &entry); break;
        case DBM_LAST: ok = IndexLast(c.index, &entry); break;
        default: ok = IndexCurrent(c.index, &entry); break;
        }
        if (!ok) s.navigationStatus = int16_t(kErrFirstFailed + (message - DBM_FIRST));
    }
    if (!ok) {
        SetErrorCell(uint16_t(s.navigationStatus));
        if (pb) pb->status = s.navigationStatus;
        return 0;
    }
    PutKey(pb, entry.key);
    return int32_t(entry.recno);
}

int32_t KeyExpression(Channel &c, ParmBlock *pb) {
    if (!c.indexSlot) return SetErrorCell(kErrNoIndex);
    if (pb == nullptr) return SetErrorCell(kErrKeyText);
    uint8_t page[kPageSize];
    if (!ReadAt(c.index.file(), 0, page, kPageSize, kErrIndexRead)) return ErrorCell();
    size_t n = 0;
    while (n < 10 && page[kExpressionOffset + n] != ' ' && page[kExpressionOffset + n] != '\0') ++n;
    std::memcpy(pb->key, page + kExpressionOffset, n);
    pb->key[n] = '\0';
    return 0;
}

int32_t CreateIndexMessage(ParmBlock *pb, const void *name) {
    if (pb == nullptr) return SetErrorCell(kErrKeyText);
    const char *fileName = static_cast<const char *>(name);
    std::string upper;
    if (fileName && SlotName(fileName, &upper) && FileExists(upper)) return SetErrorCell(kErrIndexExists);
    size_t expressionLength = strnlen(pb->key, kKeyField);
    if (expressionLength > 99) return SetErrorCell(kErrExpressionLong);
    uint16_t keyLength = kNumericKeyLength;
    if (pb->keyType == 0) {
        // Character keys longer than the block's key field could not be passed in or back.
        if (pb->keyLength < 1 || pb->keyLength > int16_t(kMaxKeyLength)) return SetErrorCell(kErrKeyText);
        keyLength = uint16_t(pb->keyLength);
    }
    const char *target = pb->indexName ? pb->indexName : fileName;
    std::string targetName;
    if (!SlotName(target, &targetName)) return SetErrorCell(kErrOpenOther);
    if (!CreateIndexFile(targetName, std::string_view(pb->key, expressionLength), keyLength,
                         uint16_t(pb->keyType)))
        return ErrorCell();
    pb->empty = 1;
    return 0;
}

int32_t FindRecno(Channel &c, ParmBlock *pb) {
    OpenIndex &index = c.index;
    IndexEntryText entry;
    if (!IndexFirst(index, &entry)) return SetErrorCell(kErrFirstFailed);
    index.ClearEndFlag();
    uint64_t limit = uint64_t(index.header().nextFree) * index.header().keysPerPage + 1;
    for (uint64_t visited = 0; visited <= limit; ++visited) {
        if (entry.recno == pb->recno) {
            PutKey(pb, entry.key);
            return 0;
        }
        if (!IndexNext(index, &entry)) return SetErrorCell(kErrNextFailed);
        if (index.endFlag()) return SetErrorCell(kErrNoRecno);
    }
    return SetErrorCell(kErrNextFailed);
}

int32_t KeyMessage(Channel &c, int16_t message, ParmBlock *pb) {
    if (!c.indexSlot) return SetErrorCell(kErrNoIndex);
    OpenIndex &index = c.index;
    if (message != DBM_INSERT_KEY && index.empty()) return SetErrorCell(kErrIndexEmpty);
    if (message == DBM_FIND_RECNO || message == DBM_COUNT_KEYS) {
        if (pb == nullptr) return SetErrorCell(kErrKeyText);
        ExactSearch(index);
        if (message == DBM_FIND_RECNO) return FindRecno(c, pb);
        // The first leaf failing is "first failed"; any later one "next failed". The descent
        // to the first leaf is repeated from the page buffers.
        uint32_t count = 0;
        if (!IndexFirst(index, nullptr)) return SetErrorCell(kErrFirstFailed);
        if (!IndexCountKeys(index, &count)) return SetErrorCell(kErrNextFailed);
        pb->recno = count;
        return 0;
    }
    std::string key;
    if (!CheckKey(index, pb, &key)) return ErrorCell();
    ExactSearch(index);
    switch (message) {
    case DBM_INSERT_KEY:
        index.settings().afterEqual = pb->afterEqual != 0;
        index.settings().duplicates = pb->duplicates != 0;
        if (!IndexInsert(index, pb->recno, key) || !index.WriteHeader()) return ErrorCell();
        pb->empty = 0;
        return 0;
    case DBM_DELETE_KEY:
        if (!IndexDelete(index, pb->recno, key, nullptr) || !index.WriteHeader()) return ErrorCell();
        pb->recno2 = uint32_t(index.FileBytes());
        pb->empty = index.empty() ? 1 : 0;
        return 0;
    case DBM_CHANGE_RECNO:
        return IndexChangeRecno(index, key, pb->recno, pb->recno2) ? 0 : ErrorCell();
    case DBM_SEEK_ENTRY:
        return IndexSeekEntry(index, key, pb->recno) ? 0 : ErrorCell();
    default: {  // DBM_SEEK_KEY
        IndexEntryText entry;
        if (!IndexSeek(index, key, ComparisonType::Equal, &entry)) return ErrorCell();
        pb->recno = entry.recno;
        return 0;
    }
    }
}

// One message, as RecordInterface gives it to the caller.
int32_t Message(int16_t channel, int16_t message, void *parm, void *name) {
    Interface &s = State();
    auto *pb = static_cast<ParmBlock *>(parm);
    ClearErrorCell();
    if (message == DBM_SAVE_CHANNEL) return s.current;
    if (message == DBM_SELECT_CHANNEL) {
        if (s.openCount > 0 && ValidChannel(channel)) s.current = channel;
        return channel;
    }
    // Any other message first makes its channel current when that channel has an index open.
    if (ValidChannel(channel) && channel != s.current && s.channels[channel].indexSlot) s.current = channel;
    if (message == DBM_INIT) return Init(channel, reinterpret_cast<uintptr_t>(name));
    if (message == DBM_STATUS) return s.navigationStatus;
    if (message == DBM_CREATE_INDEX) return CreateIndexMessage(pb, name);
    if (!ValidChannel(channel)) {
        // A channel outside the interface holds nothing and can take nothing.
        switch (message) {
        case DBM_OPEN_INDEX:
        case DBM_OPEN_TABLE: return SetErrorCell(kErrNoSlot);
        case DBM_CLOSE_INDEX:
        case DBM_CLOSE_TABLE: return SetErrorCell(kErrNothingOpen);
        case DBM_FIRST:
        case DBM_PREV:
        case DBM_NEXT:
        case DBM_LAST:
        case DBM_CURRENT:
            s.navigationStatus = kErrNoIndex;
            if (pb) pb->status = kErrNoIndex;
            SetErrorCell(kErrNoIndex);
            return 0;
        default: return message >= DBM_INSERT_KEY && message <= DBM_COUNT_KEYS ? SetErrorCell(kErrNoIndex) : 0;
        }
    }
    Channel &c = s.channels[channel];
    switch (message) {
    case DBM_OPEN_INDEX: return OpenIndexMessage(channel, pb, name);
    case DBM_CLOSE_INDEX: return CloseMessage(channel, true);
    case DBM_OPEN_TABLE: return OpenTableMessage(channel, name);
    case DBM_CLOSE_TABLE: return CloseMessage(channel, false);
    case DBM_INSERT_KEY:
    case DBM_DELETE_KEY:
    case DBM_CHANGE_RECNO:
    case DBM_SEEK_ENTRY:
    case DBM_SEEK_KEY:
    case DBM_FIND_RECNO:
    case DBM_COUNT_KEYS: return KeyMessage(c, message, pb);
    case DBM_FIRST:
    case DBM_PREV:
    case DBM_NEXT:
    case DBM_LAST:
    case DBM_CURRENT: return Navigate(c, message, pb);
    case DBM_KEY_EXPR: return KeyExpression(c, pb);
    default: return 0;
    }
}

// What a message reports when the C++ library found no memory for it: the navigation status of
// a failed step (65 to 69, the message's result 0), 0 for DBM_INIT, else 48. An index that a
// failed open left half attached is let go; every open file stays in its slot.
int32_t NoMemory(int16_t message, ParmBlock *pb) {
    Interface &s = State();
    for (Channel &c : s.channels)
        if (c.indexSlot == 0) c.index.Detach();
    if (message == DBM_INIT) {
        CloseEverything();
        return 0;
    }
    if (message >= DBM_FIRST && message <= DBM_CURRENT) {
        s.navigationStatus = int16_t(kErrFirstFailed + (message - DBM_FIRST));
        SetErrorCell(uint16_t(s.navigationStatus));
        if (pb) pb->status = s.navigationStatus;
        return 0;
    }
    return SetErrorCell(kErrNoMemory);
}

}  // namespace

int32_t RecordInterface(int16_t channel, int16_t message, void *parm, void *name) {
    // No exception leaves the interface: its caller is C.
    try {
        return Message(channel, message, parm, name);
    } catch (...) {
        return NoMemory(message, static_cast<ParmBlock *>(parm));
    }
}

void ReleaseRecordInterface() {
    CloseEverything();
    State().navigationStatus = 0;
}

int RecordInterfaceOpenCount() { return State().openCount; }

}  // namespace ts
