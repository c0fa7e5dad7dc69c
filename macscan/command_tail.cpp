/*
 * Joins program arguments into a DOS-style command tail, picks the single file word out of it and
 * turns that word into a file name, adding the default extension where the word has no dot.
 */
#include "macscan/command_tail.h"

#include <algorithm>

namespace macscan {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string CommandTailFromArgs(std::span<const char *const> args) {
    std::string tail;
    for (const char *arg : args) {
        // The blank goes before the first argument too, since TakeFileWord skips everything up to
        // the first blank.
        tail += ' ';
        tail += arg;
    }
    return tail;
}

bool TakeFileWord(std::string_view tail, std::string_view *word) {
    size_t pos = 0;
    // The word must follow a blank: skip anything before the first one.
    while (pos < tail.size() && !IsBlank(tail[pos])) ++pos;
    while (pos < tail.size() && IsBlank(tail[pos])) ++pos;
    if (pos == tail.size()) return false;
    const size_t start = pos;
    while (pos < tail.size() && !IsBlank(tail[pos])) ++pos;
    // A view into the tail, so the tail's text must outlive the word.
    const std::string_view found = tail.substr(start, pos - start);
    while (pos < tail.size() && IsBlank(tail[pos])) ++pos;
    if (pos != tail.size()) return false;  // a second word
    *word = found;
    return true;
}

bool NeedsDefaultExtension(std::string_view word) { return word.find('.') == std::string_view::npos; }

bool MakeFileName(std::string_view word, char *buffer, size_t size) {
    const std::string_view extension = NeedsDefaultExtension(word) ? kDefaultExtension : std::string_view("");
    // The extra byte is for the NUL: MACRO with .HPX needs 5 + 4 + 1 = 10 bytes.
    if (word.size() + extension.size() + 1 > size) return false;
    char *end = std::copy(word.begin(), word.end(), buffer);
    end = std::copy(extension.begin(), extension.end(), end);
    *end = '\0';
    return true;
}

}  // namespace macscan
