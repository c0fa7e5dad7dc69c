// Index operations: an OpenIndex is one index in use, with its header in memory, its position
// path, its end flag, its settings, its growth counter and (while INDEX builds) its page cache.
// The caller opens the file (OpenEngineFile, role Index) and keeps the handle; Attach takes it
// in. Every operation reports failure through the error cell and returns false at once.
//
// A damaged file never hangs or reads outside a page: a child of 0 where a child is needed, a
// page at or beyond nextFree, a count above keysPerPage, a tree deeper than the path holds, or a
// walk that visits more leaves than the file has pages each fail with 117.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/memory.h"
#include "tablestore/index_format.h"
#include "tablestore/values.h"

namespace ts {

enum class KeyOrder : uint8_t { Ascending, Descending };
enum class PatternKind : uint8_t { None, Prefix, Contains, Suffix };
// The comparison types of IndexSeek.
enum class ComparisonType : uint8_t {
    Equal = 1,
    NotEqual = 2,
    Less = 3,
    LessEqual = 4,
    Greater = 5,
    GreaterEqual = 6,
};

// Set by the caller before an operation.
struct IndexSettings {
    int16_t decimals = 0;     // digits of a numeric key turned back into text
    bool dateKey = false;     // the numeric key holds dates
    bool afterEqual = false;  // a new key goes after equal keys (else before them)
    bool duplicates = true;   // equal keys are allowed (else 164)
    bool fold = false;        // compare character keys without regard to case (LOCATE only)
    PatternKind pattern = PatternKind::None;
};

// One level of the position path: the page (a page number), the position (in a branch the
// child of entry position - 1 was taken; in the leaf the current entry is entry position - 1)
// and the page's count when the level was entered. The position is as wide as the count it is
// compared with, so that no count can wrap it.
struct PathLevel {
    uint32_t page = 0;
    uint32_t position = 0;
    uint32_t keyCount = 0;
};
static_assert(sizeof(PathLevel::position) == sizeof(PathLevel::keyCount));
// Levels the position path holds; a descent that would need more fails with 117.
inline constexpr int kPathLevels = 24;

// An entry as the operations give it back.
struct IndexEntryText {
    uint32_t recno = 0;
    std::string key;  // the key turned back into text (KeyToText)
};

class PageCache;

class OpenIndex {
public:
    OpenIndex();
    ~OpenIndex();
    OpenIndex(const OpenIndex &) = delete;
    OpenIndex &operator=(const OpenIndex &) = delete;

    // Takes in an open index file (positioned anywhere): allocates the 22-byte header buffer (48),
    // reads the header (150 when short or unsound), turns the cache off, clears the end flag,
    // sets the growth counter to 512 and measures the free space of the drive of `name`.
    bool Attach(plat::HFILE file, std::string_view name);
    // Frees the header, the page buffers and the cache; the file stays open (the caller's).
    // Pages still held by the cache are not written: call FlushPageCache first.
    void Detach();
    bool attached() const { return file_ != plat::kNoFile; }

    plat::HFILE file() const { return file_; }
    IndexHeader &header() { return header_; }
    const IndexHeader &header() const { return header_; }
    IndexSettings &settings() { return settings_; }
    const IndexSettings &settings() const { return settings_; }
    bool empty() const { return header_.root == 0; }
    bool endFlag() const { return endFlag_; }
    // The file's size as the header counts it: nextFree * 512.
    uint64_t FileBytes() const { return uint64_t(header_.nextFree) * kPageSize; }
    // Writes the 22 header bytes back at offset 0 (55 when short).
    bool WriteHeader();

    // ---- the position path: levels 0 (the root) to depth() (the leaf of the current entry) ----
    int depth() const { return depth_; }
    const PathLevel &level(int i) const { return path_[i]; }
    // Enters level `lvl` at `page` with that position and the page's count.
    void EnterLevel(int lvl, uint32_t page, uint32_t position, uint32_t keyCount) {
        path_[lvl] = {page, position, keyCount};
    }
    // The leaf of the current entry is at level `lvl`.
    void SetDepth(int lvl) { depth_ = lvl; }
    // Moves the position of level `lvl` by one entry or child.
    void StepForward(int lvl) { ++path_[lvl].position; }
    void StepBack(int lvl) { --path_[lvl].position; }
    void SetPosition(int lvl, uint32_t position) { path_[lvl].position = position; }
    void SetKeyCount(int lvl, uint32_t keyCount) { path_[lvl].keyCount = keyCount; }
    void SetLevelPage(int lvl, uint32_t page) { path_[lvl].page = page; }
    // A page moved from `from` to `to`: every level naming it follows.
    void RenamePathPage(uint32_t from, uint32_t to) {
        for (int i = 0; i <= depth_; ++i)
            if (path_[i].page == from) path_[i].page = to;
    }
    // The root collapsed onto its only child: every level moves up by one.
    void DropRootLevel() {
        for (int i = 0; i < depth_; ++i) path_[i] = path_[i + 1];
        --depth_;
    }

    // ---- the end flag: raised by a step past the last entry ----
    void RaiseEndFlag() { endFlag_ = true; }
    void ClearEndFlag() { endFlag_ = false; }

    // The page cache of an index build: `capacity` pages (below 3: off). 112 when its memory
    // cannot be had.
    bool EnablePageCache(int capacity);
    // Writes the header, then every page the cache holds in directory order; the cache stays on.
    bool FlushPageCache();
    void DisablePageCache();
    int pageCacheCapacity() const;

    // The growth counter and the free space it is compared with.
    uint64_t growthCounter() const { return growth_; }
    int64_t measuredFreeSpace() const { return freeSpace_; }

    // ---- used by the index operations ----
    // The page `page` into the buffer of path level `lvl` (read unless already there); nullptr
    // with 150 (short read), 117 (page out of range or count too high) or 48 (no buffer).
    uint8_t *LevelPage(int lvl, uint32_t page);
    // Reads a page into a kPageWork buffer of the caller's, through the cache when it is on.
    bool ReadPageInto(uint32_t page, uint8_t *buffer);
    // Writes a page: into the cache when it holds the page (and `cacheable`), else to the file;
    // every path buffer holding that page is brought up to date.
    bool StorePage(uint32_t page, const uint8_t *buffer, bool cacheable = true);
    // Adds a new page's 512 bytes to the growth counter; false with 46 when the counter would
    // reach the free space measured at attach.
    bool GrowByOnePage();

    // ---- the order: DetectOrder's answer, kept until the keys change ----
    // Fixes the order of an index being built (INDEX builds in the command's order, which its
    // first keys cannot tell): DetectOrder gives it for the index with keys, and neither the
    // first insert nor a delete changes it, until the index is attached again.
    void SetFixedOrder(KeyOrder order) {
        order_ = order;
        orderFixed_ = true;
    }
    bool orderFixed() const { return orderFixed_; }
    // A fixed order is a known order; any other is known from when it was learned until it is
    // forgotten.
    bool orderKnown() const { return orderFixed_ || orderKnown_; }
    KeyOrder order() const { return order_; }
    // What DetectOrder found, or the ascending order of a first key; a fixed order stays.
    void LearnOrder(KeyOrder order) {
        if (orderFixed_) return;
        order_ = order;
        orderKnown_ = true;
    }
    // The keys changed so that the order may have: DetectOrder looks again (unless fixed).
    void ForgetOrder() { orderKnown_ = false; }

private:
    bool CheckPage(const uint8_t *data);  // 117 when the count is above keysPerPage

    plat::HFILE file_ = plat::kNoFile;
    plat::HGLOBAL headerBlock_ = 0;
    IndexHeader header_;
    IndexSettings settings_;
    uint64_t growth_ = 0;
    int64_t freeSpace_ = 0;
    plat::HGLOBAL levelBlock_[kPathLevels] = {};
    uint8_t *levelData_[kPathLevels] = {};
    uint32_t levelPage_[kPathLevels] = {};  // 0: the buffer holds no page
    PageCache *cache_ = nullptr;
    bool orderFixed_ = false;
    PathLevel path_[kPathLevels];
    int depth_ = 0;
    bool endFlag_ = false;
    bool orderKnown_ = false;
    KeyOrder order_ = KeyOrder::Ascending;
};

// Creates an index file holding only its header page (CreateExclusive, role Index): root 0,
// nextFree 1, the sizes for keyLength, keyType, the expression and one space. 55 short write.
bool CreateIndexFile(std::string_view name, std::string_view expression, uint16_t keyLength,
                     uint16_t keyType);
// Writes that header page at offset 0 of an open empty file (55 short write).
bool WriteNewIndexHeaderPage(plat::HFILE file, std::string_view expression, uint16_t keyLength,
                             uint16_t keyType);

// Key text to the stored form (keyLength bytes into `stored`, which holds entrySize - 8), and
// back (a character key gives its keyLength bytes, a numeric one NumberToText with the
// decimals setting, a date DayNumberToDate).
void KeyFromText(const OpenIndex &index, std::string_view text, uint8_t *stored);
std::string KeyToText(const OpenIndex &index, const uint8_t *stored);
// Compares two key texts as the index orders them (CompareText with the fold setting, or
// CompareNumbers with the dateKey setting).
CompareResult CompareKeys(const OpenIndex &index, std::string_view a, std::string_view b);

// Descending when the first key is greater than the last. The pages down the left edge of the
// tree tell it (the first with two keys that differ), read into the level buffers a search
// descends through; where none can (or case folding is on) the ends of the tree are walked to.
// The answer is kept until a delete changes the keys.
bool DetectOrder(OpenIndex &index, KeyOrder *order);

bool IndexFirst(OpenIndex &index, IndexEntryText *entry);
bool IndexLast(OpenIndex &index, IndexEntryText *entry);
// Past the last entry: the last again, with the end flag raised (not an error).
bool IndexNext(OpenIndex &index, IndexEntryText *entry);
// Before the first entry: the first again.
bool IndexPrev(OpenIndex &index, IndexEntryText *entry);
bool IndexCurrent(OpenIndex &index, IndexEntryText *entry);

// The first entry in index order whose key satisfies the comparison with `value` (with the
// pattern kind of the settings, if any); 59 when none.
bool IndexSeek(OpenIndex &index, std::string_view value, ComparisonType type, IndexEntryText *entry);
// Makes the entry with that key and record number current; 59 when it does not exist.
bool IndexSeekEntry(OpenIndex &index, std::string_view key, uint32_t recno);
// Puts newRecno into the entry (key, recno) and writes its page back.
bool IndexChangeRecno(OpenIndex &index, std::string_view key, uint32_t recno, uint32_t newRecno);
// Inserts (recno, key): key text of keyLength characters for a character index. The header
// changes stay in memory; the caller writes them back.
bool IndexInsert(OpenIndex &index, uint32_t recno, std::string_view key);
// Removes (recno, key); the entry's neighbour becomes current and is given in *neighbour
// (recno 0 when the index became empty).
bool IndexDelete(OpenIndex &index, uint32_t recno, std::string_view key, IndexEntryText *neighbour);
// Adds up the counts of every leaf, left to right; afterwards the last entry is current.
bool IndexCountKeys(OpenIndex &index, uint32_t *count);

// Reads page `page` (512 bytes) into `buffer` (kPageWork bytes, the rest zeroed); 150 when short.
bool ReadPage(plat::HFILE file, uint32_t page, uint8_t *buffer);
// Writes the first 512 bytes of `buffer` as page `page`; 55 when short.
bool WritePage(plat::HFILE file, const uint8_t *buffer, uint32_t page);

// The page cache capacity INDEX uses for a table of `recordCount` records: the estimated tree
// pages (1 plus the sum of n = ceil(n / keysPerPage) from the record count down to 1) doubled,
// at most 120, and at most largestFree / 522 - 2. 0 (off) when that is below 3.
int PageCacheCapacityFor(uint32_t recordCount, uint16_t keysPerPage, uint32_t largestFree);

}  // namespace ts
