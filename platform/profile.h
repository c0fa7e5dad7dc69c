// Profile strings of WIN.INI.
//
// WIN.INI is an ordinary INI file: the one the environment variable VEL_WININI names, else
// "WIN.INI" in the current directory (found without regard to case). Sections and keys match
// without regard to case; values keep their case, with blanks around them removed. Lines
// starting with ';' are comments. The file is read afresh on every call, so a change made by
// another program or a test is seen at once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// Copies the value of section/key (or `defaultValue` when absent) into buffer, truncated to
// size - 1 bytes and NUL-ended; gives the number of bytes copied without the NUL.
VELPLAT_API int GetProfileString(const char *section, const char *key, const char *defaultValue,
                                 char *buffer, int size);
// The same, as a string.
VELPLAT_API std::string ProfileString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue = {});
// Writes (or, with a null value, removes) a key; creates the file and the section as needed.
VELPLAT_API bool WriteProfileString(const char *section, const char *key, const char *value);
// The path of the WIN.INI in use.
VELPLAT_API std::string WinIniPath();

}  // namespace plat
