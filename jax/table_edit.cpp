#include "jax/table_edit.h"

#include <algorithm>

#include "jax/result_cell.h"

namespace jax {

namespace {
// The most bytes after the last record that an append keeps to put back (a trailing 0x1A, or
// what a foreign writer left there); a longer tail is cut back to its length only.
constexpr uint64_t kLongestTail = 1 << 20;

// What the file holds at [offset, offset + n), up to its end; false when it cannot be read (a
// read that comes short before the file's end included).
bool ReadCovered(plat::HFILE file, uint64_t offset, uint32_t n, std::string *bytes) {
    bytes->assign(n, '\0');
    int32_t got = plat::ReadFileAt(file, int64_t(offset), bytes->data(), n);
    if (got < 0) return false;
    if (uint32_t(got) < n) {
        int64_t size = plat::FileSize(file);
        if (size < 0 || uint64_t(size) > offset + uint64_t(got)) return false;
    }
    bytes->resize(size_t(got));
    return true;
}
}  // namespace

int16_t TableEdit::Begin(uint64_t appendAt) {
    length_ = plat::FileSize(file_);
    if (length_ < 0) return Fail(ts::kErrTableRead);
    if (appendAt < uint64_t(length_)) {
        uint64_t n = std::min<uint64_t>(uint64_t(length_) - appendAt, kLongestTail);
        tail_.offset = appendAt;
        if (!ReadCovered(file_, appendAt, uint32_t(n), &tail_.bytes) || tail_.bytes.size() != n)
            return Fail(ts::kErrTableRead);
    }
    begun_ = true;
    return 0;
}

int16_t TableEdit::Write(uint64_t offset, const void *bytes, uint32_t n) {
    Saved saved{offset, {}};
    if (!ReadCovered(file_, offset, n, &saved.bytes)) return Fail(ts::kErrTableRead);
    saved_.push_back(std::move(saved));
    if (!ts::WriteAt(file_, offset, bytes, n, ts::kErrWrite)) return ts::kErrWrite;
    return 0;
}

int16_t TableEdit::WriteHeader(const ts::TableHeader &header) {
    uint8_t raw[32];
    ts::EncodeTableHeader(header, raw);
    return Write(0, raw, sizeof raw);
}

int16_t TableEdit::WriteRecord(const ts::TableHeader &header, uint32_t k, const uint8_t *record) {
    return Write(ts::RecordOffset(header, k), record, header.recordLength);
}

void TableEdit::Undo() {
    // Best effort: the command's failure is what it reports; these writes only take back what
    // it changed.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        plat::WriteFileAt(file_, int64_t(it->offset), it->bytes.data(), uint32_t(it->bytes.size()));
    if (!begun_) return;
    int64_t now = plat::FileSize(file_);
    if (now != length_) plat::SetFileSize(file_, length_);
    if (!tail_.bytes.empty())
        plat::WriteFileAt(file_, int64_t(tail_.offset), tail_.bytes.data(), uint32_t(tail_.bytes.size()));
    saved_.clear();
}

}  // namespace jax
