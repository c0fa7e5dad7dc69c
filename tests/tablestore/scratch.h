// Test helpers: a fresh temporary directory per test (the current directory, with its own
// WIN.INI), host file access, and small tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "tools/tablebytes/table_bytes.h"

namespace tstest {

using veltest::HostExists;
using veltest::ReadBytes;
using veltest::ScratchDir;
using veltest::WriteBytes;

// A field of a test table: name, type, width, decimals.
using TestField = tablebytes::Field;
// The bytes of a dBASE III table with these fields and live records (each record the field
// values, left-aligned and padded with spaces, numbers too), updated 2026-12-23.
std::vector<uint8_t> TableBytes(const std::vector<TestField> &fields,
                                const std::vector<std::vector<std::string>> &records);

// Runs a shell command; its exit status.
int Run(const std::string &command);
// Whether a program is on PATH.
bool HaveProgram(const std::string &name);

}  // namespace tstest
