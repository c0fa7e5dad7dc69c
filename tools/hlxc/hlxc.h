// hlxc, the help compiler: the chief header of the tool, which tests use to build help files.
//
//   help_source.h  the source language: reading and writing it
//   hlx_writer.h   source -> .hlx bytes
//   hlx_reader.h   .hlx bytes -> source
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hlxc/help_source.h"
#include "tools/hlxc/hlx_reader.h"
#include "tools/hlxc/hlx_writer.h"

namespace hlxc {

// Source text -> .hlx bytes; false with "line N: ..." or a limit in `error`.
inline bool CompileHelpSource(std::string_view text, std::vector<uint8_t> *bytes,
                              std::string *error) {
    HelpSource source;
    return ParseHelpSource(text, &source, error) && WriteHlx(source, bytes, error);
}

// .hlx bytes -> source text.
inline bool DumpHelpFile(std::span<const uint8_t> bytes, std::string *text, std::string *error) {
    HelpSource source;
    if (!ReadHlx(bytes, &source, error)) return false;
    *text = FormatHelpSource(source);
    return true;
}

}  // namespace hlxc
