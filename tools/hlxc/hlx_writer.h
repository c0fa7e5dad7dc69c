// Compiles a help source into the bytes of a .hlx file.
//
// The file is laid out in one deterministic order: header, topic records and the index record,
// cross-references, INFO, then the topics' data blocks in topic order and the index block last.
// A file without cross-references or without INFO has offset 0 for that section; the reserved
// bytes are zeros.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/hlxc/help_source.h"

namespace hlxc {

// False with the reason in `error` when the source does not fit the file's limits (200
// topics, 200 cross-references, field sizes, 65535-byte blocks).
bool WriteHlx(const HelpSource &source, std::vector<uint8_t> *out, std::string *error);

}  // namespace hlxc
