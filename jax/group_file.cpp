#include "jax/group_file.h"

#include <cstring>
#include <string>
#include <string_view>

#include "jax/table_access.h"

namespace jax {

namespace {

constexpr size_t kMaxLine = 255;
constexpr char kEndOfFile = 0x1A;

// One line from `start`: its text (at most 255 characters) and where the next line begins
// (after CR and an LF that follows it). at the end of the file next is -1.
struct Line {
    std::string text;
    int64_t next = -1;
    bool empty = true;  // nothing at all was left in the file
};

bool ReadLine(plat::HFILE file, int64_t start, Line *line) {
    line->text.clear();
    line->next = -1;
    line->empty = true;
    char chunk[512];
    int64_t at = start;
    bool ended = false;
    for (;;) {
        int32_t got = plat::ReadFile(file, chunk, sizeof chunk);
        if (got < 0) return false;
        if (got == 0) break;
        line->empty = false;
        for (int32_t i = 0; i < got; ++i) {
            if (chunk[i] == '\r') {
                at += i + 1;
                // An LF after the CR belongs to this line end.
                char lf = 0;
                if (i + 1 < got) lf = chunk[i + 1];
                else if (plat::ReadFile(file, &lf, 1) != 1) lf = 0;
                if (lf == '\n') ++at;
                line->next = at;
                ended = true;
                break;
            }
            if (line->text.size() < kMaxLine) line->text.push_back(chunk[i]);
        }
        if (ended) break;
        at += got;
    }
    return true;
}

}  // namespace

int16_t ReadGroupFile(Condition *condition) {
    CommandFile file;
    if (int16_t code = file.Open(condition->groupFile.c_str(), OpenMode::ReadShared,
                                 FileRole::SecondFile))
        return code;
    Line line;
    if (!ReadLine(file.get(), 0, &line)) return kErrNotGroupFile;
    bool range = false;
    if (line.text.find("set") != std::string::npos || line.text.find("SET") != std::string::npos)
        range = false;
    else if (line.text.find("range") != std::string::npos ||
             line.text.find("RANGE") != std::string::npos)
        range = true;
    else
        return kErrNotGroupFile;
    condition->kind = range ? ConditionKind::RangeFile : ConditionKind::SetFile;
    condition->groups.clear();
    condition->groups.reserve(kMaxFileGroups);
    while (line.next >= 0 && static_cast<int>(condition->groups.size()) < kMaxFileGroups) {
        if (plat::SeekFile(file.get(), line.next, plat::SeekFrom::Start) != line.next) return kErrSeekFailed;
        if (!ReadLine(file.get(), line.next, &line)) return kErrSeekFailed;
        if (line.empty || (!line.text.empty() && line.text[0] == kEndOfFile)) break;
        condition->groups.emplace_back();
        if (int16_t code = ParseValueGroup(line.text, range, &condition->groups.back()))
            return code;
    }
    return 0;
}

}  // namespace jax
