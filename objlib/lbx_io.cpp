/*
 * The file position is the hidden argument of most of these functions: callers seek first, then
 * read or write records in sequence, each transfer moving the position on. FindEntry relies on
 * this, starting where ReadHeader stops. Failures come back as false, an enum value or the
 * caller's own code; only Fail shows them to the user.
 */
#include "objlib/lbx_io.h"

#include <algorithm>

#include "objlib/library_messages.h"

namespace objlib {

// A short transfer counts as a failure, so a true result means the whole record is in the buffer.
// After false the buffer and the file position may have changed in part.
bool ReadExact(plat::HFILE file, void *buffer, uint32_t size) {
    return plat::ReadFile(file, buffer, size) == int32_t(size);
}

bool WriteExact(plat::HFILE file, const void *buffer, uint32_t size) {
    return plat::WriteFile(file, buffer, size) == int32_t(size);
}

bool SeekTo(plat::HFILE file, uint64_t offset) {
    return plat::SeekFile(file, int64_t(offset), plat::SeekFrom::Start) == int64_t(offset);
}

int64_t SeekToEnd(plat::HFILE file) { return plat::SeekFile(file, 0, plat::SeekFrom::End); }

bool ReadHeader(plat::HFILE file, LbxHeader *header) {
    if (!ReadExact(file, header, sizeof *header)) return false;
    // An entry beyond the slots would be read from, and written over, the object data.
    return header->entryCount.get() <= header->slotCount.get();
}

std::string_view EntryName(const LbxEntry &entry) {
    std::string_view name = FieldText(entry.name);
    return name.substr(0, kMaxName);
}

// ListObjects fills the list with this text and FindEntry compares against it, so both must build
// it here.
std::string EntryText(const LbxEntry &entry) {
    std::string text(1, entry.mark);
    text += EntryName(entry);
    return text;
}

uint8_t NameSum(std::string_view name) {
    unsigned sum = 0;
    for (unsigned char c : name) sum += c;
    return uint8_t(sum & 0xFF);
}

void SetEntryName(LbxEntry *entry, std::string_view name) {
    // The cut comes before the sum, so that nameSum covers just the bytes stored and FindEntry can
    // match it.
    name = name.substr(0, kMaxName);
    SetFieldText(entry->name, name);
    entry->nameSum = NameSum(name);
}

FindResult FindEntry(plat::HFILE file, const LbxHeader &header, std::string_view text,
                     uint32_t *position, LbxEntry *entry) {
    // The first character is the mark, which nameSum leaves out: "*AB" is summed as 65 + 66 = 131.
    // Empty text is kept from substr(1), which would throw; it matches no entry, as EntryText has
    // at least the mark.
    uint8_t sum = NameSum(text.empty() ? text : text.substr(1));
    for (uint32_t i = 1; i <= header.entryCount.get(); ++i) {
        if (!ReadExact(file, entry, sizeof *entry)) return FindResult::ReadFailed;
        // The sum spares building a string for most mismatches, and the text decides, since
        // different names can share a sum. An entry whose stored sum is wrong is not found.
        if (entry->nameSum == sum && EntryText(*entry) == text) {
            *position = i;
            return FindResult::Found;
        }
    }
    return FindResult::NotFound;
}

LibStatus Fail(LibraryDialog &dialog, uint16_t code) {
    ShowLibraryError(dialog, code);
    return {LibResult::Failed, code};
}

uint16_t CopyBytes(plat::HFILE from, plat::HFILE to, uint64_t length, const CopyCodes &codes) {
    constexpr uint32_t kChunk = 16 * 1024;
    // A length of 0 still asks for one byte and then copies nothing. 40000 bytes go as 16384,
    // 16384 and 7232.
    const uint32_t size = uint32_t(std::min<uint64_t>(length ? length : 1, kChunk));
    plat::GlobalGuard block(plat::GlobalAlloc(plat::kGmemMoveable, size));
    if (!block) return codes.noMemory;
    void *buffer = plat::GlobalLock(block.get());
    if (!buffer) return codes.lock;
    uint16_t code = 0;
    while (length > 0 && code == 0) {
        uint32_t n = uint32_t(std::min<uint64_t>(length, size));
        if (!ReadExact(from, buffer, n)) {
            code = codes.read;
        } else if (!WriteExact(to, buffer, n)) {
            code = codes.write;
        }
        length -= n;
    }
    // The loop records its failure instead of returning, so the block is unlocked on that path
    // too, before its guard ends.
    plat::GlobalUnlock(block.get());
    return code;
}

plat::HFILE CreateRewrite(const LibraryPaths &paths) { return plat::CreateUnplacedFile(paths.libraryPath); }

bool PlaceRewrite(plat::HFILE rewrite, const LibraryPaths &paths, plat::Placement placement) {
    return plat::PlaceFile(rewrite, paths.libraryPath, placement);
}

}  // namespace objlib
