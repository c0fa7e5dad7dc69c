#include "tablestore/key_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "tablestore/error_cell.h"
#include "tablestore/index_internal.h"
#include "tablestore/values.h"

namespace ts {

namespace {

// An entry is W words: the key as words that compare unsigned as the keys compare, then the
// record number. So entries compare as word sequences, equal keys by record number.
//   character key: its bytes with the top bit flipped (signed order as unsigned; for a
//                  descending order every bit flipped), big-endian, zero-padded to whole words
//   number:        one word, the double's bits ordered (0 and -0 alike; descending: flipped)
template <int W>
struct Entry {
    uint64_t word[W];
};

template <int W>
void SortEntries(uint64_t *words, uint32_t n) {
    auto *e = reinterpret_cast<Entry<W> *>(words);
    std::sort(e, e + n, [](const Entry<W> &a, const Entry<W> &b) {
        for (int i = 0; i < W - 1; ++i)
            if (a.word[i] != b.word[i]) return a.word[i] < b.word[i];
        return a.word[W - 1] < b.word[W - 1];
    });
}

// Entries of 2 to kMaxWords words: a number, or a character key of up to 100 bytes.
constexpr uint32_t kMaxWords = (kMaxKeyLength + 7) / 8 + 1;
template <size_t... I>
constexpr auto SortersFor(std::index_sequence<I...>) {
    return std::array<void (*)(uint64_t *, uint32_t), sizeof...(I)>{&SortEntries<int(I) + 2>...};
}
constexpr auto kSorters = SortersFor(std::make_index_sequence<kMaxWords - 1>());

uint32_t WordsFor(const KeyKind &kind) {
    return kind.keyType != 0 ? 2 : (kind.keyLength + 7u) / 8u + 1u;
}

uint64_t OrderedWord(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value + 0.0);  // -0 + 0 is +0
    return bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
}

}  // namespace

bool KeySort::Handles(const KeyKind &kind) { return WordsFor(kind) <= kMaxWords; }

uint64_t KeySort::BytesFor(const KeyKind &kind, uint32_t count) {
    return uint64_t(count) * WordsFor(kind) * sizeof(uint64_t);
}

KeySort::KeySort(const KeyKind &kind, uint32_t count)
    : kind_(kind), capacity_(count), words_(WordsFor(kind)) {
    if (!Handles(kind) || BytesFor(kind, count) > UINT32_MAX) {
        SetErrorCell(kErrNoMemory);
        return;
    }
    entries_ = WorkBlock(std::max<uint32_t>(1, uint32_t(BytesFor(kind, count))));
}

void KeySort::Add(std::string_view text) {
    if (added_ == capacity_) {
        orderable_ = false;  // more keys than room: never given so by the callers
        return;
    }
    uint32_t recno = ++added_;
    uint64_t *entry = reinterpret_cast<uint64_t *>(entries_.data()) + size_t(recno - 1) * words_;
    entry[words_ - 1] = recno;
    if (kind_.keyType != 0) {
        double number = kind_.dateKey ? DateToDayNumber(text) : TextToNumber(text);
        // The tree compares a stored key at the index's decimals with a new key's own number.
        if (!(detail::ComparedKeyNumber(number, kind_.decimals, kind_.dateKey) == number)) orderable_ = false;
        uint64_t key = OrderedWord(number);
        entry[0] = kind_.order == KeyOrder::Descending ? ~key : key;
        return;
    }
    const uint8_t flip = kind_.order == KeyOrder::Ascending ? 0x80 : 0x7F;
    uint8_t bytes[kMaxWords * 8] = {};
    const size_t n = std::min<size_t>(text.size(), kind_.keyLength);
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = uint8_t(text[i]);
        if (c == 0) orderable_ = false;
        bytes[i] = uint8_t(c ^ flip);
    }
    // A shorter text is padded with blanks, as KeyFromText stores it.
    for (size_t i = n; i < kind_.keyLength; ++i) bytes[i] = uint8_t(' ' ^ flip);
    for (uint32_t w = 0; w + 1 < words_; ++w) {
        uint64_t word;
        std::memcpy(&word, bytes + 8 * w, 8);
        entry[w] = std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
}

bool KeySort::Sort() {
    if (!orderable_) return false;
    kSorters[words_ - 2](reinterpret_cast<uint64_t *>(entries_.data()), added_);
    return true;
}

uint32_t KeySort::Recno(uint32_t i) const {
    return uint32_t(reinterpret_cast<const uint64_t *>(entries_.data())[size_t(i) * words_ + words_ - 1]);
}

bool KeySort::MoveOrderTo(WorkBlock *recnos) {
    *recnos = WorkBlock(std::max<uint32_t>(1, added_ * uint32_t(sizeof(uint32_t))));
    if (!recnos->ok()) return false;
    auto *out = reinterpret_cast<uint32_t *>(recnos->data());
    for (uint32_t i = 0; i < added_; ++i) out[i] = Recno(i);
    entries_.reset();
    return true;
}

}  // namespace ts
