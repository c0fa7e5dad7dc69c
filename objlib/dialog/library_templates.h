// The object library manager's dialogs and menu, kept as data in VELLIBS.SYS: the main box
// VELLIBBOX with its menu VELLIBS, the rename box LibRename and the about box LibAbout.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace objlib {

inline constexpr const char *kMainBoxName = "VELLIBBOX";
inline constexpr const char *kRenameBoxName = "LibRename";
inline constexpr const char *kAboutBoxName = "LibAbout";
inline constexpr const char *kMenuName = "VELLIBS";

// Controls of the main box.
enum MainBoxId : uint16_t {
    kIdNameLabel = 900,
    kIdNameBox = 901,
    kIdObjectsLabel = 902,
    kIdObjectList = 903,
    kIdHelpButton = 906,
    kIdTotal = 907,
    kIdOpenButton = 908,
    kIdMarkedCount = 909,
    kIdLogoBox = 910,
};

// Commands: the buttons, the menu and the one the box sends itself at its start.
enum MainCommand : uint16_t {
    kCmdEnter = 1,
    kCmdCancel = 2,
    kCmdCreate = 3,
    kCmdPack = 5,
    kCmdAdd = 7,
    kCmdReplace = 8,
    kCmdRename = 9,
    kCmdDelete = 10,
    kCmdUndelete = 11,
    kCmdExit = 12,
    kCmdAbout = 13,
};

// Controls of the rename box.
enum RenameBoxId : uint16_t {
    kIdRenameFrom = 800,
    kIdRenameTo = 801,
    kIdRenameHelp = 802,
};

inline constexpr uint16_t kIdAboutLogo = 700;

// The name box holds at most the 40 characters an entry's name field holds, so that what the
// user sees is what the library stores (a longer name would be cut, and could then equal a name
// the list already holds).
inline constexpr int kNameBoxLimit = 40;
// How much of the name box is read: up to 79 characters.
inline constexpr int kNameBoxRead = 80;
// How much of the rename box's new name is read: up to 78 characters.
inline constexpr int kNewNameRead = 79;

extern const plat::DialogTemplate kMainBox;
extern const plat::DialogTemplate kRenameBox;
extern const plat::DialogTemplate kAboutBox;
extern const plat::MenuTemplate kLibraryMenu;

}  // namespace objlib
