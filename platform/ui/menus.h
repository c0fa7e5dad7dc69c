// Menus from data.
//
// A module exports VEL_MENUS, an array of pointers to its MenuTemplate records ended by nullptr;
// LoadMenu finds one by name. A program's own menus are registered with RegisterMenuTemplate.
// Choosing an item sends WM_COMMAND with the item's id and lParam 0 to the window of the menu.
#pragma once
#include <cstdint>

#include "platform/api.h"
#include "platform/ui/user.h"

namespace plat {

inline constexpr uint16_t MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002,
                          MF_CHECKED = 0x0008, MF_POPUP = 0x0010, MF_SEPARATOR = 0x0800,
                          MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400;

struct MenuItem {
    const char *text;  // "&" marks the mnemonic
    uint16_t id;
    uint16_t flags;    // MF_GRAYED, MF_CHECKED, MF_SEPARATOR; MF_POPUP with `popup`
    const MenuItem *popup;
    uint16_t popupCount;
};
struct MenuTemplate {
    const char *name;
    const MenuItem *items;  // the menu bar
    uint16_t itemCount;
};

VELPLAT_API void RegisterMenuTemplate(const MenuTemplate *menuTemplate);
// A new menu built from the template; 0 when there is none of that name.
VELPLAT_API HMENU LoadMenu(HINSTANCE instance, const char *name);
VELPLAT_API bool DestroyMenu(HMENU menu);
VELPLAT_API HMENU GetMenu(HWND window);
// The menu in place when a window is destroyed is destroyed with it; one replaced is not.
VELPLAT_API bool SetMenu(HWND window, HMENU menu);
VELPLAT_API HMENU GetSubMenu(HMENU menu, int position);
VELPLAT_API int GetMenuItemCount(HMENU menu);
VELPLAT_API uint16_t GetMenuItemID(HMENU menu, int position);  // 0xFFFF for a popup
// Give the previous state of the item (-1 when there is no such item); searched in every popup.
VELPLAT_API int EnableMenuItem(HMENU menu, uint16_t item, uint16_t flags);
VELPLAT_API int CheckMenuItem(HMENU menu, uint16_t item, uint16_t flags);
VELPLAT_API int GetMenuState(HMENU menu, uint16_t item, uint16_t flags);
VELPLAT_API int GetMenuString(HMENU menu, uint16_t item, char *buffer, int size, uint16_t flags);
VELPLAT_API void DrawMenuBar(HWND window);
// Chooses the command as the user would from the window's menu: false (and nothing sent) when
// the window has no such item or the item or its popup is disabled or greyed.
VELPLAT_API bool ChooseMenuCommand(HWND window, uint16_t id);

}  // namespace plat
