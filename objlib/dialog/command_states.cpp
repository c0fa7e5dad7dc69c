/*
 * Turns an item's text into a situation, the situation into a set of flags, and the flags into
 * greyed or enabled controls. LibraryBox keeps the same flags and checks them before it opens,
 * adds, replaces, renames or marks.
 */
#include "objlib/dialog/command_states.h"

#include "objlib/dialog/library_templates.h"
#include "objlib/lbx_format.h"

namespace objlib {

Situation SituationOfItem(std::string_view text) {
    if (text.empty()) return Situation::Nothing;
    if (text[0] == kDeletedMark) return Situation::MarkedItem;
    // The mark was tested first, so a deleted "*~Plan" is a MarkedItem and never gets here.
    if (text.size() > 1 && text[1] == '~') return Situation::RestoredCopy;
    return Situation::LiveItem;
}

CommandStates StatesFor(Situation situation) {
    // Every flag starts false, so a case names only what it enables.
    CommandStates s;
    switch (situation) {
    case Situation::Nothing: break;
    case Situation::NoMatch: s.add = true; break;
    case Situation::MarkedItem: s.undelete = s.open = true; break;
    case Situation::RestoredCopy: s.rename = s.remove = s.open = true; break;
    case Situation::LiveItem: s.replace = s.rename = s.remove = s.open = true; break;
    }
    return s;
}

void ApplyCommandStates(plat::HWND box, const CommandStates &states) {
    plat::HMENU menu = plat::GetMenu(box);
    auto set = [menu](uint16_t id, bool on) {
        plat::EnableMenuItem(menu, id, on ? plat::MF_ENABLED : plat::MF_GRAYED);
    };
    set(kCmdAdd, states.add);
    set(kCmdReplace, states.replace);
    set(kCmdRename, states.rename);
    set(kCmdDelete, states.remove);
    set(kCmdUndelete, states.undelete);
    plat::DrawMenuBar(box);
    plat::EnableWindow(plat::GetDlgItem(box, kIdOpenButton), states.open);
}

}  // namespace objlib
