/*
 * Copies the dBASE III header between the host struct and its 32 file bytes, field by field and
 * without checking a value.
 */
#include "tablestore/table_format.h"

#include <cstring>

#include "platform/endian.h"

namespace ts {

void EncodeTableHeader(const TableHeader &header, uint8_t out[32]) {
    out[0] = header.version;
    out[1] = header.year;
    out[2] = header.month;
    out[3] = header.day;
    // The multi-byte numbers go out least-significant byte first: a one-field table's headerLength
    // of 65 becomes 0x41, 0x00 at offsets 8 and 9.
    plat::StoreU32(out + 4, header.recordCount);
    plat::StoreU16(out + 8, header.headerLength);
    plat::StoreU16(out + 10, header.recordLength);
    std::memcpy(out + 12, header.reserved, sizeof header.reserved);
}

TableHeader DecodeTableHeader(const uint8_t in[32]) {
    TableHeader header;
    header.version = in[0];
    header.year = in[1];
    header.month = in[2];
    header.day = in[3];
    header.recordCount = plat::LoadU32(in + 4);
    header.headerLength = plat::LoadU16(in + 8);
    header.recordLength = plat::LoadU16(in + 10);
    std::memcpy(header.reserved, in + 12, sizeof header.reserved);
    return header;
}

}  // namespace ts
