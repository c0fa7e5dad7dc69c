// Everything MACSCAN writes to standard output, in the order it appears.
#pragma once
#include <cstdio>

#include "macscan/font_list.h"
#include "macscan/macro_state.h"

namespace macscan {

inline constexpr const char *kProgramName = "MACSCAN";

// The title line, the notice line and an empty line.
void PrintBanner(std::FILE *out);
void PrintUsage(std::FILE *out);
void PrintFileLine(std::FILE *out, const char *name);
void PrintOpenError(std::FILE *out, const char *name);
// The macro's items and its font table; a note follows the table when fonts had to be left out.
void PrintReport(std::FILE *out, const MacroState &macro, const FontList &fonts);

}  // namespace macscan
