#include "jax/memo_file.h"

#include <algorithm>

#include "jax/replacement.h"
#include "jax/table_access.h"
#include "platform/dosdir.h"
#include "platform/endian.h"

namespace jax {

namespace {

constexpr uint32_t kMemoBlock = 512;
constexpr uint32_t kCopyPiece = 32u << 10;

// Whether the table `source` is marked as one with memo fields (its version byte, read through
// an open of its own that is closed again). A file too short for the version byte is no memo
// table here; the command's own reading reports it.
int16_t IsMemoTable(const std::string &source, bool *memo) {
    *memo = false;
    CommandFile table;
    if (int16_t code = table.Open(source, OpenMode::ReadShared, FileRole::Table)) return code;
    uint8_t version = 0;
    int32_t got = plat::ReadFileAt(table.get(), 0, &version, 1);
    if (got < 0) return Fail(ts::kErrTableRead);
    *memo = got == 1 && version == ts::kTableVersionMemo;
    return 0;
}

int16_t WriteEmptyMemo(plat::HFILE target) {
    uint8_t block[kMemoBlock] = {};
    plat::StoreU32(block, 1);
    return ts::WriteExact(target, 0, block, kMemoBlock) ? 0 : StoreCode();
}

int16_t CopyMemo(const std::string &memoSource, plat::HFILE target, const std::string &memoTarget) {
    CommandFile in;
    if (int16_t code = in.Open(memoSource, OpenMode::ReadShared, FileRole::Table)) return code;
    int64_t size = plat::FileSize(in.get());
    if (size < 0) return Fail(ts::kErrTableRead);
    uint32_t sector = 512;
    int64_t free = ts::DiskFreeBytes(memoTarget, &sector);
    if (sector == 0) sector = 512;
    if (RoundUpToSectors(uint64_t(size), sector) > uint64_t(std::max<int64_t>(free, 0)))
        return Fail(ts::kErrDiskFull);
    ts::WorkBlock piece(uint32_t(std::min<int64_t>(std::max<int64_t>(size, 1), kCopyPiece)));
    if (!piece.ok()) return StoreCode();
    for (int64_t at = 0; at < size;) {
        uint32_t n = uint32_t(std::min<int64_t>(size - at, piece.size()));
        if (!ts::ReadExact(in.get(), at, piece.data(), n, ts::kErrTableRead)) return StoreCode();
        if (!ts::WriteExact(target, at, piece.data(), n)) return StoreCode();
        at += n;
    }
    return 0;
}

}  // namespace

std::string MemoFileName(const std::string &table) {
    size_t dot = table.find_last_of('.');
    size_t folder = table.find_last_of("\\/:");
    std::string base = dot == std::string::npos || (folder != std::string::npos && dot < folder)
                           ? table
                           : table.substr(0, dot);
    return base + ".DBT";
}

int16_t WriteWithMemoFile(const std::string &source, const std::string &target, MemoContents contents,
                          const std::function<int16_t()> &write) {
    // Where the command fails at once (same file, existing target, no source) it does so as it
    // always has, before any memo file is made.
    if (source == target || ts::FileExists(target) || !ts::FileExists(source)) return write();
    const std::string memoSource = MemoFileName(source), memoTarget = MemoFileName(target);
    // A table with no memo file beside it is read by the command alone, as it always was: a
    // memo table whose memo file is missing is still sorted and packed, its copy left without
    // one as well (see the header). Only where there is a memo file to copy, or an empty one to
    // make, is the table's version looked at first.
    if (contents == MemoContents::Copy && !ts::FileExists(memoSource)) return write();
    bool memo = false;
    if (int16_t code = IsMemoTable(source, &memo)) return code;
    if (!memo) return write();
    // A memo file of the target's name belongs to some other table: it is not overwritten.
    if (ts::FileExists(memoTarget)) return Fail(kErrTargetExists);

    Replacement copy;
    if (int16_t code = copy.Create(memoTarget, FileRole::SecondFile)) return code;
    int16_t code = contents == MemoContents::Copy ? CopyMemo(memoSource, copy.get(), memoTarget)
                                                  : WriteEmptyMemo(copy.get());
    if (code != 0) return code;
    if (int16_t placed = copy.Place(memoTarget, plat::Placement::New)) return placed;
    if (!copy.Close()) {
        plat::DeleteFile(memoTarget);
        return Fail(ts::kErrWrite);
    }
    // The memo file takes its name first: a memo file without its table harms no reader, a memo
    // table without its memo file fails them all.
    code = write();
    if (code != 0) plat::DeleteFile(memoTarget);
    return code;
}

}  // namespace jax
