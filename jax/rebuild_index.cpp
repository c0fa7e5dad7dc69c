// REINDEX: the index is built afresh from its own key expression in a file without a name, which
// then takes the old index's place in one step. The old index stays under its name, whole and
// open exclusively, until then: a failed or killed rebuild leaves it as it was, and nobody
// changes it while it is being rebuilt.
#include <string>

#include "jax/commands.h"
#include "jax/table_access.h"
#include "jax/engine_state.h"
#include "jax/build_index_file.h"
#include "jax/index_header_page.h"
#include "jax/reports.h"

namespace jax {

namespace {

// The key expression of the index, and its order when the index can tell it (an empty or
// unreadable tree leaves the order as it is).
int16_t ReadOldIndex(CommandFile &file, const char *indexName, std::string *expression,
                     bool *descending) {
    if (int16_t code = file.Open(indexName, OpenMode::ReadWriteExclusive, FileRole::Index))
        return code;
    if (int16_t code = ReadKeyExpression(file.get(), expression)) return code;
    // The rebuilt index keeps the old one's order; nothing in the command line says otherwise.
    ts::OpenIndex index;
    ts::KeyOrder order;
    if (index.Attach(file.get(), indexName) && !index.empty() && ts::DetectOrder(index, &order))
        *descending = order == ts::KeyOrder::Descending;
    ts::ClearErrorCell();  // an order that cannot be read is no failure of REINDEX
    return 0;
}

}  // namespace

int16_t RebuildIndex(const char *table, const char *index) {
    std::string expression;
    bool descending = Engine().descending;
    CommandFile old;
    if (int16_t code = ReadOldIndex(old, index, &expression, &descending)) return code;
    Engine().descending = descending;
    if (int16_t code = BuildIndexFile(table, expression.c_str(), index, plat::Placement::Replace))
        return code;
    ReportStatus("\n\nJAX Index Completed.\n");
    return 0;
}

}  // namespace jax
