// The exports of VELZEB.SYS, fixed for every caller.
#pragma once
#include <cstdint>

#include "platform/platform.h"

// Enters the catalogue. kind 0 or 1: the file manager window (kind 1 gives a global atom of the
// opened form's name, 0 when none); kind 2: KELPSERV on the buffer `argument` points to (1 OK,
// 2 Cancel). Refused with a box, and 0, while another entry is running.
VEL_EXPORT int32_t VELKELPSYS(uint16_t window, int16_t kind, int16_t reserved, intptr_t argument);
// Asks the user for a form's information and writes its block into the buffer (at least 1822
// bytes): 1 written, 2 cancelled, -1 when the dialog could not run.
VEL_EXPORT int16_t KELPSERV(void *buffer);
// Gives 1.
VEL_EXPORT int32_t VELGETVERSION(void);

VEL_EXPORT int16_t VELZEBDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBFORMINFODLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                         plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBGETFPXFILEINFODLGPROD(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                               plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBABOUTDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBSEARCHDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBSEARCHINFODLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                           plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBDELETEDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBUNDELETEDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                         plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBLOCKDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBUNLOCKDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBUPDATEKELPDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                           plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBADDCATEGORYDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                            plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBREMOVECATEGORYDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                               plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBADDFORMDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBREMOVEFORMDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                           plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBCHANGEICONFILENAME(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                            plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBPRINTDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT int16_t VELZEBPRINTNOTIFYDLGPROC(plat::HWND box, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// The print run's abort procedure: pumps the messages waiting; 0 once the user cancelled.
VEL_EXPORT int16_t VELZEBPRINTABORTPROC(plat::HDC dc, int16_t code);
VEL_EXPORT int16_t VELZEBSORTDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
VEL_EXPORT plat::LRESULT VELZEBSCROLLPROC(plat::HWND bar, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
