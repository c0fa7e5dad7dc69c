/*
 * Formats the results of JAX commands and the contents of dBASE table files as plain text.
 * OutputTail makes the short addition to a result line and OutputBlock the field list below it;
 * both go by the output's kind and return an empty string for kinds they do not handle, so a
 * caller can use both after any command. DumpTable works without the engine: it reads the file
 * itself, checks the header, collects the field descriptors and uses their offsets to print the
 * records.
 */
#include "outputprint.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/endian.h"
#include "tools/whole_file.h"

namespace jaxtool {

namespace {

std::string Number(double v) {
    char buf[64];
    // Fifteen significant digits hide the binary rounding of a double: 0.1 prints as 0.1, and a
    // whole number such as 3 without a decimal point.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

std::string OutputTail(const std::string &command, const JaxCommandOutput &o) {
    // The command must already be in upper case, as the comparison is exact; a total from any
    // command but SUM, AVG or AVERAGE is worded as a percentage.
    if (o.kind == JAX_OUTPUT_TOTAL) {
        if (command == "SUM") return "; sum " + Number(o.total) + " over " + Number(o.records) + " records";
        if (command == "AVG" || command == "AVERAGE")
            return "; average " + Number(o.total) + " over " + Number(o.records) + " records";
        return "; percent " + Number(o.total) + " (" + Number(o.records) + " records, of a total of " +
               Number(o.allRecords) + ")";
    }
    // The length is passed along, so the text needs no closing NUL.
    if (o.kind == JAX_OUTPUT_TEXT) return "; text '" + std::string(o.text, size_t(o.textLength)) + "'";
    return "";
}

std::string OutputBlock(const JaxCommandOutput &o) {
    if (o.kind != JAX_OUTPUT_LAYOUT) return "";
    std::string out = "     NAME        TYPE  WIDTH  DEC  OFFSET\n";
    for (int i = 0; i < o.fieldCount && i < 128; ++i) {
        const JaxFieldLayout &f = o.fields[i];
        char line[96];
        // The precision .11 stops a name that has no closing NUL. A type of 0 becomes a blank,
        // since a NUL in the line would end it when it is appended to out.
        std::snprintf(line, sizeof line, "  %3d %-11.11s %c    %5u  %3u  %6u\n", i + 1, f.name,
                      f.type == 0 ? ' ' : f.type, f.width, f.decimals, f.offset);
        out += line;
    }
    return out;
}

bool DumpTable(const char *path, std::FILE *out, std::FILE *err) {
    std::string bytes;
    if (!veltools::ReadWholeFile(path, &bytes)) {
        std::fprintf(err, "jax: cannot read %s\n", path);
        return false;
    }
    std::vector<uint8_t> t(bytes.begin(), bytes.end());
    // The fixed part of the header takes 32 bytes, and the reads below rely on those being
    // present.
    if (t.size() < 32) {
        std::fprintf(err, "jax: %s is not a table (%zu bytes)\n", path, t.size());
        return false;
    }
    if (t[0] != 0x03 && t[0] != 0x83 && t[0] != 0x8B) {
        std::fprintf(err, "jax: %s is not a dBASE table (version byte %u)\n", path, t[0]);
        return false;
    }
    uint32_t records = plat::LoadU32(&t[4]);
    uint16_t headerLength = plat::LoadU16(&t[8]), recordLength = plat::LoadU16(&t[10]);
    // The year byte counts from 1900, so 124 prints as 2024.
    std::fprintf(out, "%s: version %u, last update %04u-%02u-%02u, %u records, header %u bytes, record %u bytes\n",
                 path, t[0], 1900u + t[1], t[2], t[3], records, headerLength, recordLength);
    struct F {
        std::string name;
        char type;
        uint8_t width, decimals;
        uint32_t offset;
    };
    std::vector<F> fields;
    // Byte 0 of a record is the deletion mark, so the first field starts at 1. Fields of width 10
    // and 5 get offsets 1 and 11, and offset ends at 16, the expected record length.
    uint32_t offset = 1;
    // A descriptor must lie wholly inside both the file and the stated header; 0x0D marks the end
    // of the list.
    for (size_t d = 32; d + 32 <= t.size() && d + 32 <= headerLength && t[d] != 0x0D; d += 32) {
        F f;
        // A name may fill its 11 bytes without a NUL, hence the bounded length.
        f.name.assign(reinterpret_cast<const char *>(&t[d]), strnlen(reinterpret_cast<const char *>(&t[d]), 11));
        f.type = static_cast<char>(t[d + 11]);
        f.width = t[d + 16];
        f.decimals = t[d + 17];
        f.offset = offset;
        offset += f.width;
        fields.push_back(f);
    }
    std::fprintf(out, "     NAME        TYPE  WIDTH  DEC  OFFSET\n");
    for (size_t i = 0; i < fields.size(); ++i)
        std::fprintf(out, "  %3zu %-11s %c    %5u  %3u  %6u\n", i + 1, fields[i].name.c_str(),
                     fields[i].type, fields[i].width, fields[i].decimals, fields[i].offset);
    // A mismatch is only reported; the records are still printed by the header's length.
    if (offset != recordLength && !(fields.empty() && recordLength == 0))
        std::fprintf(out, "  (the fields take %u bytes, the header says %u)\n", offset, recordLength);
    // Records of length 0 hold no bytes, not even the mark that is read below.
    if (recordLength == 0) return true;
    for (uint32_t r = 1; r <= records; ++r) {
        // Computed in 64 bits so that a large record count cannot wrap the product. With a header
        // of 97 bytes and records of 16, record 3 starts at 97 + 2 * 16 = 129.
        uint64_t at = headerLength + uint64_t(r - 1) * recordLength;
        if (at + recordLength > t.size()) {
            std::fprintf(out, "  (the file ends before record %u)\n", r);
            break;
        }
        const uint8_t *rec = &t[at];
        std::fprintf(out, "%6u %c ", r, rec[0] == '*' ? '*' : ' ');
        for (const F &f : fields) {
            // A field reaching past the record would print bytes of the next one or read beyond
            // the file, so the row ends there.
            if (f.offset + f.width > recordLength) break;
            std::fprintf(out, "|%.*s", int(f.width), reinterpret_cast<const char *>(rec + f.offset));
        }
        std::fprintf(out, "|\n");
    }
    return true;
}

}  // namespace jaxtool
