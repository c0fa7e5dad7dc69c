// Splitting a script line into words: blanks separate, "..." quotes (with \n, \t, \" and \\),
// a line whose first word starts with '#' is a comment.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velhost {

struct Word {
    std::string text;
    bool quoted = false;
};

// Gives nothing and sets *error when a quote is not closed.
std::optional<std::vector<Word>> SplitWords(const std::string &line, std::string *error);
// A number in decimal, or hexadecimal after 0x; negative with '-'.
std::optional<long long> ParseNumber(const std::string &text);
// The text with its escapes, quoted, for messages and the transcript.
std::string Quote(const std::string &text);

}  // namespace velhost
