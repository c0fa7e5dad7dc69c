/*
 * Turns the bytes of a help file into a HelpSource by copying fixed-size records from checked
 * offsets and slicing out the variable data blocks. ReadHlx hands the work to Reader::Run, which
 * reads the header, the topic records, the cross-references and INFO, then names the topics, and
 * only then decodes texts, links and the index. That order matters because Link looks names up in
 * the vectors filled so far. The first failure ends the run with a message in the error string,
 * and the output keeps what was read up to that point.
 */
#include "tools/hlxc/hlx_reader.h"

#include <cstring>
#include <set>

namespace hlxc {
namespace {

using help::HlxCrossRef;
using help::HlxHeader;
using help::HlxInfo;
using help::HlxTopic;

template <typename Record>
bool ReadRecord(std::span<const uint8_t> bytes, uint64_t offset, Record *out) {
    // The offset is tested first so that the subtraction cannot wrap below zero; adding the size
    // to a huge offset could overflow instead.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Record)) return false;
    // Copied rather than cast, since a record may start at an address that does not suit Record's
    // alignment.
    std::memcpy(out, bytes.data() + offset, sizeof(Record));
    return true;
}

// A name for the source: the title's letters and digits in lower case, words joined by '-'.
std::string MakeName(std::string_view title, std::string_view fallback, std::set<std::string> *used) {
    // "Lease Form (new)" gives lease-form-new: a run of other characters adds one '-', and the one
    // left at the end is removed.
    std::string name;
    for (unsigned char c : title) {
        // The cap counts only characters taken from the title; the fallback prefix and the number
        // suffix may make the name longer.
        if (name.size() >= 24) break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name += char(c);
        } else if (c >= 'A' && c <= 'Z') {
            name += char(c - 'A' + 'a');
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    // With the fallback "t-", "2 Keys" becomes t-2-keys, and a title without letters or digits
    // becomes just t-.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = std::string(fallback) + name;
    std::string unique = name;
    // A second "keys" becomes keys-2 and a third keys-3. Topics and cross-references share one
    // set, so their names differ from each other too.
    for (int n = 2; used->count(unique); ++n) unique = name + "-" + std::to_string(n);
    used->insert(unique);
    return unique;
}

class Reader {
public:
    Reader(std::span<const uint8_t> bytes, HelpSource *out, std::string *error)
        : bytes_(bytes), out_(out), error_(error) {}
    bool Run();

private:
    bool Fail(const std::string &what) {
        *error_ = what;
        return false;
    }
    bool Block(const HlxTopic &record, std::span<const uint8_t> *block, const std::string &what);
    SourceLink Link(uint16_t number) const;

    std::span<const uint8_t> bytes_;
    HelpSource *out_;
    std::string *error_;
    // Position of the last topic, so -1 stands for a file without topics.
    int lastTopic_ = -1;
    // Stays 0 when the header gives no cross-reference offset, whatever count it holds.
    int crossRefCount_ = 0;
};

bool Reader::Block(const HlxTopic &record, std::span<const uint8_t> *block,
                   const std::string &what) {
    uint64_t offset = record.blockOffset.get(), size = record.blockSize.get();
    // A larger recorded size is cut to the limit, not refused, so the range check below covers
    // only the part that will be read.
    if (size > help::kMaxBlockRead) size = help::kMaxBlockRead;
    if (offset > bytes_.size() || bytes_.size() - offset < size)
        return Fail(what + ": the data block lies beyond the end of the file");
    *block = bytes_.subspan(size_t(offset), size_t(size));
    return true;
}

SourceLink Reader::Link(uint16_t number) const {
    SourceLink link;
    link.number = number;
    help::DecodedLink d = help::DecodeLink(number, lastTopic_, crossRefCount_);
    // Only a cross-reference number with a zero low byte reads back as the same number.
    if (d.kind == help::LinkKind::Topic) {
        link.kind = SourceLink::Kind::Topic;
        // The topic may come after the one holding the link, so the topics vector must already
        // have its full length here.
        link.name = out_->topics[size_t(d.value)].name;
    } else if (d.kind == help::LinkKind::CrossRef && (number & 0xFF) == 0) {
        // The writer stores reference k as k << 8, so 0x0203 would come back as 0x0200; such a
        // number is left as a number.
        link.kind = SourceLink::Kind::CrossRef;
        link.name = out_->crossRefs[size_t(d.crossRef() - 1)].name;
    }
    return link;
}

bool Reader::Run() {
    *out_ = HelpSource{};
    HlxHeader header;
    if (!ReadRecord(bytes_, 0, &header)) return Fail("the file is shorter than a help file header");
    out_->version = header.version.get();
    lastTopic_ = header.lastTopic.get();
    if (lastTopic_ < -1 || lastTopic_ >= help::kMaxTopics)
        return Fail("the header counts " + std::to_string(lastTopic_ + 1) + " topics");
    if (header.crossRefOffset.get() != 0) {
        crossRefCount_ = header.crossRefCount.get();
        if (crossRefCount_ < 0 || crossRefCount_ > help::kMaxCrossRefs)
            return Fail("the header counts " + std::to_string(crossRefCount_) + " cross-references");
    }

    std::set<std::string> names;
    // One record more than there are topics, because the index is described by a record of the
    // same type after the last topic: lastTopic_ 4 means five topics and six records.
    std::vector<HlxTopic> records(size_t(lastTopic_ + 2));
    for (int i = 0; i <= lastTopic_ + 1; ++i) {
        if (!ReadRecord(bytes_, help::TopicRecordOffset(uint32_t(i)), &records[size_t(i)]))
            return Fail("topic record " + std::to_string(i) + " lies beyond the end of the file");
    }
    // References count from 1 in the file, so reference k lands at crossRefs[k - 1], which is how
    // Link finds it.
    for (int k = 1; k <= crossRefCount_; ++k) {
        HlxCrossRef r;
        if (!ReadRecord(bytes_, help::CrossRefRecordOffset(header.crossRefOffset.get(), uint32_t(k)), &r))
            return Fail("cross-reference " + std::to_string(k) + " lies beyond the end of the file");
        SourceCrossRef s;
        s.file = help::FieldText(r.fileName);
        s.title = help::FieldText(r.topicTitle);
        s.caption = help::FieldText(r.caption);
        s.id = r.topicId.get();
        s.topic = r.topicIndex.get();
        s.name = MakeName(s.caption.empty() ? s.title : s.caption, "x-", &names);
        out_->crossRefs.push_back(s);
    }
    if (header.infoOffset.get() != 0) {
        HlxInfo r;
        if (!ReadRecord(bytes_, header.infoOffset.get(), &r))
            return Fail("the INFO record lies beyond the end of the file");
        SourceInfo s;
        s.fullTitle = help::FieldText(r.fullTitle);
        s.shortTitle = help::FieldText(r.shortTitle);
        s.subTitle = help::FieldText(r.subTitle);
        // Only empty contacts at the end are dropped; an empty one before a filled one stays, so
        // that the filled one keeps its slot.
        for (std::string_view c : {help::FieldText(r.contact1), help::FieldText(r.contact2),
                                   help::FieldText(r.contact3)})
            s.contacts.emplace_back(c);
        while (!s.contacts.empty() && s.contacts.back().empty()) s.contacts.pop_back();
        s.created = r.created;
        s.revised = r.revised;
        out_->info = s;
    }
    // Names first, so that links can name topics behind them.
    for (int i = 0; i <= lastTopic_; ++i) {
        SourceTopic t;
        t.title = help::FieldText(records[size_t(i)].title);
        t.id = records[size_t(i)].topicId.get();
        t.name = MakeName(t.title, "t-", &names);
        out_->topics.push_back(t);
    }
    for (int i = 0; i <= lastTopic_; ++i) {
        const std::string what = "topic " + std::to_string(i);
        std::span<const uint8_t> block;
        if (!Block(records[size_t(i)], &block, what)) return false;
        help::Description d;
        if (!help::ParseDescription(block, records[size_t(i)], &d))
            return Fail(what + ": the text or the links run past the end of the block");
        // The vector does not grow in this loop, so the reference stays valid while Link reads
        // names from the same vector.
        SourceTopic &t = out_->topics[size_t(i)];
        t.text = std::string(d.text);
        for (uint16_t n : d.links) t.links.push_back(Link(n));
    }
    const HlxTopic &indexRecord = records[size_t(lastTopic_ + 1)];
    std::span<const uint8_t> block;
    if (!Block(indexRecord, &block, "the index")) return false;
    std::vector<help::IndexGroup> groups;
    if (!help::ParseIndex(block, indexRecord, &groups))
        return Fail("the index block does not hold the groups and lines its record counts");
    for (const help::IndexGroup &g : groups) {
        SourceIndexGroup s;
        s.heading = g.heading;
        for (uint16_t n : g.links) s.links.push_back(Link(n));
        out_->index.push_back(s);
    }
    return true;
}

}  // namespace

bool ReadHlx(std::span<const uint8_t> bytes, HelpSource *out, std::string *error) {
    return Reader(bytes, out, error).Run();
}

}  // namespace hlxc
