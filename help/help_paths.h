// Where help files are found: the help directory of WIN.INI and the numbered help file table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace help {

// The numbered help files callers ask for (the catalogue asks for 3, the object library for 4).
inline constexpr int kHelpFileCount = 11;
inline constexpr int kCatalogueHelpFile = 3;
inline constexpr int kLibraryHelpFile = 4;

// The bare file name of help file `number`, or nullptr when there is none by that number.
const char *HelpFileName(int number);

// The help directory: key "Path2" of section "ArdVel" in WIN.INI with a backslash appended when
// it is not empty (also when it already ends in one); empty means the current directory.
std::string HelpDirectory();

// The help directory joined to help file `number`; nothing for a number outside the table.
std::optional<std::string> HelpFilePath(int number);

// The part of a path behind its last backslash, slash or colon.
std::string_view BaseName(std::string_view path);

}  // namespace help
