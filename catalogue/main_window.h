// The catalogue's main window ZEBFORMTYPE: five category slots on the left, the titles of the
// selected category on the right.
//
// State model (kept true after every message):
//   L = categories.last (-1 when there is none)
//   T, the category in slot 0:   0 <= T <= max(L - 4, 0)
//   S, the selected category:    T <= S <= min(T + 4, L)   (S = 0 when L = -1)
//   R, the picture cache's ring base: cache part (R + k) mod 5 holds slot k's picture
//   the title list holds at most 100 items; titleMap[i] is the record (from 0) of item i, or
//   kMoreAbove / kMoreBelow; F and G are the first and last record (from 1) of its page
#pragma once
#include <cstdint>

#include "catalogue/title_page.h"
#include "platform/platform.h"

namespace catalogue {


enum class PictureMode { Reload, Cache, DownByOne, UpByOne };

struct MainWindowState {
    plat::HWND window = 0;
    int top = 0;       // T
    int selected = 0;  // S
    int ring = 0;      // R
    int direction = 1; // D: 1 forward, 0 backward
    int32_t firstRecord = 1, lastRecord = 1;  // F, G
    plat::RECT slotRects[5] = {};
    // The picture cache: five parts of one movable block.
    plat::HGLOBAL cacheBlock = 0;
    uint8_t *cache = nullptr;
    uint32_t cachePartSize = 0;
    int16_t pictureWidth = 0, pictureHeight = 0;
    uint8_t picturePlanes = 1, pictureBits = 32;
    int32_t titleMap[kMaxTitleItems] = {};
    int titleCount = 0;
    bool reloadPictures = false;  // the next paint draws every picture from its file
    bool catalogueExists = false;
    bool registered = false;
    plat::WNDPROC savedBarProc = nullptr;
    plat::HINSTANCE host = 0;  // VELHOST while the window lives
};

MainWindowState &Main();

// The category column.
bool LoadCategories();
void EnableCategoryCommands(bool on);
void DrawCategoryPictures(PictureMode mode);
void MarkSelection(plat::HDC dc);
void RefreshCategoryColumn();
void MoveSelection(uint16_t code, int position);
void ClickAt(plat::POINT client);

// The title list.
void LoadTitleList();
void TitleListNotified(uint16_t code);
void OpenCommand();
void EnableTitleCommands(bool on);
// The record of the selected title, or -1 when no title is selected.
int32_t SelectedTitleRecord();

// After a dialog changed the tables: T = S = 0, the categories reloaded, the title list emptied
// and Form Info disabled.
void ResetAfterTableChange();

// Ends the window with `code`, undoing what start-up did.
void CloseMainWindow(int16_t code);

}  // namespace catalogue
