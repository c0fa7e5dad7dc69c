#include "jax/command_table.h"

#include <cstring>

namespace jax {

const CommandTableRow kJaxCommandTable[kCommandRows] = {
    {"COPY", 3, 12},     {"INDEX", 4, 13},    {"PACK", 2, 89},     {"REINDEX", 3, 14},
    {"BROWSE", 2, 90},   {"LOCATE", 3, 15},   {"SORT", 4, 16},     {"COUNT", 3, 19},
    {"SUM", 3, 20},      {"PCT", 3, 24},      {"PERCENT", 3, 24},  {"AVG", 3, 25},
    {"AVERAGE", 3, 25},  {"SCOPY", 3, 21},    {"EXPORT", 4, 32},   {"IMPORT", 4, 77},
    {"CLONE", 3, 114},   {"UPDATE", 4, 115},  {"CREATE", 2, 124},  {"DELETE", 3, 92},
    {"UNDELETE", 3, 93}, {"FIELD", 0, 0},     {"ADD", 6, 26},      {"DELETE", 4, 28},
    {"RENAME", 5, 29},   {"REPLACE", 7, 27},  {"COPY", 5, 30},     {"LIST", 3, 31},
    {"READ", 6, 105},
};

bool FindCommand(const char *word1, const char *word2, CommandRow *row) {
    constexpr int kField = static_cast<int>(CommandRow::Field);
    for (int i = 0; i < kCommandRows; ++i) {
        if (std::strcmp(word1, kJaxCommandTable[i].name) != 0) continue;
        if (i != kField) {
            *row = static_cast<CommandRow>(i);
            return true;
        }
        for (int j = kField + 1; j < kCommandRows; ++j) {
            if (std::strcmp(word2, kJaxCommandTable[j].name) == 0) {
                *row = static_cast<CommandRow>(j);
                return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace jax
