#include "script_words.h"

#include <cstdlib>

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
    if (text.empty()) return std::nullopt;
    const char *start = text.c_str();
    char *end = nullptr;
    bool negative = *start == '-';
    const char *digits = negative ? start + 1 : start;
    int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    if (base == 16) digits += 2;
    if (!*digits) return std::nullopt;
    long long value = std::strtoll(digits, &end, base);
    if (*end) return std::nullopt;
    return negative ? -value : value;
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
