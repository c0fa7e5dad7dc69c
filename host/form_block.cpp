/*
 * Turns the dialog's information block into items and merges them into a form file.
 * ParseFormInfoBlock checks the block against its buffer and yields the items that StoreFormInfo
 * takes. StoreFormInfo walks the file's old items to find where the form itself begins, rebuilds
 * the information in memory and puts the old remainder after it. The file at the path is replaced
 * only once the new copy has been written in full.
 */
#include "form_block.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host_file.h"

namespace velhost {
namespace {

// The caller must have checked that at + 1 lies inside the buffer. The bytes 1A 50 give 0x501A.
uint16_t Word16(const std::vector<uint8_t> &b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

void PutWord(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The length counts the data alone, without the four bytes of tag and length.
void PutItem(std::vector<uint8_t> &out, uint16_t tag, const std::vector<uint8_t> &data) {
    PutWord(out, tag);
    PutWord(out, static_cast<uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// The range alone would admit values such as 0x5200; the low byte must be 0x1A too.
bool IsTextTag(uint16_t tag) { return tag >= 0x511A && tag <= 0x571A && (tag & 0xFF) == 0x1A; }

constexpr uint16_t kDateTag = 0x541A;

// YYYYMMDD as the dialog checked it becomes MM/DD/YY, the form the file's reader takes apart;
// any other text is stored as it stands.
std::vector<uint8_t> StoredData(const FormInfoItem &item) {
    std::string text = item.Text();
    // "19950704" becomes "07/04/95": month from offset 4, day from 6, and the year without its
    // century from 2.
    if (item.tag == kDateTag && text.size() == 8)
        text = text.substr(4, 2) + "/" + text.substr(6, 2) + "/" + text.substr(2, 2);
    std::vector<uint8_t> data(text.begin(), text.end());
    // Text() cut the data at its NUL, so one is put back.
    data.push_back(0);
    return data;
}

}  // namespace

// Without a NUL the search gives the end, and the whole data is the text.
std::string FormInfoItem::Text() const {
    return std::string(data.begin(), std::find(data.begin(), data.end(), 0));
}

// The high byte picks the name: 0x541A gives 0x54 - 0x51 = 3, REVDATE. The tag test keeps the
// index within 0 to 6.
const char *FormInfoField(uint16_t tag) {
    static const char *const kFields[] = {"TITLE", "FORMNUM", "CATEGORY", "REVDATE", "DEPARTMENT", "DESIGNER", "DESCRIPT"};
    return IsTextTag(tag) ? kFields[(tag >> 8) - 0x51] : "";
}

std::optional<FormInfoBlock> ParseFormInfoBlock(const std::vector<uint8_t> &b, std::string *error) {
    // The size is tested first, so the head's words can be read. Sixteen bytes are the item's
    // four-byte header and its 12 bytes of data.
    if (b.size() < 16 || Word16(b, 0) != kHeadTag || Word16(b, 2) != 12) {
        *error = "the block does not start with its 0x501A item of 12 bytes";
        return std::nullopt;
    }
    FormInfoBlock block;
    block.version = Word16(b, 4);
    block.count = Word16(b, 6);
    block.smallest = Word16(b, 8);
    block.largest = Word16(b, 10);
    size_t at = 16;
    // The head's count ends the loop, not the buffer's size, since the buffer may be longer than
    // the block. An item of 5 bytes at 16 puts the next one at 25.
    for (uint16_t n = 0; n < block.count; ++n) {
        if (at + 4 > b.size()) {
            *error = "item " + std::to_string(n + 1) + " begins past the buffer";
            return std::nullopt;
        }
        FormInfoItem item;
        item.tag = Word16(b, at);
        size_t length = Word16(b, at + 2);
        if (!IsTextTag(item.tag)) {
            char tag[8];
            std::snprintf(tag, sizeof tag, "0x%04X", item.tag);
            *error = "item " + std::to_string(n + 1) + " has the tag " + tag + ", not one of a text";
            return std::nullopt;
        }
        if (at + 4 + length > b.size()) {
            *error = "item " + std::to_string(n + 1) + " runs past the buffer";
            return std::nullopt;
        }
        item.data.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         b.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
        block.texts.push_back(item);
        at += 4 + length;
    }
    return block;
}

bool StoreFormInfo(const std::string &path, const FormInfoBlock &block, std::string *error) {
    std::vector<uint8_t> old;
    bool exists = std::filesystem::exists(path);
    namespace fs = std::filesystem;
    fs::perms mode = fs::perms::none;
    if (exists) {
        // A locked form is a read-only file: it keeps its information as it is.
        mode = fs::status(path).permissions();
        // One write bit of any class is enough to go on. The test is needed because a rename
        // depends on the folder's permissions and would replace a read-only file.
        if ((mode & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none) {
            *error = path + " is read-only (the form is locked)";
            return false;
        }
        if (!ReadHostFile(path, &old)) {
            *error = "cannot read " + path;
            return false;
        }
        if (old.size() < 6 || Word16(old, 0) != 0 || Word16(old, 2) != 2 || Word16(old, 4) != 0x0410) {
            *error = path + " is not a form file (it does not start with 0, 2, 0x0410)";
            return false;
        }
    }
    // The old information: items from byte 6 up to the stop tag or the end item (and an end item
    // right after the stop tag, which an earlier store wrote). Items of other kinds are kept.
    std::vector<FormInfoItem> others;
    size_t rest = 0;  // where the bytes after the old information begin
    if (exists) {
        // Until a head item names its largest tag, only the end item can stop the walk.
        uint16_t stop = kEndTag;
        size_t at = 6;
        bool complete = false;
        while (at + 4 <= old.size() && !complete) {
            uint16_t tag = Word16(old, at);
            size_t length = Word16(old, at + 2);
            if (at + 4 + length > old.size()) break;
            std::vector<uint8_t> data(old.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                      old.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
            // The largest tag is the head's fourth word, at bytes 6 and 7, hence the least length
            // of 8. Old text and end items are dropped here because new ones are written below.
            if (tag == kHeadTag && length >= 8) stop = Word16(data, 6);
            else if (tag != kEndTag && !IsTextTag(tag)) others.push_back({tag, data});
            at += 4 + length;
            complete = tag == stop || tag == kEndTag;
            // Without this step the old end item would count as part of the form, and each further
            // store would leave one more behind.
            if (complete && tag != kEndTag && at + 4 <= old.size() && Word16(old, at) == kEndTag)
                at += 4 + Word16(old, at + 2);
        }
        // A form file of its first six bytes alone has no information yet: it gets some.
        if (!complete && old.size() == 6) complete = true;
        if (!complete) {
            *error = "the information of " + path + " is damaged: its items end before their end";
            return false;
        }
        // The end item's length was added without a bounds check, so the offset is held to the
        // file's size.
        rest = std::min(at, old.size());
    }
    std::vector<FormInfoItem> texts = block.texts;
    // After sorting, the first and last items give the head its smallest and largest tags. Items
    // with equal tags keep their order.
    std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.tag < b.tag; });
    std::vector<uint8_t> out = {0, 0, 2, 0, 0x10, 0x04};
    std::vector<uint8_t> head;
    PutWord(head, 256);
    PutWord(head, static_cast<uint16_t>(texts.size()));
    PutWord(head, texts.empty() ? 0 : texts.front().tag);
    PutWord(head, texts.empty() ? 0 : texts.back().tag);
    // Four words make 8 bytes; zeros fill the head up to its 12.
    head.resize(12, 0);
    PutItem(out, kHeadTag, head);
    // The other items go before the texts, since a reader stops after the largest text tag and
    // would miss anything behind it.
    for (const auto &item : others) PutItem(out, item.tag, item.data);
    for (const auto &item : texts) PutItem(out, item.tag, StoredData(item));
    PutItem(out, kEndTag, {});
    // For a new file the old bytes are empty and rest is 0, so nothing is added.
    out.insert(out.end(), old.begin() + static_cast<std::ptrdiff_t>(rest), old.end());

    std::string work = path + ".new";
    {
        std::ofstream file(work, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
        // Closing flushes the last buffered bytes, so the stream's state is tested only
        // afterwards; a full disk may show up only here.
        file.close();
        if (!file) {
            std::remove(work.c_str());
            *error = "cannot write " + work;
            return false;
        }
    }
    std::error_code kept;
    // With the error_code form a failure does not throw, and the store goes on.
    if (exists) fs::permissions(work, mode, kept);  // the form keeps its permissions
    // The new file lies in the same folder, so the rename stays on one file system and swaps the
    // name in a single step.
    if (std::rename(work.c_str(), path.c_str()) != 0) {
        std::remove(work.c_str());
        *error = "cannot replace " + path;
        return false;
    }
    return true;
}

}  // namespace velhost
