// Calling an export of a library as a host would: the library is loaded by file name (and stays
// loaded for the rest of the run), the arguments keep their widths.
//
// Arguments: w:N a 16-bit value, l:N a 32-bit value, s:"TEXT" a pointer to a NUL-ended copy of
// the text, b:NAME:SIZE a pointer to a zeroed buffer of SIZE bytes kept under NAME, p:N a
// pointer whose value is N, and `host` the host window (16 bits). N may be $host or $result.
// After the arguments "-> TYPE" names the result: w (16 bits), i (signed 16 bits), l (32 bits,
// the default), atom (16 bits, printed with its text) or void.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"
#include "script_runner.h"
#include "script_words.h"

namespace velhost {

bool CallExport(ScriptRunner &runner, const std::vector<Word> &words, std::vector<plat::HINSTANCE> *modules,
                CallResult *result, std::string *shown, std::string *error);

}  // namespace velhost
