#include "tablestore/key_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tablestore/error_cell.h"
#include "tablestore/index_internal.h"
#include "tablestore/values.h"

namespace ts {

namespace {

// A character key as bytes that compare unsigned as the key's bytes compare signed (each byte
// with its top bit flipped; for a descending order every bit flipped), the first 16 of them in
// the entry as two big-endian words, the rest in the key block.
struct CharEntry {
    uint64_t head0, head1;
    uint32_t recno, unused;
};
// A number as a word that compares unsigned as the numbers compare (0 and -0 alike).
struct NumberEntry {
    uint64_t key;
    uint32_t recno, unused;
};
static_assert(sizeof(CharEntry) == 24 && sizeof(NumberEntry) == 16);

constexpr uint32_t kHeadBytes = 16;

uint64_t BigEndianWord(const uint8_t *bytes) {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = w << 8 | bytes[i];
    return w;
}

uint64_t OrderedWord(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value + 0.0);  // -0 + 0 is +0
    return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
}

}  // namespace

uint64_t KeySort::BytesFor(const KeyKind &kind, uint32_t count) {
    if (kind.keyType != 0) return uint64_t(count) * sizeof(NumberEntry);
    uint32_t tail = kind.keyLength > kHeadBytes ? kind.keyLength - kHeadBytes : 0;
    return uint64_t(count) * (sizeof(CharEntry) + tail);
}

KeySort::KeySort(const KeyKind &kind, uint32_t count) : kind_(kind), capacity_(count) {
    if (BytesFor(kind, count) > UINT32_MAX) {
        SetErrorCell(kErrNoMemory);
        return;
    }
    if (kind.keyType != 0) {
        entries_ = WorkBlock(std::max<uint32_t>(1, count * uint32_t(sizeof(NumberEntry))));
        return;
    }
    tail_ = kind.keyLength > kHeadBytes ? kind.keyLength - kHeadBytes : 0;
    entries_ = WorkBlock(std::max<uint32_t>(1, count * uint32_t(sizeof(CharEntry))));
    if (entries_.ok()) keys_ = WorkBlock(std::max<uint32_t>(1, count * tail_));
}

void KeySort::Add(std::string_view text) {
    if (added_ == capacity_) {
        orderable_ = false;  // more keys than room: never given so by the callers
        return;
    }
    uint32_t recno = ++added_;
    if (kind_.keyType != 0) {
        double number = kind_.dateKey ? DateToDayNumber(text) : TextToNumber(text);
        // The tree compares a stored key at the index's decimals with a new key's own number.
        if (!(detail::ComparedKeyNumber(number, kind_.decimals, kind_.dateKey) == number)) orderable_ = false;
        uint64_t key = OrderedWord(number);
        if (kind_.order == KeyOrder::Descending) key = ~key;
        reinterpret_cast<NumberEntry *>(entries_.data())[recno - 1] = {key, recno, 0};
        return;
    }
    const uint8_t flip = kind_.order == KeyOrder::Ascending ? 0x80 : 0x7F;
    uint8_t head[kHeadBytes] = {};
    uint8_t *tail = keys_.data() + size_t(recno - 1) * tail_;
    const size_t n = std::min<size_t>(text.size(), kind_.keyLength);
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = uint8_t(text[i]);
        if (c == 0) orderable_ = false;
        (i < kHeadBytes ? head[i] : tail[i - kHeadBytes]) = uint8_t(c ^ flip);
    }
    // A shorter text is padded with blanks, as KeyFromText stores it.
    for (size_t i = n; i < kind_.keyLength; ++i)
        (i < kHeadBytes ? head[i] : tail[i - kHeadBytes]) = uint8_t(' ' ^ flip);
    reinterpret_cast<CharEntry *>(entries_.data())[recno - 1] = {BigEndianWord(head), BigEndianWord(head + 8),
                                                                 recno, 0};
}

bool KeySort::Sort() {
    if (!orderable_) return false;
    if (kind_.keyType != 0) {
        auto *e = reinterpret_cast<NumberEntry *>(entries_.data());
        std::sort(e, e + added_, [](const NumberEntry &a, const NumberEntry &b) {
            return a.key != b.key ? a.key < b.key : a.recno < b.recno;
        });
        return true;
    }
    auto *e = reinterpret_cast<CharEntry *>(entries_.data());
    const uint8_t *keys = keys_.data();
    const uint32_t tail = tail_;
    std::sort(e, e + added_, [keys, tail](const CharEntry &a, const CharEntry &b) {
        if (a.head0 != b.head0) return a.head0 < b.head0;
        if (a.head1 != b.head1) return a.head1 < b.head1;
        if (tail > 0) {
            int c = std::memcmp(keys + size_t(a.recno - 1) * tail, keys + size_t(b.recno - 1) * tail, tail);
            if (c != 0) return c < 0;
        }
        return a.recno < b.recno;
    });
    return true;
}

uint32_t KeySort::Recno(uint32_t i) const {
    if (kind_.keyType != 0) return reinterpret_cast<const NumberEntry *>(entries_.data())[i].recno;
    return reinterpret_cast<const CharEntry *>(entries_.data())[i].recno;
}

}  // namespace ts
