// The index file itself: attaching an open file, its header, reading and writing pages, the
// growth counter, creating a new index, and turning keys into their stored form and back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dosdir.h"
#include "tablestore/engine_files.h"
#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_internal.h"
#include "tablestore/page_cache.h"

namespace ts {

bool ReadPage(plat::HFILE file, uint32_t page, uint8_t *buffer) {
    if (!ReadAt(file, uint64_t(page) * kPageSize, buffer, kPageSize, kErrIndexRead)) return false;
    std::memset(buffer + kPageSize, 0, kPageWork - kPageSize);
    return true;
}

bool WritePage(plat::HFILE file, const uint8_t *buffer, uint32_t page) {
    return WriteAt(file, uint64_t(page) * kPageSize, buffer, kPageSize, kErrWrite);
}

OpenIndex::OpenIndex() = default;
OpenIndex::~OpenIndex() { Detach(); }

bool OpenIndex::Attach(plat::HFILE file, std::string_view name) {
    Detach();
    headerBlock_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, kIndexHeaderSize);
    if (headerBlock_ == 0) {
        SetErrorCell(kErrNoMemory);
        return false;
    }
    auto *raw = static_cast<uint8_t *>(plat::GlobalLock(headerBlock_));
    if (!ReadAt(file, 0, raw, kIndexHeaderSize, kErrIndexRead)) {
        Detach();
        return false;
    }
    header_ = DecodeIndexHeader(raw);
    plat::GlobalUnlock(headerBlock_);
    // A header that disagrees with itself, or counts pages the file does not have, cannot be
    // worked with safely: it reads as a bad header.
    int64_t size = plat::FileSize(file);
    if (!IndexHeaderSound(header_) || size < int64_t(uint64_t(header_.nextFree) * kPageSize)) {
        SetErrorCell(kErrIndexRead);
        Detach();
        return false;
    }
    file_ = file;
    endFlag_ = false;
    orderKnown_ = false;
    orderFixed_ = false;
    depth_ = 0;
    for (auto &level : path_) level = PathLevel{};
    growth_ = kPageSize;
    freeSpace_ = DiskFreeBytes(name);
    return true;
}

void OpenIndex::Detach() {
    DisablePageCache();
    for (int i = 0; i < kPathLevels; ++i) {
        if (levelBlock_[i]) plat::GlobalFree(levelBlock_[i]);
        levelBlock_[i] = 0;
        levelData_[i] = nullptr;
        levelPage_[i] = 0;
    }
    if (headerBlock_) plat::GlobalFree(headerBlock_);
    headerBlock_ = 0;
    file_ = plat::kNoFile;
}

bool OpenIndex::WriteHeader() {
    uint8_t raw[kIndexHeaderSize];
    EncodeIndexHeader(header_, raw);
    if (headerBlock_) {
        if (auto *buffer = static_cast<uint8_t *>(plat::GlobalLock(headerBlock_))) {
            std::memcpy(buffer, raw, sizeof raw);
            plat::GlobalUnlock(headerBlock_);
        }
    }
    return WriteAt(file_, 0, raw, sizeof raw, kErrWrite);
}

bool OpenIndex::CheckPage(const uint8_t *data) {
    if (detail::Page(const_cast<uint8_t *>(data), header_.entrySize).count() > header_.keysPerPage) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    return true;
}

bool OpenIndex::ReadPageInto(uint32_t page, uint8_t *buffer) {
    if (page == 0 || page >= header_.nextFree) {
        SetErrorCell(kErrIndexDamaged);
        return false;
    }
    if (cache_) {
        uint8_t *held = cache_->Fetch(file_, page);
        if (held == nullptr) return false;
        // As from the file: the page's bytes, the room beyond them zero.
        std::memcpy(buffer, held, kPageSize);
        std::memset(buffer + kPageSize, 0, kPageWork - kPageSize);
    } else if (!ReadPage(file_, page, buffer)) {
        return false;
    }
    return CheckPage(buffer);
}

uint8_t *OpenIndex::LevelPage(int lvl, uint32_t page) {
    if (lvl < 0 || lvl >= kPathLevels) {
        SetErrorCell(kErrIndexDamaged);
        return nullptr;
    }
    if (levelData_[lvl] == nullptr) {
        levelBlock_[lvl] = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, kPageWork);
        if (levelBlock_[lvl] == 0) {
            SetErrorCell(kErrNoMemory);
            return nullptr;
        }
        levelData_[lvl] = static_cast<uint8_t *>(plat::GlobalLock(levelBlock_[lvl]));
        levelPage_[lvl] = 0;
    }
    // A page already in this level's buffer is the page as it stands (in the file or the
    // cache): every write of the index goes through StorePage, which keeps the buffers up to
    // date.
    if (levelPage_[lvl] == page && page != 0 && page < header_.nextFree) {
        if (cache_) cache_->Touch(page);
        return levelData_[lvl];
    }
    levelPage_[lvl] = 0;
    if (!ReadPageInto(page, levelData_[lvl])) return nullptr;
    levelPage_[lvl] = page;
    return levelData_[lvl];
}

bool OpenIndex::StorePage(uint32_t page, const uint8_t *buffer, bool cacheable) {
    for (int i = 0; i < kPathLevels; ++i)
        if (levelPage_[i] == page && levelData_[i] != buffer && levelData_[i] != nullptr)
            std::memcpy(levelData_[i], buffer, kPageWork);
    if (cache_) {
        if (uint8_t *held = cache_->Held(page)) {
            if (held != buffer) std::memcpy(held, buffer, kPageSize);
            if (cacheable) return true;
        }
    }
    if (!WritePage(file_, buffer, page)) {
        // The page on disk is unknown now: no buffer may stand for it.
        for (int i = 0; i < kPathLevels; ++i)
            if (levelPage_[i] == page) levelPage_[i] = 0;
        return false;
    }
    // A new page is written at once; the cache keeps a copy so that its next use reads nothing.
    return cache_ == nullptr || cacheable || cache_->Adopt(file_, page, buffer);
}

bool OpenIndex::GrowByOnePage() {
    if (int64_t(growth_ + kPageSize) >= freeSpace_) {
        SetErrorCell(kErrDiskFull);
        return false;
    }
    growth_ += kPageSize;
    return true;
}

bool OpenIndex::EnablePageCache(int capacity) {
    DisablePageCache();
    if (capacity < 3) return true;
    auto *cache = new PageCache(capacity);
    if (!cache->ok()) {
        delete cache;
        SetErrorCell(kErrCacheMemory);
        return false;
    }
    cache_ = cache;
    // Buffers filled before the cache was on must not stand in for cached pages.
    for (auto &page : levelPage_) page = 0;
    return true;
}

bool OpenIndex::FlushPageCache() {
    if (!WriteHeader()) return false;
    return cache_ == nullptr || cache_->WriteAll(file_);
}

void OpenIndex::DisablePageCache() {
    delete cache_;
    cache_ = nullptr;
}

int OpenIndex::pageCacheCapacity() const { return cache_ ? cache_->capacity() : 0; }

int PageCacheCapacityFor(uint32_t recordCount, uint16_t keysPerPage, uint32_t largestFree) {
    if (keysPerPage == 0) return 0;
    uint64_t pages = 1;
    uint64_t n = recordCount;
    while (n > 1) {
        n = (n + keysPerPage - 1) / keysPerPage;
        pages += n;
    }
    uint64_t estimate = std::min<uint64_t>(pages * 2, 120);
    int64_t byMemory = int64_t(largestFree / 522) - 2;
    int64_t capacity = std::min<int64_t>(int64_t(estimate), byMemory);
    return capacity < 3 ? 0 : int(capacity);
}

bool CreateIndexFile(std::string_view name, std::string_view expression, uint16_t keyLength,
                     uint16_t keyType) {
    plat::FileGuard file(OpenEngineFile(name, OpenMode::CreateExclusive, FileRole::Index));
    if (!file.valid()) return false;
    if (WriteNewIndexHeaderPage(file.get(), expression, keyLength, keyType)) return true;
    // An index without its whole header page is no index: it does not stay behind.
    file.reset();
    plat::DeleteFile(name);
    return false;
}

bool WriteNewIndexHeaderPage(plat::HFILE file, std::string_view expression, uint16_t keyLength,
                             uint16_t keyType) {
    uint8_t page[kPageSize] = {};
    EncodeIndexHeader(NewIndexHeader(keyLength, keyType), page);
    size_t n = std::min<size_t>(expression.size(), kExpressionSize - 1);
    std::memcpy(page + kExpressionOffset, expression.data(), n);
    page[kExpressionOffset + n] = ' ';
    return WritePage(file, page, 0);
}

void KeyFromText(const OpenIndex &index, std::string_view text, uint8_t *stored) {
    const IndexHeader &h = index.header();
    std::memset(stored, 0, h.entrySize - 8);
    if (h.keyType == 0) {
        size_t n = std::min<size_t>(text.size(), h.keyLength);
        std::memcpy(stored, text.data(), n);
        std::memset(stored + n, ' ', h.keyLength - n);
        return;
    }
    double value = index.settings().dateKey ? DateToDayNumber(text) : TextToNumber(text);
    plat::StoreF64(stored, value);
}

std::string KeyToText(const OpenIndex &index, const uint8_t *stored) {
    const IndexHeader &h = index.header();
    if (h.keyType == 0) return std::string(reinterpret_cast<const char *>(stored), h.keyLength);
    double value = plat::LoadF64(stored);
    if (index.settings().dateKey) return DayNumberToDate(value);
    return NumberToText(value, index.settings().decimals);
}

CompareResult CompareKeys(const OpenIndex &index, std::string_view a, std::string_view b) {
    if (index.header().keyType == 0) return CompareText(a, b, index.settings().fold);
    return CompareNumbers(a, b, index.settings().dateKey);
}

namespace detail {

Probe MakeProbe(const OpenIndex &index, std::string_view text) {
    Probe probe;
    probe.text = text;
    if (index.header().keyType != 0)
        probe.number = index.settings().dateKey ? DateToDayNumber(text) : TextToNumber(text);
    return probe;
}

void StoreProbe(const OpenIndex &index, const Probe &probe, uint8_t *stored) {
    if (index.header().keyType == 0) {
        KeyFromText(index, probe.text, stored);
        return;
    }
    std::memset(stored, 0, index.header().entrySize - 8);
    plat::StoreF64(stored, probe.number);  // the number KeyFromText reads from the same text
}

// The number a stored numeric key compares as: its text form read back, so that keys compare
// at the precision of the index's decimals.
double ComparedKeyNumber(double value, int16_t decimalsSetting, bool dateKey) {
    if (dateKey) {
        int32_t y, m, d;
        DayNumberParts(value, &y, &m, &d);
        // Within these ranges the text "YYYYMMDD" reads back as the same three numbers.
        if (y >= 0 && y <= 9999 && m >= 0 && m <= 99 && d >= 0 && d <= 99) return DayNumber(y, m, d);
        return DateToDayNumber(DayNumberToDate(value));
    }
    // Rounding to the decimals and reading the text back is rounding to a whole number of
    // hundredths (say) and dividing, which IEEE division does exactly as the text reading does.
    // Where the scaled value lies near a half, the few bits lost in scaling could tip it: those
    // go the long way through the text.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    int decimals = decimalsSetting < 0 ? 0 : decimalsSetting;
    if (decimals <= 9) {
        double scaled = value * kPow10[decimals];
        if (std::fabs(scaled) < 1099511627776.0) {  // 2^40: the scaling error stays below 2^-12
            double whole = std::floor(scaled);
            double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-3) return (fraction > 0.5 ? whole + 1 : whole) / kPow10[decimals];
        }
    }
    char text[kNumberTextSize];
    size_t n = NumberTextInto(text, value, decimalsSetting);
    return TextToNumber(std::string_view(text, n));
}

CompareResult CompareStoredByText(const OpenIndex &index, const uint8_t *stored, const Probe &value) {
    double k = ComparedKeyNumber(plat::LoadF64(stored), index.settings().decimals, index.settings().dateKey);
    return {!(k > value.number), k == value.number};
}

void TakeEntry(const OpenIndex &index, const Page &leaf, uint32_t i, IndexEntryText *entry) {
    if (entry == nullptr) return;
    entry->recno = leaf.recno(i);
    // A character key goes into the text the entry already has (a walk reuses its room).
    if (index.header().keyType == 0)
        entry->key.assign(reinterpret_cast<const char *>(leaf.key(i)), index.header().keyLength);
    else
        entry->key = KeyToText(index, leaf.key(i));
}

}  // namespace detail
}  // namespace ts
