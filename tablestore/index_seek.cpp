// Finding entries: by comparison with a value, by text pattern, and by key and record number.
#include <algorithm>

#include "tablestore/error_cell.h"
#include "tablestore/index.h"
#include "tablestore/index_internal.h"

namespace ts {
using detail::Page;

namespace {

bool Satisfies(ComparisonType type, CompareResult r) {
    switch (type) {
    case ComparisonType::Equal: return r.equal;
    case ComparisonType::NotEqual: return !r.equal;
    case ComparisonType::Less: return r.less();
    case ComparisonType::LessEqual: return r.lessOrEqual;
    case ComparisonType::Greater: return r.greater();
    case ComparisonType::GreaterEqual: return !r.less();
    }
    return false;
}

// Where the descent stops in a page: the first key K that meets the rule for the type and
// order (K compared with the value V).
bool Stops(ComparisonType type, KeyOrder order, CompareResult r) {
    bool ascending = order == KeyOrder::Ascending;
    switch (type) {
    case ComparisonType::Equal: return ascending ? !r.less() : r.lessOrEqual;
    case ComparisonType::NotEqual: return !r.equal;
    case ComparisonType::Less: return r.less();
    case ComparisonType::LessEqual: return r.lessOrEqual;
    case ComparisonType::Greater: return r.greater();
    case ComparisonType::GreaterEqual: return !r.less();
    }
    return false;
}

// The first keyed entry of the page that stops the descent, or count when none does. In a
// sound page the keys are in order and every rule but "not equal" holds from some entry on, so
// halving finds the same entry as a scan from the front.
uint32_t FirstStop(const OpenIndex &index, const Page &p, ComparisonType type, KeyOrder order,
                   const detail::Probe &value) {
    uint32_t count = p.count();
    auto stops = [&](uint32_t i) { return Stops(type, order, detail::CompareStored(index, p.key(i), value)); };
    if (type == ComparisonType::NotEqual) {
        for (uint32_t i = 0; i < count; ++i)
            if (stops(i)) return i;
        return count;
    }
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (stops(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

bool PatternMatches(PatternKind kind, std::string_view key, std::string_view value) {
    switch (kind) {
    case PatternKind::Prefix:
    case PatternKind::Suffix: return key.substr(0, value.size()) == value;
    case PatternKind::Contains: return key.find(value) != std::string_view::npos;
    case PatternKind::None: break;
    }
    return false;
}

bool PatternSatisfies(const OpenIndex &index, ComparisonType type, std::string key,
                      std::string_view value) {
    const IndexSettings &s = index.settings();
    if (s.fold) LowerInPlace(key);
    if (s.pattern == PatternKind::Suffix) std::reverse(key.begin(), key.end());
    // A character key ends at its first zero byte, as every text does.
    key.resize(std::min(key.size(), key.find('\0')));
    if (type == ComparisonType::Equal) return PatternMatches(s.pattern, key, value);
    if (type == ComparisonType::NotEqual) return !PatternMatches(s.pattern, key, value);
    // Ordered types come with the prefix kind only: the key over the value's length.
    std::string_view head = std::string_view(key).substr(0, value.size());
    return Satisfies(type, CompareText(head, value, false));
}

bool PatternSeek(OpenIndex &index, std::string_view value, ComparisonType type, IndexEntryText *out) {
    IndexEntryText entry;
    if (!IndexFirst(index, &entry)) return false;
    index.ClearEndFlag();
    uint64_t limit = detail::WalkLimit(index);
    for (uint64_t visited = 0;; ++visited) {
        if (PatternSatisfies(index, type, entry.key, value)) {
            if (out) *out = entry;
            return true;
        }
        if (visited > limit) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        if (!IndexNext(index, &entry)) return false;
        if (index.endFlag()) break;
    }
    SetErrorCell(kErrNoEntry);
    return false;
}

}  // namespace

bool IndexSeek(OpenIndex &index, std::string_view value, ComparisonType type, IndexEntryText *out) {
    if (index.empty()) {
        SetErrorCell(kErrIndexEmpty);
        return false;
    }
    bool lowSide = type == ComparisonType::Less || type == ComparisonType::LessEqual;
    bool highSide = type == ComparisonType::Greater || type == ComparisonType::GreaterEqual;
    detail::Probe probe = detail::MakeProbe(index, value);
    // In an ascending index a search for the value descends toward it; the others start at the
    // first entry, down the left edge.
    bool descends = index.settings().pattern == PatternKind::None &&
                    (type == ComparisonType::Equal || highSide);
    KeyOrder order;
    if (!detail::DetectOrderToward(index, descends ? &probe : nullptr, type == ComparisonType::Greater, &order))
        return false;
    if (index.settings().pattern != PatternKind::None) return PatternSeek(index, value, type, out);

    bool ascending = order == KeyOrder::Ascending;
    if ((ascending && lowSide) || (!ascending && highSide)) {
        // The first entry satisfies or nothing does.
        IndexEntryText first;
        if (!IndexFirst(index, &first)) return false;
        if (!Satisfies(type, CompareKeys(index, first.key, value))) {
            SetErrorCell(kErrNoEntry);
            return false;
        }
        if (out) *out = first;
        return true;
    }
    // "Not equal": the first entry when it differs, else the first entry past the run of equal
    // keys at the front. (Stopping a descent at the first separator that differs would skip a
    // differing key in front of an equal separator.)
    ComparisonType rule = type;
    if (type == ComparisonType::NotEqual) {
        IndexEntryText first;
        if (!IndexFirst(index, &first)) return false;
        if (!CompareKeys(index, first.key, value).equal) {
            if (out) *out = first;
            return true;
        }
        rule = ascending ? ComparisonType::Greater : ComparisonType::Less;
    }

    uint32_t page = index.header().root;
    for (int lvl = 0;; ++lvl) {
        uint8_t *data = index.LevelPage(lvl, page);
        if (data == nullptr) return false;
        Page p(data, index.header().entrySize);
        uint32_t count = p.count();
        uint32_t taken = FirstStop(index, p, rule, order, probe);
        if (!p.leaf()) {
            index.EnterLevel(lvl, page, taken + 1, count);
            page = p.child(taken);
            if (page == 0) {
                SetErrorCell(kErrIndexDamaged);
                return false;
            }
            continue;
        }
        if (count == 0) {
            SetErrorCell(kErrIndexDamaged);
            return false;
        }
        index.SetDepth(lvl);
        index.EnterLevel(lvl, page, taken == count ? count : taken + 1, count);
        if (taken == count) {
            SetErrorCell(kErrNoEntry);
            return false;
        }
        if (type == ComparisonType::Equal &&
            !detail::CompareStored(index, p.key(taken), probe).equal) {
            SetErrorCell(kErrNoEntry);
            return false;
        }
        detail::TakeEntry(index, p, taken, out);
        return true;
    }
}

bool IndexSeekEntry(OpenIndex &index, std::string_view key, uint32_t recno) {
    IndexEntryText entry;
    if (!IndexSeek(index, key, ComparisonType::Equal, &entry)) {
        if (ErrorCell() == kErrNoEntry || ErrorCell() == kErrIndexEmpty) SetErrorCell(kErrNoEntry);
        return false;
    }
    if (entry.recno == recno) return true;
    index.ClearEndFlag();
    uint64_t limit = detail::WalkLimit(index);
    for (uint64_t visited = 0;; ++visited) {
        if (visited > limit) {
            SetErrorCell(kErrIndexDamaged);  // more entries than the file can hold: a cycle
            return false;
        }
        if (!IndexNext(index, &entry)) return false;
        if (index.endFlag()) break;
        CompareResult r = CompareKeys(index, entry.key, key);
        if (entry.recno == recno && r.equal) return true;
        if (!r.equal) {
            // Past the run of equal keys nothing can match: stand where a walk to the end
            // would have left the position, on the last entry with the end flag raised.
            index.RaiseEndFlag();
            if (!IndexLast(index, nullptr)) return false;
            break;
        }
    }
    SetErrorCell(kErrNoEntry);
    return false;
}

bool IndexChangeRecno(OpenIndex &index, std::string_view key, uint32_t recno, uint32_t newRecno) {
    if (!IndexSeekEntry(index, key, recno)) return false;
    const PathLevel &leafLevel = index.level(index.depth());
    uint8_t *data = index.LevelPage(index.depth(), leafLevel.page);
    if (data == nullptr) return false;
    Page leaf(data, index.header().entrySize);
    leaf.setRecno(leafLevel.position - 1u, newRecno);
    return index.StorePage(leafLevel.page, data);
}

}  // namespace ts
