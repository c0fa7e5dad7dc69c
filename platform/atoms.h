// Global atoms: short texts shared by number across the modules of the process.
//
// Texts compare without regard to case. "#123" gives the integer atom 123 (below 0xC000, no
// table entry); every other text gets an atom from 0xC000 up with a reference count.
#pragma once
#include <cstdint>

#include "platform/api.h"

namespace plat {

inline constexpr int kMaxAtomLength = 255;

// Adds a text (or counts one more reference); 0 for an empty or over-long text.
VELPLAT_API ATOM GlobalAddAtom(const char *text);
// Finds a text's atom without adding a reference; 0 when absent.
VELPLAT_API ATOM GlobalFindAtom(const char *text);
// Copies an atom's text (as first added) into buffer, NUL-ended; gives the length, 0 when absent.
VELPLAT_API int GlobalGetAtomName(ATOM atom, char *buffer, int size);
// Drops one reference; gives 0 on success, the atom itself when it does not exist.
VELPLAT_API ATOM GlobalDeleteAtom(ATOM atom);

}  // namespace plat
