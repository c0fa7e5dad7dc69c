// Inside the index layer: page access over a kPageWork buffer, the search value prepared once
// per operation, and the descents the operations share.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/endian.h"
#include "tablestore/index.h"
#include "tablestore/values.h"

namespace ts::detail {

// A tree page in memory. Entry i starts at 4 + i * entrySize; entries up to keysPerPage + 1
// lie inside the kPageWork buffer (the one extra serves a split).
class Page {
public:
    Page(uint8_t *data, uint32_t entrySize) : data_(data), es_(entrySize) {}
    uint8_t *data() const { return data_; }
    uint32_t count() const { return plat::LoadU32(data_); }
    void setCount(uint32_t n) { plat::StoreU32(data_, n); }
    uint8_t *entry(uint32_t i) const { return data_ + 4 + i * es_; }
    uint32_t child(uint32_t i) const { return plat::LoadU32(entry(i)); }
    void setChild(uint32_t i, uint32_t page) { plat::StoreU32(entry(i), page); }
    uint32_t recno(uint32_t i) const { return plat::LoadU32(entry(i) + 4); }
    void setRecno(uint32_t i, uint32_t r) { plat::StoreU32(entry(i) + 4, r); }
    uint8_t *key(uint32_t i) const { return entry(i) + 8; }
    void setKey(uint32_t i, const uint8_t *stored) { std::memcpy(key(i), stored, es_ - 8); }
    bool leaf() const { return child(0) == 0; }
    // Moves entries [from, from + n) by `by` entries (either way).
    void move(uint32_t from, uint32_t n, int by) {
        std::memmove(entry(uint32_t(int(from) + by)), entry(from), size_t(n) * es_);
    }
    void zeroFrom(uint32_t i) {
        uint32_t offset = 4 + i * es_;
        if (offset < kPageWork) std::memset(data_ + offset, 0, kPageWork - offset);
    }
    void zeroEntry(uint32_t i) { std::memset(entry(i), 0, es_); }

private:
    uint8_t *data_;
    uint32_t es_;
};

// The value an operation compares keys with: its text (the caller's, which outlives the
// operation) and, for a numeric index, its number.
struct Probe {
    std::string_view text;
    double number = 0;
};
Probe MakeProbe(const OpenIndex &index, std::string_view text);
// The probe in stored form, as KeyFromText gives it for the probe's text.
void StoreProbe(const OpenIndex &index, const Probe &probe, uint8_t *stored);
// The number a stored numeric key `value` compares as: its text form at the index's decimals
// (or as a date) read back.
double ComparedKeyNumber(double value, int16_t decimals, bool dateKey);
// A stored numeric key compared with the probe at the precision of its text (its decimals).
CompareResult CompareStoredByText(const OpenIndex &index, const uint8_t *stored, const Probe &value);

// The stored key K compared with the probe V: whether K <= V and whether they are equal.
inline CompareResult CompareStored(const OpenIndex &index, const uint8_t *stored, const Probe &value) {
    const IndexHeader &h = index.header();
    const IndexSettings &s = index.settings();
    if (h.keyType == 0)
        return CompareText(std::string_view(reinterpret_cast<const char *>(stored), h.keyLength),
                           value.text, s.fold);
    // A key more than one unit of the last decimal away from the value compares as the stored
    // number does: rounding to the decimals moves it by half a unit at most. Only keys near
    // the value take the way through their text precision.
    if (!s.dateKey && s.decimals >= 0 && s.decimals <= 9) {
        static constexpr double kUnit[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
        double raw = plat::LoadF64(stored);
        double unit = kUnit[s.decimals];
        // Within 2^40 units the rounded key lies within half a unit (and a sliver) of the stored one.
        if (std::fabs(raw) < 1099511627776.0 * unit) {
            if (raw - value.number > unit) return {false, false};
            if (value.number - raw > unit) return {true, false};
        }
    }
    return CompareStoredByText(index, stored, value);
}

// DetectOrder for a search of `toward` (strict: for keys above it): where the pages cannot tell
// the order on the way down, it goes where an ascending search for that value goes, so that the
// search reads no page twice. Without a value, as DetectOrder.
bool DetectOrderToward(OpenIndex &index, const Probe *toward, bool strict, KeyOrder *order);

// Fills *entry from entry i of a leaf page.
void TakeEntry(const OpenIndex &index, const Page &leaf, uint32_t i, IndexEntryText *entry);

// Descends from `page` at level `lvl` to the first (or last) leaf entry below it, setting the
// path as IndexFirst (IndexLast) does. false with 117, 150 or 48.
bool DescendFirst(OpenIndex &index, int lvl, uint32_t page);
bool DescendLast(OpenIndex &index, int lvl, uint32_t page);
// The current entry after a descent or step (the leaf at the deepest level).
bool CurrentEntry(OpenIndex &index, IndexEntryText *entry);

// Upper bound on the entries a walk may visit before the file is taken as damaged (a cycle or a
// page reached twice).
inline uint64_t WalkLimit(const OpenIndex &index) {
    return uint64_t(index.header().nextFree) * index.header().keysPerPage + 1;
}

}  // namespace ts::detail
