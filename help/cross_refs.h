// Cross-references into other help files, and the few reads the viewer makes of another file
// while one of its topics is shown.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "help/hlx_format.h"
#include "platform/platform.h"

namespace help {

// Where a cross-reference's target file is: the stored name if it exists, else its base name
// in the current directory, else the help directory + base name. When none exists (or the name
// is empty) "Cannot find file: " + the stored name has been shown and nothing is given.
std::optional<std::string> ResolveCrossRefFile(plat::HWND window, std::string_view fileName,
                                               std::string_view helpDirectory);

// How a read of another help file went; the window turns each into its own error code.
enum class ForeignStatus {
    Ok,
    OpenFailed,
    HeaderRead,
    NotInFile,  // the target has no topic at that position ("Cross Reference item not in file.")
    TitleSeek,
    TitleRead,
    RecordSeek,
    RecordRead,
};

// What the viewer keeps of a topic of another file.
struct ForeignTopic {
    HlxHeader header;
    std::string shortTitle;  // at most 31 characters; empty when the file has no INFO
    HlxTopic record;
};

// Opens the help file at `path` and reads its header, its short title and the topic record at
// `topicIndex`. A position beyond the file's last topic shows "Cross Reference item not in
// file." (caption "Help Message") and gives NotInFile. The target's version and topic limit are
// not tested.
ForeignStatus ReadForeignTopic(plat::HWND window, std::string_view path, uint16_t topicIndex,
                               ForeignTopic *out);

// Whether the record read for `ref` is the topic it names: the same title byte for byte, or
// else the same non-zero id; otherwise the user is asked "Could not find match on topic. ..."
// and Yes accepts it.
bool AcceptForeignTopic(plat::HWND window, const HlxCrossRef &ref, const HlxTopic &record);

// Cross-reference k (1-based) of another help file, read from its header's section offset.
ForeignStatus ReadForeignCrossRef(std::string_view path, int k, HlxCrossRef *out);

// The list text of a link inside a topic of another file: for a topic position p the first 64
// bytes of its record, for cross-reference number k the caption of that file's k-th record.
// `decodedLink` is a value of DecodeLink (position, or k * 256).
ForeignStatus ReadForeignLinkText(std::string_view path, int decodedLink, std::string *text);

// The caption of a shown topic: the file's window title, " - ", and the topic title cut to 16
// characters and "..." when longer.
std::string TopicCaption(std::string_view windowTitle, std::string_view topicTitle);

}  // namespace help
