// A help file as its author writes it: topics with names, ids, titles, text and links by name,
// cross-references to topics of other help files, index groups and the INFO fields. hlxc turns
// this into a .hlx file (hlx_writer.h) and reads any .hlx file back into it (hlx_reader.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help.h"

namespace hlxc {

// A link as written: to a topic of the same file by name, to a cross-reference by name
// ("@name"), or a raw link number.
struct SourceLink {
    enum class Kind { Topic, CrossRef, Number };
    Kind kind = Kind::Number;
    std::string name;
    uint16_t number = 0;
    int line = 0;  // source line, for messages
};

struct SourceTopic {
    std::string name;
    int16_t id = 0;
    std::string title;
    std::string text;  // the description bytes, lines ended by CR LF
    std::vector<SourceLink> links;
    int line = 0;
};

struct SourceCrossRef {
    std::string name;
    std::string file, title, caption;
    int16_t id = 0;       // 0: the target's id is not checked
    uint16_t topic = 0;   // position of the topic in the target file
    int line = 0;
};

struct SourceIndexGroup {
    std::string heading;
    std::vector<SourceLink> links;
};

struct SourceInfo {
    std::string fullTitle, shortTitle, subTitle;
    std::vector<std::string> contacts;  // up to three lines
    help::HlxDate created{}, revised{};
};

struct HelpSource {
    uint16_t version = help::kLowestVersion;
    std::optional<SourceInfo> info;
    std::vector<SourceCrossRef> crossRefs;
    std::vector<SourceTopic> topics;
    std::vector<SourceIndexGroup> index;
};

// Reads the source language; false with "line N: what" in `error`.
bool ParseHelpSource(std::string_view text, HelpSource *out, std::string *error);
// Writes the source language; ParseHelpSource gives the same model back.
std::string FormatHelpSource(const HelpSource &source);

}  // namespace hlxc
