// The bytes of an index file (.NDX) as another dBASE tool might write it, built here byte by
// byte rather than by the engine: the caller chooses keysPerPage (at most what fits), how full
// the leaves are, what the reserved header bytes hold and how the key expression ends.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/endian.h"

namespace veltest {

struct IndexBytesOptions {
    uint16_t keyLength = 12;
    uint16_t keysPerPage = 0;       // 0: what fits (508 / entrySize)
    uint32_t leafFill = 0;          // keys a leaf is given (0: keysPerPage); at least half of it
    std::string expression = "NAME";
    char expressionEnd = ' ';       // the byte after the expression: a blank, or a zero byte
    bool reservedInUse = false;     // the reserved header bytes (8 to 11, 22, 23, 124 on) not zero
};

// A tree of two levels at most: leaves of leafFill keys (the last takes the rest), under one
// branch root when there is more than one leaf. `entries` are (key text of keyLength
// characters, record number) in index order; the keys are stored as given (character keys).
inline std::vector<uint8_t> IndexBytes(const std::vector<std::pair<std::string, uint32_t>> &entries,
                                       const IndexBytesOptions &o) {
    const uint32_t entrySize = (8u + o.keyLength + 3u) & ~3u;
    const uint32_t perPage = o.keysPerPage ? o.keysPerPage : 508 / entrySize;
    const uint32_t fill = o.leafFill ? o.leafFill : perPage;
    std::vector<std::vector<std::pair<std::string, uint32_t>>> leaves;
    for (size_t i = 0; i < entries.size(); i += fill)
        leaves.emplace_back(entries.begin() + long(i),
                            entries.begin() + long(std::min(entries.size(), i + fill)));
    const uint32_t pages = uint32_t(leaves.size()) + (leaves.size() > 1 ? 1 : 0);
    std::vector<uint8_t> bytes(size_t(pages + 1) * 512, 0);
    uint8_t *h = bytes.data();
    const uint32_t root = leaves.empty() ? 0 : leaves.size() == 1 ? 1 : pages;
    plat::StoreU32(h + 0, root);
    plat::StoreU32(h + 4, pages + 1);
    plat::StoreU16(h + 12, o.keyLength);
    plat::StoreU16(h + 14, uint16_t(perPage));
    plat::StoreU16(h + 16, 0);
    plat::StoreU32(h + 18, entrySize);
    std::memcpy(h + 24, o.expression.data(), o.expression.size());
    h[24 + o.expression.size()] = uint8_t(o.expressionEnd);
    if (o.reservedInUse) {
        plat::StoreU32(h + 8, 0x00C0FFEE);
        h[22] = 0x01;
        h[23] = 0x80;
        for (size_t i = 124; i < 512; i += 7) h[i] = uint8_t(i);
    }
    auto put = [&](uint8_t *page, uint32_t i, uint32_t child, uint32_t recno, const std::string &key) {
        uint8_t *e = page + 4 + i * entrySize;
        plat::StoreU32(e, child);
        plat::StoreU32(e + 4, recno);
        std::memcpy(e + 8, key.data(), std::min<size_t>(key.size(), o.keyLength));
    };
    for (size_t l = 0; l < leaves.size(); ++l) {
        uint8_t *page = &bytes[(l + 1) * 512];
        plat::StoreU32(page, uint32_t(leaves[l].size()));
        for (uint32_t i = 0; i < leaves[l].size(); ++i) put(page, i, 0, leaves[l][i].second, leaves[l][i].first);
    }
    if (leaves.size() > 1) {
        uint8_t *page = &bytes[size_t(root) * 512];
        plat::StoreU32(page, uint32_t(leaves.size() - 1));
        for (uint32_t l = 0; l + 1 < leaves.size(); ++l) put(page, l, l + 1, 0, leaves[l].back().first);
        put(page, uint32_t(leaves.size() - 1), uint32_t(leaves.size()), 0, std::string());
    }
    return bytes;
}

}  // namespace veltest
