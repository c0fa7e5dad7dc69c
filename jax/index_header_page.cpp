/*
 * Fetches the first page of an index file and takes the key expression from it; the parsing is
 * separate from the reading, so it also works on a page already in memory.
 */
#include "jax/index_header_page.h"

#include "tablestore/tablestore.h"

namespace jax {

std::string KeyExpressionOf(const uint8_t *page) {
    std::string expression;
    for (uint32_t i = 0; i < 10; ++i) {
        char c = static_cast<char>(page[ts::kExpressionOffset + i]);
        if (c == ' ' || c == '\0') break;
        expression.push_back(c);
    }
    ts::UpperInPlace(expression);
    return expression;
}

int16_t ReadKeyExpression(plat::HFILE index, std::string *expression) {
    uint8_t page[ts::kPageSize];
    // On failure the caller's string is left as it was.
    if (!ts::ReadExact(index, 0, page, ts::kPageSize, ts::kErrIndexRead)) return ts::kErrIndexRead;
    *expression = KeyExpressionOf(page);
    return 0;
}

}  // namespace jax
