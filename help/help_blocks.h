// Data blocks of topics and of the index, and the link numbers inside them.
//
// A topic's block holds its description text (lines end in CR LF) and behind it `linkCount`
// decimal link numbers, each ended by a comma ("3,12,768,"). The index block holds `linkCount`
// groups: a NUL-ended heading, the NUL-ended decimal count of its entries, then that many
// NUL-ended decimal link numbers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help/hlx_format.h"
#include "platform/platform.h"

namespace help {

// How reading a block went; the view turns each into its own error code.
enum class BlockStatus { Ok, NoMemory, FileNotFound, Lock, Seek, Read };

class HelpBlock;
// Reads `blockSize` bytes (at most 65535) from `blockOffset` of the file at `path`.
BlockStatus ReadTopicBlock(std::string_view path, const HlxTopic &record, HelpBlock *block);

// A data block read from disk into a movable block, released with this object.
class HelpBlock {
public:
    HelpBlock() = default;
    // Locks the block for reading; the span stays valid while the view holds it locked.
    // Empty for an empty block. Returns false when the block cannot be locked.
    bool Lock(std::span<const uint8_t> *bytes);
    void Unlock();
    uint32_t size() const { return size_; }

private:
    friend BlockStatus ReadTopicBlock(std::string_view path, const HlxTopic &record,
                                      HelpBlock *block);
    plat::GlobalGuard memory_;
    uint32_t size_ = 0;
    bool locked_ = false;
};

// A topic's description: its text and the link numbers behind it.
struct Description {
    std::string_view text;        // textLength bytes (low 16 bits), lines ended by CR LF
    std::vector<uint16_t> links;  // linkCount entries, as stored
};
// Splits a topic block; false when the text or the link entries do not fit in the block.
bool ParseDescription(std::span<const uint8_t> block, const HlxTopic &record, Description *out);

// The text of a description cut into its lines (the CR LF removed); a last line without CR LF
// counts too.
std::vector<std::string_view> DescriptionLines(std::string_view text);

// One group of the index: its heading and the link numbers of its entries.
struct IndexGroup {
    std::string_view heading;
    std::vector<uint16_t> links;
};
// Splits the index block; false when the groups do not fit in the block or when the index
// record's line count (`textLength`) is not groups plus entries.
bool ParseIndex(std::span<const uint8_t> block, const HlxTopic &indexRecord,
                std::vector<IndexGroup> *out);

// Reads one decimal link entry the way the viewer always has: leading blanks and tabs skipped,
// one optional sign, digits up to the first non-digit; the value taken as a 16-bit number.
uint16_t ReadLinkNumber(std::string_view entry);

// What a link number names.
enum class LinkKind { Topic, CrossRef, Broken };
struct DecodedLink {
    LinkKind kind = LinkKind::Broken;
    int value = -1;  // topic position 0 .. 255, or cross-reference number k times 256
    int crossRef() const { return value >> 8; }  // k, for a cross-reference
};
// 0 .. 255: a topic position, which must not exceed `lastTopic`; 256 and above: cross-reference
// k = number >> 8 (the low byte ignored), 1 .. `crossRefCount`. Anything else is broken.
DecodedLink DecodeLink(uint16_t linkNumber, int lastTopic, int crossRefCount);

}  // namespace help
