/*
 * Converts the index header between its packed 22-byte file form and the host-order struct, field
 * by field at fixed offsets, so struct padding never reaches the file. Decoding accepts whatever
 * bytes it gets; the soundness check is a separate step, to be run before the page counts and
 * sizes are relied on.
 */
#include "tablestore/index_format.h"

#include "platform/endian.h"

namespace ts {

void EncodeIndexHeader(const IndexHeader &header, uint8_t out[kIndexHeaderSize]) {
    plat::StoreU32(out + 0, header.root);
    plat::StoreU32(out + 4, header.nextFree);
    plat::StoreU32(out + 8, header.reserved1);
    plat::StoreU16(out + 12, header.keyLength);
    plat::StoreU16(out + 14, header.keysPerPage);
    plat::StoreU16(out + 16, header.keyType);
    plat::StoreU32(out + 18, header.entrySize);
}

IndexHeader DecodeIndexHeader(const uint8_t in[kIndexHeaderSize]) {
    IndexHeader header;
    header.root = plat::LoadU32(in + 0);
    header.nextFree = plat::LoadU32(in + 4);
    header.reserved1 = plat::LoadU32(in + 8);
    header.keyLength = plat::LoadU16(in + 12);
    header.keysPerPage = plat::LoadU16(in + 14);
    header.keyType = plat::LoadU16(in + 16);
    header.entrySize = plat::LoadU32(in + 18);
    return header;
}

IndexHeader NewIndexHeader(uint16_t keyLength, uint16_t keyType) {
    IndexHeader header;
    header.root = 0;
    header.nextFree = 1;
    header.keyLength = keyLength;
    header.keyType = keyType;
    // Key length 10 gives 20-byte entries, and 508 / 20 leaves room for 25 keys.
    header.entrySize = EntrySizeFor(keyLength);
    header.keysPerPage = KeysPerPageFor(keyLength);
    return header;
}

bool IndexHeaderSound(const IndexHeader &h) {
    if (h.entrySize != EntrySizeFor(h.keyLength)) return false;
    // Other dBASE tools may fill their pages with fewer keys than fit; the tree is worked with
    // the file's own count. More than fit would run entries past the page.
    if (h.keysPerPage > KeysPerPageFor(h.keyLength)) return false;
    // A 116-byte key makes 124-byte entries, 4 to a page; from 117 bytes on only 3 fit, so no
    // count passes both limits.
    if (h.keysPerPage < kMinKeysPerPage) return false;
    if (h.keyType != 0 && h.keyLength != kNumericKeyLength) return false;
    // An empty index passes with root 0 and nextFree 1; a root equal to nextFree would name a page
    // not yet handed out.
    if (h.nextFree < 1 || h.root >= h.nextFree) return false;
    return true;
}

}  // namespace ts
