// Reads the bytes of any .hlx file back into a help source, for `hlxc --dump`.
//
// Names are made up from the titles (the file keeps none); links that name a topic or a
// cross-reference of the file come back by name, others as their number. What the source
// language cannot say (reserved bytes, unusual placement of the data) is not kept, so a file
// written by hlxc dumps and compiles back to the same bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "tools/hlxc/help_source.h"

namespace hlxc {

// False with the reason in `error` for a file whose records or blocks lie outside it.
bool ReadHlx(std::span<const uint8_t> bytes, HelpSource *out, std::string *error);

}  // namespace hlxc
