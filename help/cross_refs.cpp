/*
 * Finds the help file a cross-reference names and reads topics, references and link texts from it.
 * ResolveCrossRefFile picks the path; each reader then opens that file afresh, reads its header
 * and works out the record's offset, so no state passes between calls. AcceptForeignTopic checks a
 * topic record already read against the reference that led to it. The ForeignStatus results tell
 * open, header, seek and read failures apart.
 */
#include "help/cross_refs.h"

#include <cstring>

#include "help/help_file.h"
#include "help/help_messages.h"
#include "help/help_paths.h"

namespace help {
namespace {

// A short read counts as failure. The flag is set on every call, so after a false result callers
// can tell a failed seek from a failed read.
bool ReadAt(plat::HFILE file, uint64_t offset, void *buffer, uint32_t size, bool *seekFailed) {
    *seekFailed = plat::SeekFile(file, int64_t(offset), plat::SeekFrom::Start) < 0;
    return !*seekFailed && plat::ReadFile(file, buffer, size) == int32_t(size);
}

// On success the file stays open in the caller's guard for the reads that follow. A file shorter
// than the header gives HeaderRead.
ForeignStatus OpenWithHeader(std::string_view path, plat::FileGuard *file, HlxHeader *header) {
    file->reset(plat::OpenFile(path, plat::Access::Read, plat::Share::Compat));
    if (!file->valid()) return ForeignStatus::OpenFailed;
    if (plat::ReadFile(file->get(), header, sizeof *header) != int32_t(sizeof *header))
        return ForeignStatus::HeaderRead;
    return ForeignStatus::Ok;
}

}  // namespace

// Tries the name as given, then its base name alone, then the base name in the help directory; the
// first that exists wins. An empty name goes straight to the message.
std::optional<std::string> ResolveCrossRefFile(plat::HWND window, std::string_view fileName,
                                               std::string_view helpDirectory) {
    if (!fileName.empty()) {
        if (plat::DosFileExists(fileName)) return std::string(fileName);
        std::string base(BaseName(fileName));
        if (!base.empty() && plat::DosFileExists(base)) return base;
        if (!base.empty() && !helpDirectory.empty()) {
            // No separator is added, so helpDirectory must already end with one.
            std::string inHelp = std::string(helpDirectory) + base;
            if (plat::DosFileExists(inHelp)) return inHelp;
        }
    }
    // A string_view need not end in a zero byte, so the message gets a copy that does.
    std::string shown(fileName);
    ShowMissingHelpFile(window, shown.c_str());
    return std::nullopt;
}

ForeignStatus ReadForeignTopic(plat::HWND window, std::string_view path, uint16_t topicIndex,
                               ForeignTopic *out) {
    plat::FileGuard in;
    if (ForeignStatus s = OpenWithHeader(path, &in, &out->header); s != ForeignStatus::Ok)
        return s;
    // lastTopic is itself a valid index: with lastTopic 5, index 5 is read and index 6 is refused.
    if (out->header.lastTopic.get() < int(topicIndex)) {
        ShowHelpTableMessage(window, kMsgCrossRefNotInFile);
        return ForeignStatus::NotInFile;
    }
    out->shortTitle.clear();
    // A zero offset means the file has no info block; the short title then stays empty and the
    // read goes on.
    if (uint32_t infoOffset = out->header.infoOffset.get(); infoOffset != 0) {
        char title[sizeof(HlxInfo::shortTitle)];
        bool seekFailed = false;
        if (!ReadAt(in.get(), uint64_t(infoOffset) + kInfoShortTitleOffset, title, sizeof title,
                    &seekFailed))
            return seekFailed ? ForeignStatus::TitleSeek : ForeignStatus::TitleRead;
        out->shortTitle = std::string(FieldText(title));
    }
    bool seekFailed = false;
    if (!ReadAt(in.get(), TopicRecordOffset(topicIndex), &out->record, kTopicSize, &seekFailed))
        return seekFailed ? ForeignStatus::RecordSeek : ForeignStatus::RecordRead;
    // The bytes come straight from the file and may fill the whole field, so the end is forced
    // here.
    out->record.title[sizeof out->record.title - 1] = '\0';
    return ForeignStatus::Ok;
}

bool AcceptForeignTopic(plat::HWND window, const HlxCrossRef &ref, const HlxTopic &record) {
    if (FieldText(record.title) == FieldText(ref.topicTitle)) return true;
    // An id of 0 means none is set, so two zeros do not count as a match. Failing both tests, the
    // message's result decides.
    if (ref.topicId.get() != 0 && ref.topicId.get() == record.topicId.get()) return true;
    return ShowHelpTableMessage(window, kMsgNoTopicMatch);
}

ForeignStatus ReadForeignCrossRef(std::string_view path, int k, HlxCrossRef *out) {
    plat::FileGuard in;
    HlxHeader header;
    if (ForeignStatus s = OpenWithHeader(path, &in, &header); s != ForeignStatus::Ok) return s;
    // References count from 1. Without this check, -1 would turn into 4294967295 in the cast
    // below.
    if (k < 1) return ForeignStatus::RecordRead;
    bool seekFailed = false;
    if (!ReadAt(in.get(), CrossRefRecordOffset(header.crossRefOffset.get(), uint32_t(k)), out,
                kCrossRefSize, &seekFailed))
        return seekFailed ? ForeignStatus::RecordSeek : ForeignStatus::RecordRead;
    out->fileName[sizeof out->fileName - 1] = '\0';
    out->topicTitle[sizeof out->topicTitle - 1] = '\0';
    out->caption[sizeof out->caption - 1] = '\0';
    return ForeignStatus::Ok;
}

// The text is changed only on success.
ForeignStatus ReadForeignLinkText(std::string_view path, int decodedLink, std::string *text) {
    plat::FileGuard in;
    HlxHeader header;
    if (ForeignStatus s = OpenWithHeader(path, &in, &header); s != ForeignStatus::Ok) return s;
    uint64_t offset;
    if (decodedLink < 0) return ForeignStatus::RecordRead;
    // Values up to 0xFF are topic indexes. Above that, the bits over the low byte give the
    // cross-reference number and the low byte is ignored: 0x0305 reads the caption of reference 3.
    if (decodedLink <= 0xFF) {
        offset = TopicRecordOffset(uint32_t(decodedLink));
    } else {
        offset = CrossRefRecordOffset(header.crossRefOffset.get(), uint32_t(decodedLink >> 8)) +
                 kCrossRefCaptionOffset;
    }
    char field[64];
    bool seekFailed = false;
    if (!ReadAt(in.get(), offset, field, sizeof field, &seekFailed))
        return seekFailed ? ForeignStatus::RecordSeek : ForeignStatus::RecordRead;
    *text = std::string(FieldText(field));
    return ForeignStatus::Ok;
}

std::string TopicCaption(std::string_view windowTitle, std::string_view topicTitle) {
    // A title of 16 characters is shown whole; a longer one is cut, so "Printing and Saving"
    // becomes "Printing and Sav...".
    constexpr size_t kShownTitle = 16;
    std::string caption(windowTitle);
    caption += " - ";
    if (topicTitle.size() > kShownTitle) {
        caption += topicTitle.substr(0, kShownTitle);
        caption += "...";
    } else {
        caption += topicTitle;
    }
    return caption;
}

}  // namespace help
