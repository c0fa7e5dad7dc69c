// The catalogue's entry and window procedures; VELZEB.SYS exports each under its fixed name
// (catalogue_exports.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace catalogue {

// VELKELPSYS.
int32_t EnterCatalogue(uint16_t window, int16_t kind, intptr_t argument);
// KELPSERV.
int16_t RunFormInfoEntry(void *buffer);

int16_t MainWindowProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t FormInfoProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t FormInfoEntryProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t SearchSelectProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t SearchDisplayProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t DeleteProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t UndeleteProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t LockProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t UnlockProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t UpdateProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t AddCategoryProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t RemoveCategoryProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t AddFormProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t RemoveFormProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// The hook the host's file dialog calls while it picks a category's picture.
int16_t IconFileHook(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Change Category Icon, run by the main window without a dialog of its own.
void ChangeCategoryIcon(plat::HWND window);
// Writes the picture's path into icon record `record` and dates the table; false after the
// failure was shown, the table then as it was.
bool StoreIconFile(plat::HWND window, int32_t record, const std::string &path);
int16_t SortProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t AboutProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t PrintListProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
int16_t PrintNotifyProc(plat::HWND box, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT CategoryBarProc(plat::HWND bar, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace catalogue
