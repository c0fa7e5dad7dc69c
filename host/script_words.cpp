#include "script_words.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace velhost {

namespace {

// Reads a quoted part whose opening quote stands just before line[i], up to its closing quote,
// into `out` with the escapes \n, \t, \r and \<char>; false when the quote is not closed.
bool ReadQuoted(const std::string &line, size_t &i, std::string &out) {
    while (i < line.size()) {
        char q = line[i++];
        if (q == '"') return true;
        if (q == '\\' && i < line.size()) {
            char e = line[i++];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        } else {
            out += q;
        }
    }
    return false;
}

}  // namespace

std::optional<std::vector<Word>> SplitWords(const std::string &line, std::string *error) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' && words.empty()) break;  // a comment line
        Word w;
        if (c == '"') {
            w.quoted = true;
            ++i;
            if (!ReadQuoted(line, i, w.text)) {
                *error = "a quote is not closed";
                return std::nullopt;
            }
        } else {
            // A quoted part inside a word (s:"two words") belongs to the word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] != '"') {
                    w.text += line[i++];
                    continue;
                }
                ++i;
                if (!ReadQuoted(line, i, w.text)) {
                    *error = "a quote is not closed";
                    return std::nullopt;
                }
            }
        }
        words.push_back(w);
    }
    return words;
}

std::optional<long long> ParseNumber(const std::string &text) {
    std::string_view digits = text;
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    int base = 10;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // Digits only (no second sign, no blanks), and a value a long long holds: anything else is
    // not a number, rather than a number saturated or wrapped into some other one.
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    constexpr unsigned long long kMost = std::numeric_limits<long long>::max();
    if (!negative) {
        if (magnitude > kMost) return std::nullopt;
        return static_cast<long long>(magnitude);
    }
    if (magnitude > kMost + 1) return std::nullopt;
    return magnitude == kMost + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
}

std::string Quote(const std::string &text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

}  // namespace velhost
