/*
 * Lays a HelpSource out as the bytes of a help file. Writer::Run first numbers the topic and
 * cross-reference names, then computes where the fixed-size sections end, because topic records
 * carry absolute offsets of blocks that follow them. The blocks gather in one buffer while the
 * records are filled, and afterwards the sections are appended in the order those offsets assume.
 * A broken limit or an unknown link name ends the run with a message; since cross-reference and
 * INFO fields are checked while appending, the output vector may then hold part of a file.
 */
#include "tools/hlxc/hlx_writer.h"

#include <cstring>
#include <map>

namespace hlxc {
namespace {

using help::HlxCrossRef;
using help::HlxHeader;
using help::HlxInfo;
using help::HlxTopic;

// N comes from the array itself and one byte is kept free, so a char[32] field takes at most 31
// characters.
template <size_t N>
bool PutField(char (&field)[N], const std::string &text, const std::string &what,
              std::string *error) {
    if (text.size() > N - 1) {
        *error = what + " \"" + text + "\" is longer than " + std::to_string(N - 1) + " characters";
        return false;
    }
    // A std::string can carry a NUL in its middle, which the length check alone would let through.
    if (text.find('\0') != std::string::npos) {
        *error = what + " holds a NUL";
        return false;
    }
    help::SetFieldText(field, text);
    return true;
}

// Writes the object's memory as it is, so Record must be trivially copyable with exactly the
// layout of the file; ReadRecord in the reader is the counterpart.
template <typename Record>
void Append(std::vector<uint8_t> *out, const Record &record) {
    const auto *bytes = reinterpret_cast<const uint8_t *>(&record);
    out->insert(out->end(), bytes, bytes + sizeof record);
}

class Writer {
public:
    Writer(const HelpSource &source, std::string *error) : source_(source), error_(error) {}
    bool Run(std::vector<uint8_t> *out);

private:
    bool LinkNumber(const SourceLink &link, uint16_t *number);
    bool Fail(const std::string &what) {
        *error_ = what;
        return false;
    }

    // Held by reference, so the source must outlive the Writer; WriteHlx uses its Writer only
    // within one call.
    const HelpSource &source_;
    std::string *error_;
    // Topic positions count from 0 and cross-reference numbers from 1.
    std::map<std::string, int> topicPositions_, crossRefNumbers_;
};

bool Writer::LinkNumber(const SourceLink &link, uint16_t *number) {
    switch (link.kind) {
    case SourceLink::Kind::Number: *number = link.number; return true;
    case SourceLink::Kind::Topic:
        if (auto it = topicPositions_.find(link.name); it != topicPositions_.end()) {
            // A topic's link number is its plain position and has to fit the low byte, because the
            // high byte carries cross-reference numbers.
            if (it->second > 0xFF) return Fail("topic '" + link.name + "' lies beyond position 255");
            *number = uint16_t(it->second);
            return true;
        }
        return Fail("no topic is named '" + link.name + "'");
    case SourceLink::Kind::CrossRef:
        // Reference 3 becomes 0x0300, which is 768. As references count from 1, the lowest is 256,
        // clear of the topic positions 0 to 255.
        if (auto it = crossRefNumbers_.find(link.name); it != crossRefNumbers_.end()) {
            *number = uint16_t(it->second << 8);
            return true;
        }
        return Fail("no cross-reference is named '" + link.name + "'");
    }
    return false;
}

bool Writer::Run(std::vector<uint8_t> *out) {
    const size_t topics = source_.topics.size(), refs = source_.crossRefs.size();
    if (topics > size_t(help::kMaxTopics))
        return Fail("a help file holds at most 200 topics, this one has " + std::to_string(topics));
    if (refs > size_t(help::kMaxCrossRefs))
        return Fail("a help file holds at most 200 cross-references, this one has " +
                    std::to_string(refs));
    // If a name occurs twice, the later entry replaces the earlier one in the map.
    for (size_t i = 0; i < topics; ++i) topicPositions_[source_.topics[i].name] = int(i);
    for (size_t k = 0; k < refs; ++k) crossRefNumbers_[source_.crossRefs[k].name] = int(k + 1);

    // Where everything goes.
    const uint32_t recordsEnd = uint32_t(help::TopicRecordOffset(uint32_t(topics + 1)));
    // recordsEnd is where a record after the index record would start, and the cross-references
    // begin right there. An offset of 0 tells the reader that the section is absent.
    const uint32_t crossRefOffset = refs ? recordsEnd : 0;
    // Once the optional INFO record is added below, next is the file offset of the first data
    // block.
    uint32_t next = recordsEnd + uint32_t(refs) * help::kCrossRefSize;
    const uint32_t infoOffset = source_.info ? next : 0;
    if (source_.info) next += help::kInfoSize;

    std::vector<HlxTopic> records(topics + 1);
    std::vector<uint8_t> blocks;
    for (size_t i = 0; i < topics; ++i) {
        const SourceTopic &t = source_.topics[i];
        HlxTopic &r = records[i];
        // Append copies the whole record, so bytes that no setter below touches must already be
        // zero.
        std::memset(&r, 0, sizeof r);
        if (!PutField(r.title, t.title, "the title of topic '" + t.name + "'", error_)) return false;
        // The block is the text followed by the link numbers, each closed by a comma. The text
        // "Hi" with links to topic 3 and reference 1 gives "Hi3,256,": block size 8, text length
        // 2, link count 2.
        std::string block = t.text;
        if (block.size() > 0xFFFF) return Fail("the text of topic '" + t.name + "' exceeds 65535 bytes");
        for (const SourceLink &l : t.links) {
            uint16_t n;
            if (!LinkNumber(l, &n)) return false;
            block += std::to_string(n) + ",";
        }
        // The reader cuts a block at this same limit, so a longer one would lose its end when read
        // back.
        if (block.size() > help::kMaxBlockRead)
            return Fail("the block of topic '" + t.name + "' exceeds 65535 bytes");
        if (t.links.size() > 0xFFFF) return Fail("topic '" + t.name + "' has too many links");
        r.blockSize.set(uint32_t(block.size()));
        r.textLength.set(uint32_t(t.text.size()));
        r.linkCount.set(uint16_t(t.links.size()));
        // Taken before the block is added to the buffer; afterwards the size would point to the
        // block's end.
        r.blockOffset.set(next + uint32_t(blocks.size()));
        r.topicId.set(t.id);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }

    // The index record: groups, their line count, and the index block.
    std::string index;
    uint32_t lines = 0;
    // Headings, counts and link numbers are each closed by a NUL. A heading "Keys" with links to
    // topics 0 and 2 is stored as Keys, 2, 0, 2, which is 11 bytes and adds 3 to lines.
    for (const SourceIndexGroup &g : source_.index) {
        // The NUL is the separator here, so one inside a heading would shift the parts after it.
        if (g.heading.find('\0') != std::string::npos) return Fail("an index heading holds a NUL");
        index += g.heading;
        index += '\0';
        index += std::to_string(g.links.size());
        index += '\0';
        for (const SourceLink &l : g.links) {
            uint16_t n;
            if (!LinkNumber(l, &n)) return false;
            index += std::to_string(n);
            index += '\0';
        }
        lines += 1 + uint32_t(g.links.size());
    }
    if (index.size() > help::kMaxBlockRead) return Fail("the index block exceeds 65535 bytes");
    if (source_.index.size() > 0xFFFF) return Fail("the index has too many groups");
    // The index reuses the topic record with other meanings: textLength holds the line count and
    // linkCount the number of groups.
    HlxTopic &ir = records[topics];
    std::memset(&ir, 0, sizeof ir);
    ir.blockSize.set(uint32_t(index.size()));
    ir.textLength.set(lines);
    ir.linkCount.set(uint16_t(source_.index.size()));
    ir.blockOffset.set(next + uint32_t(blocks.size()));
    blocks.insert(blocks.end(), index.begin(), index.end());

    HlxHeader header;
    std::memset(&header, 0, sizeof header);
    // A source without topics gives -1, the lowest value the reader accepts.
    header.lastTopic.set(int16_t(int(topics) - 1));
    header.version.set(source_.version);
    header.crossRefCount.set(int16_t(refs));
    header.crossRefOffset.set(crossRefOffset);
    header.infoOffset.set(infoOffset);

    out->clear();
    // From here the order of the appends must match the offsets computed above; moving a section
    // would leave the header and the records pointing at the wrong bytes.
    Append(out, header);
    for (const HlxTopic &r : records) Append(out, r);
    for (const SourceCrossRef &s : source_.crossRefs) {
        HlxCrossRef r;
        std::memset(&r, 0, sizeof r);
        const std::string what = "cross-reference '" + s.name + "': ";
        if (!PutField(r.fileName, s.file, what + "file", error_) ||
            !PutField(r.topicTitle, s.title, what + "title", error_) ||
            !PutField(r.caption, s.caption, what + "caption", error_))
            return false;
        r.topicId.set(s.id);
        r.topicIndex.set(s.topic);
        Append(out, r);
    }
    if (source_.info) {
        const SourceInfo &s = *source_.info;
        HlxInfo r;
        std::memset(&r, 0, sizeof r);
        // The record has three fixed contact slots; those without a contact are written as empty
        // fields.
        std::string contacts[3];
        for (size_t i = 0; i < s.contacts.size() && i < 3; ++i) contacts[i] = s.contacts[i];
        if (!PutField(r.fullTitle, s.fullTitle, "full-title", error_) ||
            !PutField(r.shortTitle, s.shortTitle, "short-title", error_) ||
            !PutField(r.subTitle, s.subTitle, "sub-title", error_) ||
            !PutField(r.contact1, contacts[0], "contact", error_) ||
            !PutField(r.contact2, contacts[1], "contact", error_) ||
            !PutField(r.contact3, contacts[2], "contact", error_))
            return false;
        r.created = s.created;
        r.revised = s.revised;
        Append(out, r);
    }
    // The block offsets were counted from next, so the buffer has to follow directly after the
    // last fixed-size record.
    out->insert(out->end(), blocks.begin(), blocks.end());
    return true;
}

}  // namespace

bool WriteHlx(const HelpSource &source, std::vector<uint8_t> *out, std::string *error) {
    return Writer(source, error).Run(out);
}

}  // namespace hlxc
