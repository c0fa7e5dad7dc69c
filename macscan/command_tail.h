// The command tail of MACSCAN: one word, the macro file name.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace macscan {

inline constexpr std::string_view kDefaultExtension = ".HPX";

// The command tail DOS would hand the program: every argument behind a blank of its own.
std::string CommandTailFromArgs(std::span<const char *const> args);

// The file word of a command tail: the first run of non-blank characters that follows a blank.
// false when the tail holds no word or more than one. Blanks are spaces and tabs.
bool TakeFileWord(std::string_view tail, std::string_view *word);

// Whether the default extension goes behind `word`: it holds no "." anywhere.
bool NeedsDefaultExtension(std::string_view word);

// Writes the file name (the word, with the default extension when it needs one) into `buffer`
// as a NUL-terminated string; false, with nothing written, when it does not fit in `size`
// bytes.
bool MakeFileName(std::string_view word, char *buffer, size_t size);

}  // namespace macscan
