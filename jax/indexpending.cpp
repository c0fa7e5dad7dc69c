// INDEX, REINDEX, SORT and LOCATE through an index wait for the table store's index layer;
// until then they give 2, as a command that is not available.
#include "jax/commands.h"

namespace jax {

int16_t BuildIndex(const char *, const char *, const char *) { return 2; }
int16_t RebuildIndex(const char *, const char *) { return 2; }
int16_t SortTable(const char *, const char *, const char *) { return 2; }
int16_t LocateByIndex(const char *, const char *, const char *, int32_t *) { return 2; }

}  // namespace jax
