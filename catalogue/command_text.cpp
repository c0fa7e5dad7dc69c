/*
 * Decides which text can go into an engine command line and quotes what needs it. CommandName does
 * not check for quotes itself, so WordCanHold has to pass on the path first.
 */
#include "catalogue/command_text.h"

#include <cctype>

#include "catalogue/catalogue_state.h"

namespace catalogue {

bool WordCanHold(std::string_view text) { return text.find('\'') == std::string_view::npos; }

std::string CommandName(std::string_view path) {
    if (path.find(' ') == std::string_view::npos) return std::string(path);
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted.append(1, '\'').append(path).append(1, '\'');
    return quoted;
}

// Searches a lower-case copy, so "A@FILE" is found as "@file" and the caller's text keeps its
// case.
bool HoldsGroupKeyword(std::string_view value) {
    std::string folded(value);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // become, hence the cast.
    for (char &c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char *keyword : {"@set", "@range", "@file"})
        if (folded.find(keyword) != std::string::npos) return true;
    return false;
}

bool ConditionCanHold(std::string_view value) { return WordCanHold(value) && !HoldsGroupKeyword(value); }

bool KelpDirTakesCommands(plat::HWND owner) {
    const std::string &dir = State().kelpDir;
    if (WordCanHold(dir)) return true;
    std::string text = "The KELP directory " + dir +
                       " has a quote (') in its path, which the KELP database commands cannot take.  Please "
                       "keep the forms in a directory whose path has no quote.";
    plat::MessageBox(owner, text.c_str(), "KELP Stop Message", plat::kMbOk | plat::kMbIconStop);
    return false;
}

}  // namespace catalogue
