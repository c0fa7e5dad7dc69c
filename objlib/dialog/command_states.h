// Which commands the main box offers, from what the name box and the list show.
//
//   situation                               Add Replace Rename Delete Undelete Open
//   name box empty, or nothing selected      -     -      -      -       -      -
//   typed name matches no list item          on    -      -      -       -      -
//   item marked for deletion ('*')           -     -      -      -       on     on
//   live item whose name begins with '~'     -     -      on     on      -      on
//   any other live item                      -     on     on     on      -      on
//
// A live "~" item is the old copy of a replaced object brought back by Undelete: replacing it
// again would make a second "~~" copy, so only renaming and deleting are offered.
#pragma once
#include <string_view>

#include "platform/platform.h"

namespace objlib {

enum class Situation { Nothing, NoMatch, MarkedItem, RestoredCopy, LiveItem };

struct CommandStates {
    bool add = false, replace = false, rename = false, remove = false, undelete = false,
         open = false;
    bool operator==(const CommandStates &) const = default;
};

// The situation of a list item by its text (mark, then name).
Situation SituationOfItem(std::string_view itemText);
CommandStates StatesFor(Situation situation);

// Greys or enables the Object menu's items and enables or disables the Open button.
void ApplyCommandStates(plat::HWND box, const CommandStates &states);

}  // namespace objlib
