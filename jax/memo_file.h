// The memo file of a table with memo fields (version 0x83): NAME.DBT beside NAME.DBF. The engine
// never reads memo contents; a record holds, in each memo field, the 10-character number of the
// field's first 512-byte block in that file. A new table that carries such records as they stand
// therefore needs a copy of the memo file beside it under its own base name, and a new empty
// table with memo fields needs an empty memo file:
//
//   offset  size  meaning (block 0, 512 bytes)
//     0      4    the next free block, little-endian (1 in an empty file)
//     4    508    zero
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace jax {

// What the new table's memo file holds.
enum class MemoContents : uint8_t {
    Copy,   // the source's memo file byte for byte: the records keep their block numbers
    Empty,  // block 0 alone: the table has no records
};

// The memo file's name for a table's name: the extension replaced by (or extended with) .DBT.
std::string MemoFileName(const std::string &table);

// Runs `write`, which writes the new table `target` from the table `source` and gives it its
// name (0 or a code). When the source is a memo table and `write` can get that far, the memo
// file for the target is written first, without a name, and takes its name beside the target
// (only where no file has it: 87) before `write` starts; should `write` fail, it goes again.
// A memo table without its memo file gives a target without one, as the source stands: the
// block numbers in its records name nothing either way, and an empty memo file would claim the
// texts are empty. Gives 0, the code of `write`, or of the memo copy (the source memo's open
// code as a table's, 44 short read, 55 short write, 46 no room, 48 no memory).
int16_t WriteWithMemoFile(const std::string &source, const std::string &target, MemoContents contents,
                          const std::function<int16_t()> &write);

}  // namespace jax
