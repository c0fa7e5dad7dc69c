/*
 * Cuts a command line into words in a single pass, writing them one behind another into a block
 * the object owns. Pointers from word() lead into that block and end with the next Split or
 * Release.
 */
#include "jax/command_words.h"

#include <cstring>

#include "jax/result_codes.h"
#include "tablestore/error_cell.h"

namespace jax {

namespace {
constexpr int kSpareZeros = 7;  // the word's own NUL and six more
}

int16_t CommandWords::Split(const char *line) {
    Release();
    size_t length = line == nullptr ? 0 : std::strlen(line);
    if (length == 0) return kErrEmptyLine;
    // The 100 extra bytes cover the padding: eleven kept words with seven zeros each need 77, and
    // the characters themselves never exceed the line length.
    block_ = plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                               static_cast<uint32_t>(length + 100));
    if (block_ == 0) return ts::kErrNoMemory;
    text_ = static_cast<char *>(plat::GlobalLock(block_));
    if (text_ == nullptr) return ts::kErrNoMemory;

    char *out = text_;
    const char *p = line;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '\0') return count_ == 0 ? kErrEmptyLine : 0;
        // A word past the eleventh is still walked (its quotes still count) but not kept.
        bool keep = count_ < kMaxWords;
        char *start = out;
        // A quote may open in the middle of a word, so ab'c d'e becomes the one word abc de.
        while (*p != '\0' && *p != ' ') {
            if (*p != '\'') {
                if (keep) *out++ = *p;
                ++p;
                continue;
            }
            ++p;  // the opening quote
            if (*p == '\'') return kErrEmptyQuote;
            while (*p != '\'') {
                if (*p == '\0') return kErrOpenQuote;
                if (keep) *out++ = *p;
                ++p;
            }
            ++p;  // the closing quote
        }
        if (keep) {
            std::memset(out, 0, kSpareZeros);
            out += kSpareZeros;
            words_[count_] = start;
        }
        ++count_;
    }
}

char *CommandWords::word(int n) {
    // Each absent word shares one buffer, zeroed again on every call because callers may write to
    // the text they get.
    if (n < 1 || n > count_ || n > kMaxWords) {
        std::memset(absent_, 0, sizeof absent_);
        return absent_;
    }
    return words_[n - 1];
}

void CommandWords::Release() {
    if (block_ != 0) {
        plat::GlobalUnlock(block_);
        plat::GlobalFree(block_);
    }
    block_ = 0;
    text_ = nullptr;
    count_ = 0;
    for (char *&w : words_) w = nullptr;
}

}  // namespace jax
