// REINDEX: the index is moved aside as JAXTEMP.NDX, built afresh from its own key expression
// under its own name, and the old one removed; a failed build brings the old one back.
#include <string>

#include "jax/commands.h"
#include "jax/enginefile.h"
#include "jax/enginestate.h"
#include "jax/indexheaderpage.h"
#include "jax/outputbuffer.h"
#include "platform/dosdir.h"

namespace jax {

namespace {

// The key expression of the index, and its order when the index can tell it (an empty or
// unreadable tree leaves the order as it is).
int16_t ReadOldIndex(const char *indexName, std::string *expression, bool *descending) {
    EngineFile file;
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
    if (int16_t code = ReadOldIndex(index, &expression, &descending)) return code;
    std::string temporary(index, DirectoryEnd(index));
    temporary += "JAXTEMP.NDX";
    if (!plat::RenameFile(index, temporary)) return ts::SetErrorCell(7);
    Engine().descending = descending;
    int16_t code = BuildIndex(table, expression.c_str(), index);
    if (code == 0) {
        plat::DeleteFile(temporary);
        return 0;
    }
    if (!plat::RenameFile(temporary, index)) return ts::SetErrorCell(7);
    return ts::SetErrorCell(static_cast<uint16_t>(code));
}

}  // namespace jax
