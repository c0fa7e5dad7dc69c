/*
 * Brings one record's data block from disk into movable memory and cuts it into text and link
 * numbers. ReadTopicBlock fills a HelpBlock, whose locked span goes to ParseDescription for a
 * topic or to ParseIndex for the index; DecodeLink then tells what a stored number names. The
 * parsers copy no text: their string views point into the locked bytes, so they must not be used
 * after Unlock.
 */
#include "help/help_blocks.h"

#include <cstring>

namespace help {

bool HelpBlock::Lock(std::span<const uint8_t> *bytes) {
    // An empty block is answered without touching the handle; locked_ stays false, so the matching
    // Unlock does nothing.
    if (size_ == 0) {
        *bytes = {};
        return true;
    }
    const void *p = plat::GlobalLock(memory_.get());
    if (!p) return false;
    locked_ = true;
    *bytes = {static_cast<const uint8_t *>(p), size_};
    return true;
}

void HelpBlock::Unlock() {
    if (locked_) plat::GlobalUnlock(memory_.get());
    locked_ = false;
}

BlockStatus ReadTopicBlock(std::string_view path, const HlxTopic &record, HelpBlock *block) {
    // The old contents go first, so after any failure the block is empty and its Lock still
    // succeeds; only the returned status tells a failed read from an empty block.
    block->memory_.reset();
    block->size_ = 0;
    block->locked_ = false;
    uint32_t size = record.blockSize.get();
    if (size > kMaxBlockRead) size = kMaxBlockRead;

    plat::GlobalGuard memory(plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, size));
    if (!memory) return BlockStatus::NoMemory;
    plat::FileGuard in(plat::OpenFile(path, plat::Access::Read, plat::Share::Compat));
    if (!in.valid()) return BlockStatus::FileNotFound;
    void *bytes = plat::GlobalLock(memory.get());
    // Locking a zero-byte block may give no pointer, which is not an error because nothing will be
    // read into it.
    if (!bytes && size != 0) return BlockStatus::Lock;
    BlockStatus status = BlockStatus::Ok;
    if (plat::SeekFile(in.get(), record.blockOffset.get(), plat::SeekFrom::Start) < 0) {
        status = BlockStatus::Seek;
    } else if (size != 0 && plat::ReadFile(in.get(), bytes, size) != int32_t(size)) {
        status = BlockStatus::Read;  // a file that ends before its block does
    }
    if (bytes) plat::GlobalUnlock(memory.get());
    if (status != BlockStatus::Ok) return status;
    // Ownership passes on only after a complete read; on the earlier returns the guard frees the
    // memory.
    block->memory_ = std::move(memory);
    block->size_ = size;
    return BlockStatus::Ok;
}

// Text without digits gives 0, "12x" gives 12, "65537" wraps to 1 and "-1" becomes 65535.
uint16_t ReadLinkNumber(std::string_view entry) {
    size_t i = 0;
    while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
    bool negative = false;
    if (i < entry.size() && (entry[i] == '-' || entry[i] == '+')) negative = entry[i++] == '-';
    uint32_t value = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i)
        value = (value * 10 + uint32_t(entry[i] - '0')) & 0xFFFF;  // 16-bit arithmetic
    return uint16_t(negative ? 0x10000 - value : value);
}

bool ParseDescription(std::span<const uint8_t> block, const HlxTopic &record, Description *out) {
    uint32_t textLength = record.textLength.get() & 0xFFFF;
    if (textLength > block.size()) return false;
    const char *chars = reinterpret_cast<const char *>(block.data());
    out->text = std::string_view(chars, textLength);
    out->links.clear();
    std::string_view rest(chars + textLength, block.size() - textLength);
    for (unsigned n = record.linkCount.get(); n > 0; --n) {
        // The comma ends an entry rather than separating two: with a linkCount of 3, "3,12,768,"
        // parses but "3,12,768" fails. Bytes behind the last counted entry are ignored.
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return false;  // the entries run off the block
        out->links.push_back(ReadLinkNumber(rest.substr(0, comma)));
        rest.remove_prefix(comma + 1);
    }
    return true;
}

std::vector<std::string_view> DescriptionLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // An empty line is kept, while a CR LF at the very end adds none: "a", CR LF, CR LF, "b"
        // gives three lines, "a", CR LF only one.
        size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

namespace {

// Takes one NUL-ended string off the front of `rest`; false when no NUL is left.
bool TakeString(std::string_view *rest, std::string_view *out) {
    size_t nul = rest->find('\0');
    if (nul == std::string_view::npos) return false;
    *out = rest->substr(0, nul);
    rest->remove_prefix(nul + 1);
    return true;
}

}  // namespace

bool ParseIndex(std::span<const uint8_t> block, const HlxTopic &indexRecord,
                std::vector<IndexGroup> *out) {
    out->clear();
    std::string_view rest(reinterpret_cast<const char *>(block.data()), block.size());
    uint64_t lines = 0;
    for (unsigned g = indexRecord.linkCount.get(); g > 0; --g) {
        IndexGroup group;
        std::string_view countText;
        if (!TakeString(&rest, &group.heading) || !TakeString(&rest, &countText)) return false;
        // The count must be a plain non-negative number: every entry has to be in the block.
        int16_t count = int16_t(ReadLinkNumber(countText));
        // Seen as signed 16-bit, a stored "40000" is -25536 and is refused just like "-1".
        if (count < 0) return false;
        for (int e = 0; e < count; ++e) {
            std::string_view entry;
            if (!TakeString(&rest, &entry)) return false;
            group.links.push_back(ReadLinkNumber(entry));
        }
        // The heading takes a line of its own: two groups with 3 and 0 entries make 4 + 1 = 5
        // lines.
        lines += 1 + uint64_t(count);
        out->push_back(std::move(group));
    }
    // The Index view scrolls by textLength lines; it has to be the lines there are.
    return lines == indexRecord.textLength.get();
}

DecodedLink DecodeLink(uint16_t linkNumber, int lastTopic, int crossRefCount) {
    if (linkNumber <= 0xFF) {
        if (int(linkNumber) > lastTopic) return {};
        return {LinkKind::Topic, int(linkNumber)};
    }
    // Numbers here start at 256, so k is at least 1. Both 768 and 770 give k = 3 and the value
    // 768.
    int k = linkNumber >> 8;
    if (k > crossRefCount) return {};
    return {LinkKind::CrossRef, k << 8};
}

}  // namespace help
