// The header page of an index file as the index commands read it: the 512 bytes at offset 0
// and the key expression at byte 24.
#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace jax {

// The key expression of a header page: up to 10 characters from byte 24, ending at the first
// blank (or zero byte), upper-cased.
std::string KeyExpressionOf(const uint8_t *page);

// Reads the 512-byte header page (150 when fewer bytes come) and gives its key expression.
int16_t ReadKeyExpression(plat::HFILE index, std::string *expression);

}  // namespace jax
