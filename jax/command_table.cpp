/*
 * Maps the first one or two words of a command line to a row number, which serves both as index
 * into the table and as CommandRow value. The table and the enum must therefore keep the same
 * order and length.
 */
#include "jax/command_table.h"

#include <cstring>

namespace jax {

const CommandTableRow kJaxCommandTable[kCommandRows] = {
    {"COPY", 3, kErrCopyWords},         {"INDEX", 4, kErrIndexWords},
    {"PACK", 2, kErrPackWords},         {"REINDEX", 3, kErrReindexWords},
    {"BROWSE", 2, kErrBrowseWords},     {"LOCATE", 3, kErrLocateWords},
    {"SORT", 4, kErrSortWords},         {"COUNT", 3, kErrCountWords},
    {"SUM", 3, kErrSumWords},           {"PCT", 3, kErrPercentWords},
    {"PERCENT", 3, kErrPercentWords},   {"AVG", 3, kErrAverageWords},
    {"AVERAGE", 3, kErrAverageWords},   {"SCOPY", 3, kErrScopyWords},
    {"EXPORT", 4, kErrExportWords},     {"IMPORT", 4, kErrImportWords},
    {"CLONE", 3, kErrCloneWords},       {"UPDATE", 4, kErrUpdateWords},
    {"CREATE", 2, kErrCreateWords},     {"DELETE", 3, kErrDeleteWords},
    {"UNDELETE", 3, kErrUndeleteWords}, {"FIELD", 0, 0},
    {"ADD", 6, kErrFieldAddWords},      {"DELETE", 4, kErrFieldDeleteWords},
    {"RENAME", 5, kErrFieldRenameWords}, {"REPLACE", 7, kErrFieldReplaceWords},
    {"COPY", 5, kErrFieldCopyWords},    {"LIST", 3, kErrFieldListWords},
    {"READ", 6, kErrFieldReadWords},
};

// The comparison is case-sensitive, so the words must already be in capitals. The first match
// wins: DELETE alone gives row 19, while FIELD DELETE searches on from row 22 and gives row 23. On
// false, row is left unwritten.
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
