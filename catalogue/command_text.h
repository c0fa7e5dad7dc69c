// How the catalogue writes file names and condition values into the engine's command lines.
//
// The engine splits a line at blanks only. A single quote opens a stretch that is copied as it
// stands, blanks included, up to the next quote; both quotes are dropped and the word goes on.
// There is no escape for a quote: no word can ever hold one. A condition value holding @set,
// @range or @file is read as a set, a range or a file to read, wherever the keyword stands.
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace catalogue {

// Whether the text can be written inside one command word: it holds no single quote.
bool WordCanHold(std::string_view text);
// A file name as one command word: as it is, or inside quotes when it holds a blank, so that
// "C:\MY FORMS\KELP2.DBF" stays one word. The name must pass WordCanHold.
std::string CommandName(std::string_view path);
// Whether the value holds one of the engine's group keywords, in any case.
bool HoldsGroupKeyword(std::string_view value);
// Whether FIELD=value can be written with this value and reaches the engine as a comparison with
// this text: it holds no quote and no group keyword. (Dots at either end still make a pattern.)
bool ConditionCanHold(std::string_view value);

// The KELP directory is named in every command the catalogue sends; a directory whose path holds
// a quote cannot be. Gives true when it can; otherwise shows why (owned by `owner`) and gives
// false, so that the operation stops before it has changed anything.
bool KelpDirTakesCommands(plat::HWND owner);

}  // namespace catalogue
