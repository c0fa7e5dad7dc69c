// What jax prints beyond a line's result code: the total of SUM, AVG and PCT, the text FIELD
// READ read and the layout FIELD LIST read (all fetched with VELDB3JAXOUTPUT), and the readable
// dump of a table file that --table asks for.
#pragma once
#include <cstdio>
#include <string>

#include "jax/jaxapi.h"

namespace jaxtool {

// The tail of the result line ("; sum 20") for a command that handed a total or a text back;
// empty otherwise.
std::string OutputTail(const std::string &command, const JaxCommandOutput &output);
// The lines printed after the result line: FIELD LIST's layout; empty otherwise.
std::string OutputBlock(const JaxCommandOutput &output);

// Prints a table file's header, fields and records (live and marked) to `out`. false with a
// message on `err` when the file cannot be read or is not a table.
bool DumpTable(const char *path, std::FILE *out, std::FILE *err);

}  // namespace jaxtool
