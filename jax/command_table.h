// The table of JAX command names, searched in row order.
#pragma once
#include <cstdint>

#include "jax/result_codes.h"

namespace jax {

// Rows of the command table; the order is the search order and must not change.
enum class CommandRow : uint8_t {
    Copy, Index, Pack, Reindex, Browse, Locate, Sort, Count, Sum, Pct, Percent, Avg, Average,
    Scopy, Export, Import, Clone, Update, Create, Delete, Undelete,
    Field,  // selects one of the rows after it
    FieldAdd, FieldDelete, FieldRename, FieldReplace, FieldCopy, FieldList, FieldRead,
};

struct CommandTableRow {
    char name[10];         // at most nine characters and the NUL
    uint8_t fewestWords;   // the command word (and FIELD for the last seven rows) counted
    int16_t codeIfFewer;   // the result when the line has fewer words
};

inline constexpr int kCommandRows = 29;
extern const CommandTableRow kJaxCommandTable[kCommandRows];

// Looks word 1 up in every row in order; FIELD then looks word 2 up in the FIELD rows. Gives
// false when the command is unknown (also FIELD with an unknown or absent subcommand).
bool FindCommand(const char *word1, const char *word2, CommandRow *row);

inline const CommandTableRow &RowOf(CommandRow row) {
    return kJaxCommandTable[static_cast<int>(row)];
}

}  // namespace jax
