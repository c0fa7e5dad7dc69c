// VELPRN.DRV, the pass-through printer driver: it draws nothing and hands an application's own
// printer data (PostScript, a printer's native commands) unchanged to the spooler.
//
// A print run: CreateDC (ENABLE for the information, then the device block), SETABORTPROC (the
// context handle is kept), STARTDOC (one job with one page), PASSTHROUGH escapes (bytes straight
// to the spool, asking about cancelling after each), NEWFRAME at each page's end (the default
// printer's page-end text), ENDDOC or DeleteDC (DISABLE) close the page and the job; ABORTDOC
// deletes it. A failed page start, write or page end deletes the job, so that nothing partial is
// printed.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "prndrv/device_block.h"

namespace prndrv {

// The results of the escapes besides what the spooler functions give back.
inline constexpr int16_t kRefused = -1;      // a block that cannot print, or no job to act on
inline constexpr int16_t kUnsupported = 0;   // an escape the driver does not have, or no input
inline constexpr int16_t kDone = 1;

inline constexpr char kModuleDescription[] = "DDRV VelPrn";
// The page-end texts: for the PostScript driver, and for every other printer.
inline constexpr std::string_view kPostScriptPageEnd = "\r\nshowpage\r\n";
inline constexpr std::string_view kFormFeedPageEnd = "\f";
inline constexpr std::string_view kPostScriptDriver = "PSCRIPT";

// The device information of a device that draws nothing: one pixel, one millimetre, one dot an
// inch, no capabilities.
plat::DeviceInfo PassThroughDeviceInfo();

int16_t Enable(void *deviceOrInfo, uint16_t style, const char *outputName);
int16_t Disable(DeviceBlock *block);
int16_t Control(DeviceBlock *block, uint16_t escape, const void *in, void *out);

// The page-end text for the default printer WIN.INI names ([windows] device=...,DRIVER,...).
std::string_view PageEndText();

// The "dtMODE" dialog: the driver has no modes to set.
int16_t DeviceMode(plat::HWND owner);
int16_t ModeDialogProc(plat::HWND dialog, uint16_t message, plat::WPARAM wParam, plat::LPARAM lParam);
extern const plat::DialogTemplate kModeDialog;
// The module's instance, kept when it is loaded, for its dialog template.
void SetInstance(plat::HINSTANCE instance);

}  // namespace prndrv
