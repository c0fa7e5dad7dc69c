/*
 * Loads a help file's records into separate movable blocks and answers lookups from them.
 * LoadHelpFile empties the object, runs Load and empties it again on failure, so a caller sees
 * either a whole file or none. Load follows the file: header, topic records with the index record
 * behind them, then the optional cross-reference and INFO sections by their offsets. Readers get
 * copies of records, so a block is locked only while it is being copied.
 */
#include "help/help_file.h"

#include <cstring>

#include "help/help_messages.h"
#include "help/help_paths.h"

namespace help {
namespace {

// Fails for a slot that holds no record. The copy belongs to the caller and outlives the block,
// even after Release.
template <typename Record>
bool CopyBlock(const plat::GlobalGuard &block, Record *out) {
    if (!block) return false;
    const void *bytes = plat::GlobalLock(block.get());
    if (!bytes) return false;
    std::memcpy(out, bytes, sizeof(Record));
    plat::GlobalUnlock(block.get());
    return true;
}

// Names that fill their whole field without a NUL are cut at the field's last byte.
template <size_t N>
void EndField(char (&field)[N]) {
    field[N - 1] = '\0';
}

void EndCrossRefFields(HlxCrossRef *ref) {
    EndField(ref->fileName);
    EndField(ref->topicTitle);
    EndField(ref->caption);
}

void EndInfoFields(HlxInfo *info) {
    EndField(info->fullTitle);
    EndField(info->shortTitle);
    EndField(info->subTitle);
    EndField(info->contact1);
    EndField(info->contact2);
    EndField(info->contact3);
}

// Reads one record from the file position into a new block of its own and ends its names
// inside their fields. `codes` are the no-memory, lock and read codes of the record's kind;
// gives 0 when it worked.
struct RecordCodes {
    uint16_t noMemory, lock, read;
};

template <typename Record>
uint16_t ReadRecordBlock(plat::HFILE file, const RecordCodes &codes, void (*endNames)(Record *),
                         plat::GlobalGuard *block) {
    plat::GlobalGuard fresh(
        plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit, sizeof(Record)));
    if (!fresh) return codes.noMemory;
    auto *record = static_cast<Record *>(plat::GlobalLock(fresh.get()));
    if (!record) return codes.lock;
    // The outcome is kept rather than returned at once, so that the block is unlocked on success
    // and failure alike.
    bool complete = plat::ReadFile(file, record, sizeof(Record)) == int32_t(sizeof(Record));
    endNames(record);
    plat::GlobalUnlock(fresh.get());
    // A short read leaves the caller's slot as it was; the guard frees the partial record.
    if (!complete) return codes.read;
    *block = std::move(fresh);
    return 0;
}

void EndTopicTitle(HlxTopic *topic) { EndField(topic->title); }

// The INFO record of a file without one: empty texts, the file's own date as both dates.
void FillDefaultInfo(plat::HFILE file, HlxInfo *info) {
    std::memset(info, 0, sizeof *info);
    uint16_t dosDate = 0, dosTime = 0;
    // Without a file date both dates stay zero.
    if (!plat::GetFileDateTime(file, &dosDate, &dosTime)) return;
    // A DOS date holds the years since 1980 in its top 7 bits, then 4 bits of month and 5 of day.
    // 0x1C6F is year 14, month 3, day 15 and gives {94, 3, 15}, the year now counted from 1900.
    HlxDate date{uint8_t(80 + (dosDate >> 9)), uint8_t((dosDate >> 5) & 0x0F),
                 uint8_t(dosDate & 0x1F)};
    info->created = date;
    info->revised = date;
}

}  // namespace

// The steps of loading; each failure shows its box and gives false.
bool HelpFile::Load(plat::HWND window, std::string_view path) {
    std::string pathText(path);
    plat::FileGuard in(plat::OpenFile(path, plat::Access::Read, plat::Share::Compat));
    if (!in.valid()) {
        ShowMissingHelpFile(window, pathText.c_str());
        return false;
    }

    HlxHeader header;
    if (plat::ReadFile(in.get(), &header, sizeof header) != int32_t(sizeof header)) {
        ShowHelpErrorCode(window, kLoadHeaderRead);
        return false;
    }
    if (header.version.get() < kLowestVersion) {
        ShowHelpTableMessage(window, kMsgVersionTooLow);
        return false;
    }
    int lastTopic = header.lastTopic.get();
    // lastTopic is a position, not a count, so the highest one allowed is kMaxTopics - 1. The
    // index record then takes the one extra slot of topics_.
    if (lastTopic >= kMaxTopics) {
        ShowHelpTableMessage(window, kMsgTooManyTopics);
        return false;
    }
    // Below -1 there would not even be an index record: the header is not a help file's.
    if (lastTopic < -1) {
        ShowHelpErrorCode(window, kLoadHeaderRead);
        return false;
    }

    // Records follow the header back to back, so they are read in order without a seek.
    for (int i = 0; i <= lastTopic + 1; ++i) {
        // The last round reads the index record: with lastTopic 2, slots 0 to 2 get topics and
        // slot 3 the index. With lastTopic -1 the index record in slot 0 is the only one.
        uint16_t code = ReadRecordBlock(in.get(),
                                        {kLoadTopicNoMemory, kLoadTopicLock, kLoadTopicRead},
                                        EndTopicTitle, &topics_[i]);
        if (code) {
            ShowHelpErrorCode(window, code);
            return false;
        }
    }

    int crossRefCount = 0;
    // An offset of 0 means the file has no such section; the header's count is then not looked at.
    if (header.crossRefOffset.get() != 0) {
        if (plat::SeekFile(in.get(), header.crossRefOffset.get(), plat::SeekFrom::Start) < 0) {
            ShowHelpTableMessage(window, kMsgNoCrossRefSection);
            return false;
        }
        int count = header.crossRefCount.get();
        // This must come before the loop, which writes one slot of the fixed array crossRefs_ per
        // record.
        if (count > kMaxCrossRefs) {
            ShowHelpTableMessage(window, kMsgTooManyCrossRefs);
            return false;
        }
        for (int k = 1; k <= count; ++k) {
            uint16_t code = ReadRecordBlock(
                in.get(), {kLoadCrossRefNoMemory, kLoadCrossRefLock, kLoadCrossRefRead},
                EndCrossRefFields, &crossRefs_[k - 1]);
            if (code) {
                ShowHelpErrorCode(window, code);
                return false;
            }
        }
        crossRefCount = count > 0 ? count : 0;  // a negative count holds no records
    }

    plat::GlobalGuard infoBlock(plat::GlobalAlloc(plat::kGmemMoveable | plat::kGmemZeroInit,
                                                  kInfoSize));
    if (!infoBlock) {
        ShowHelpErrorCode(window, kLoadInfoNoMemory);
        return false;
    }
    auto *infoRecord = static_cast<HlxInfo *>(plat::GlobalLock(infoBlock.get()));
    if (!infoRecord) {
        ShowHelpErrorCode(window, kLoadInfoLock);
        return false;
    }
    bool infoOk = true;
    if (header.infoOffset.get() != 0) {
        if (plat::SeekFile(in.get(), header.infoOffset.get(), plat::SeekFrom::Start) < 0) {
            plat::GlobalUnlock(infoBlock.get());
            ShowHelpTableMessage(window, kMsgNoInfoSection);
            return false;
        }
        infoOk = plat::ReadFile(in.get(), infoRecord, kInfoSize) == int32_t(kInfoSize);
        EndInfoFields(infoRecord);
    } else {
        FillDefaultInfo(in.get(), infoRecord);
    }
    // The title is copied out while the record is still locked, because it is needed after the
    // unlock.
    std::string shortTitle(FieldText(infoRecord->shortTitle));
    plat::GlobalUnlock(infoBlock.get());
    if (!infoOk) {
        ShowHelpErrorCode(window, kLoadInfoRead);
        return false;
    }

    // The members below are set only once every step has worked. Setting info_ is what makes
    // loaded() true. Topic and cross-reference records are already in their slots by now, which is
    // why LoadHelpFile must release them after a failure.
    windowTitle_ = WindowTitleFor(shortTitle, path);
    lastTopic_ = lastTopic;
    crossRefCount_ = crossRefCount;
    info_ = std::move(infoBlock);
    path_ = pathText;
    return true;
}

bool HelpFile::CopyTopic(int position, HlxTopic *out) const {
    // The index position lastTopic_ + 1 is allowed for CopyIndexRecord. In an empty object that
    // would let position 0 through, hence the loaded() test.
    if (position < 0 || position > lastTopic_ + 1 || !loaded()) return false;
    return CopyBlock(topics_[position], out);
}

bool HelpFile::CopyCrossRef(int k, HlxCrossRef *out) const {
    if (k < 1 || k > crossRefCount_) return false;
    return CopyBlock(crossRefs_[k - 1], out);
}

bool HelpFile::CopyInfo(HlxInfo *out) const { return CopyBlock(info_, out); }

void HelpFile::Release() {
    // Every slot is reset whatever the counts say: a failed Load leaves records behind without
    // having stored their counts.
    for (auto &t : topics_) t.reset();
    for (auto &c : crossRefs_) c.reset();
    info_.reset();
    path_.clear();
    windowTitle_.clear();
    lastTopic_ = -1;
    crossRefCount_ = 0;
}

bool LoadHelpFile(plat::HWND window, std::string_view path, HelpFile *file) {
    // Without this, a shorter file would leave the previous file's records in the higher slots. It
    // also means that a failed load loses the file held before.
    file->Release();
    if (file->Load(window, path)) return true;
    file->Release();
    return false;
}

TopicLookupResult FindTopicById(const HelpFile &file, int16_t id) {
    // The index record lies behind lastTopic and is not searched, so its id can never match.
    for (int i = 0; i <= file.lastTopic(); ++i) {
        HlxTopic topic;
        // The search stops at an unreadable record, since skipping it could report a later
        // duplicate or a false NotFound.
        if (!file.CopyTopic(i, &topic)) return {TopicLookup::NotAccessible, i};
        if (topic.topicId.get() == id) return {TopicLookup::Found, i};
    }
    return {TopicLookup::NotFound, -1};
}

TopicLookupResult FindRequestedTopic(plat::HWND window, const HelpFile &file, int16_t id) {
    TopicLookupResult result = FindTopicById(file, id);
    // NotAccessible shows no box here; the caller learns of it from the status alone.
    if (result.status == TopicLookup::NotFound) ShowHelpTableMessage(window, kMsgInvalidTopicId);
    return result;
}

std::string WindowTitleFor(std::string_view shortTitle, std::string_view path) {
    // An empty title counts as blank too. A title of three spaces with the path
    // "C:\HELP\VelDraw.hlx" gives "VelDraw.hlx"; any other title keeps its leading blanks.
    bool blank = shortTitle.find_first_not_of(' ') == std::string_view::npos;
    std::string_view title = blank ? BaseName(path) : shortTitle;
    return std::string(title.substr(0, kMaxWindowTitle));
}

}  // namespace help
