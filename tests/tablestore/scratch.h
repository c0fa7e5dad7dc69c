// Test helpers: a fresh temporary directory per test (the current directory, with its own
// WIN.INI), host file access, and small table builders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace tstest {

using veltest::HostExists;
using veltest::ReadBytes;
using veltest::ScratchDir;
using veltest::WriteBytes;

// A field of a test table: name, type, width, decimals.
struct TestField {
    std::string name;
    char type;
    uint8_t width;
    uint8_t decimals = 0;
};
// The bytes of a dBASE III table with these fields and records (each record the field values,
// padded with spaces; a leading '*' in a record's first value is not special: pass the mark).
std::vector<uint8_t> TableBytes(const std::vector<TestField> &fields,
                                const std::vector<std::vector<std::string>> &records);

// Runs a shell command; its exit status.
int Run(const std::string &command);
// Whether a program is on PATH.
bool HaveProgram(const std::string &name);

}  // namespace tstest
