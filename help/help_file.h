// A help file loaded into memory: its topic records, index record, cross-references and INFO,
// each in a small movable block of its own. Data blocks stay on disk; the views read them when
// they are entered (help/help_blocks.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "help/hlx_format.h"
#include "platform/platform.h"

namespace help {

// Failure codes of loading, shown as "ERROR CODE = " boxes.
enum LoadCode : uint16_t {
    kLoadHeaderRead = 0x30a1,
    kLoadTopicNoMemory = 0x30a2,
    kLoadTopicLock = 0x30a3,
    kLoadTopicRead = 0x30a4,
    kLoadCrossRefNoMemory = 0x30a5,
    kLoadCrossRefLock = 0x30a6,
    kLoadCrossRefRead = 0x30a7,
    kLoadInfoNoMemory = 0x30a8,
    kLoadInfoLock = 0x30a9,
    kLoadInfoRead = 0x30aa,
};

inline constexpr size_t kMaxWindowTitle = 31;

class HelpFile {
public:
    HelpFile() = default;
    HelpFile(const HelpFile &) = delete;
    HelpFile &operator=(const HelpFile &) = delete;
    HelpFile(HelpFile &&) noexcept = default;
    HelpFile &operator=(HelpFile &&) noexcept = default;

    bool loaded() const { return info_.get() != 0; }
    const std::string &path() const { return path_; }
    // Position of the last topic: -1 (no topics) .. 199.
    int lastTopic() const { return lastTopic_; }
    int topicCount() const { return lastTopic_ + 1; }
    // Cross-references held: 0 when the file has no section.
    int crossRefCount() const { return crossRefCount_; }
    // At most 31 characters: the short title, or the file's base name when that is blank.
    const std::string &windowTitle() const { return windowTitle_; }

    // Copies of the held records; false when the position is outside the file or the record's
    // block cannot be locked.
    bool CopyTopic(int position, HlxTopic *out) const;
    bool CopyIndexRecord(HlxTopic *out) const { return CopyTopic(lastTopic_ + 1, out); }
    bool CopyCrossRef(int k, HlxCrossRef *out) const;  // k = 1 .. crossRefCount
    bool CopyInfo(HlxInfo *out) const;

    // Frees every record; the file is no longer loaded.
    void Release();

private:
    friend bool LoadHelpFile(plat::HWND window, std::string_view path, HelpFile *file);
    bool Load(plat::HWND window, std::string_view path);

    std::string path_;
    int lastTopic_ = -1;
    int crossRefCount_ = 0;
    std::array<plat::GlobalGuard, kMaxTopics + 1> topics_;  // topics, then the index record
    std::array<plat::GlobalGuard, kMaxCrossRefs> crossRefs_;
    plat::GlobalGuard info_;
    std::string windowTitle_;
};

// Reads the help file at `path` into `file`. On failure the matching box has been shown
// (owned by `window`, caption "Help Error") and nothing of the file stays loaded.
bool LoadHelpFile(plat::HWND window, std::string_view path, HelpFile *file);

// The outcome of looking a topic up by id.
enum class TopicLookup { Found, NotFound, NotAccessible };
struct TopicLookupResult {
    TopicLookup status = TopicLookup::NotFound;
    int position = -1;
};
// The lowest position whose topicId equals `id`.
TopicLookupResult FindTopicById(const HelpFile &file, int16_t id);
// The same for a caller's request: when no topic has the id, "Invalid topic Id was passed to
// help library." has been shown and the viewer opens on the Contents instead.
TopicLookupResult FindRequestedTopic(plat::HWND window, const HelpFile &file, int16_t id);

// The window title rule: the short title when it holds anything but blanks, else the base name
// of `path`; at most 31 characters.
std::string WindowTitleFor(std::string_view shortTitle, std::string_view path);

}  // namespace help
