// Setting and clearing the deletion mark of one record.
#pragma once
#include <cstdint>

#include "jax/table_access.h"

namespace jax {

// Writes `record` (recordLength bytes, already read) back as record number r with the mark in
// its first byte, then the header with today's date. 55 when a write comes short.
int16_t MarkRecord(plat::HFILE table, TableLayout *info, uint32_t r, char *record, char mark);

}  // namespace jax
