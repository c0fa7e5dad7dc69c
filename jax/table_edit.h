// Changes made to a table in place (a record rewritten, records appended, the header), kept so
// that they can be taken back. Every write remembers the bytes it covers, and the table's length
// (with the bytes an append will cover) is noted before the first change. Unless the command
// commits, the edit undoes its changes when it ends: the bytes written back, last first, and the
// file cut back to its old length, so that a command that fails leaves the table as it was.
//
// A process that is killed cannot undo; the commands order their writes so that each instant
// leaves a table that every reader accepts: records are appended beyond the counted ones and the
// header, which counts them, is written last, in one write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tablestore/tablestore.h"

namespace jax {

class TableEdit {
public:
    explicit TableEdit(plat::HFILE file) : file_(file) {}
    TableEdit(const TableEdit &) = delete;
    TableEdit &operator=(const TableEdit &) = delete;
    ~TableEdit() {
        if (!committed_) Undo();
    }

    // Notes the file's length and the bytes from `appendAt` to its end (those appended records
    // will cover). 44 when the length or those bytes cannot be read.
    int16_t Begin(uint64_t appendAt = UINT64_MAX);
    // Writes n bytes at `offset`, remembering what they cover (44 when that cannot be read,
    // 55 when the write comes short).
    int16_t Write(uint64_t offset, const void *bytes, uint32_t n);
    int16_t WriteHeader(const ts::TableHeader &header);
    int16_t WriteRecord(const ts::TableHeader &header, uint32_t k, const uint8_t *record);
    // The changes stay.
    void Commit() { committed_ = true; }

private:
    void Undo();

    struct Saved {
        uint64_t offset;
        std::string bytes;
    };
    plat::HFILE file_;
    bool begun_ = false, committed_ = false;
    int64_t length_ = 0;
    Saved tail_{0, {}};
    std::vector<Saved> saved_;
};

}  // namespace jax
