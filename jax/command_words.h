// Splitting a command line into words.
//
// The words are copied into one working block of (line length + 100) bytes; each is stored
// NUL-terminated and followed by six more zero bytes, room for a default extension. Only the
// blank (0x20) separates words. A single quote opens a quoted stretch that is copied as it
// stands, blanks included, up to the next quote; both quotes are dropped and the word goes on.
#pragma once
#include <cstdint>

#include "platform/memory.h"

namespace jax {

class CommandWords {
public:
    // Word positions the table holds: word 1 (the command) to word 11.
    static constexpr int kMaxWords = 11;

    CommandWords() = default;
    CommandWords(const CommandWords &) = delete;
    CommandWords &operator=(const CommandWords &) = delete;
    ~CommandWords() { Release(); }

    // Splits the line; gives 0, or 1 (empty or blank line), 48 (no memory for the block),
    // 50 (the line ends inside a quoted stretch), 52 (an empty quoted stretch).
    int16_t Split(const char *line);

    // The number of words found. Words after the eleventh are counted but not kept (the
    // commands use at most ten), so the block can never overflow however many words come.
    int count() const { return count_; }
    // Word n (1-based); an absent word reads as an empty text.
    char *word(int n);

    // Frees the working block; the words are gone afterwards.
    void Release();

private:
    plat::HGLOBAL block_ = 0;
    char *text_ = nullptr;
    char *words_[kMaxWords] = {};
    int count_ = 0;
    char absent_[8] = {};
};

}  // namespace jax
