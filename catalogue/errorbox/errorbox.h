// The error box and the help loader: the one way the catalogue's dialogs report a failure and
// open help. The object library compiles the same routines and plugs in its own captions, help
// file and close action through ErrorBoxSettings.
//
// A box shows one of three things, chosen by its kind:
//   kind 0  a failure code of the library: "ERROR CODE = 30d2  Need Help?" (Yes, No, stop icon);
//           the answer is kept, Yes opens help
//   kind 6  a table engine code: first offered to the host (ordinal 80 of VELHOST, with the code
//           + 23000); when the host declines, "ERROR CODE = " + (code + 0x4000) as for kind 0
//   kind 7  a DOS error number: its text from the library's string table ("MS-DOS Error: ..."),
//           or "DOS error number: " + the number in hexadecimal; OK, stop icon, the recorded
//           path as caption
// Any other kind shows "Unknown Error" (OK, no icon) and leaves the table open. Every box is
// preceded by the system beep.
#pragma once
#include <cstdint>

#include "catalogue/errorbox/dos_error_texts.h"
#include "platform/platform.h"

namespace errorbox {

enum ErrorKind : int16_t {
    kFailureCode = 0,
    kEngineCode = 6,
    kDosError = 7,
};

// What a library using the box supplies once (from its start-up).
struct ErrorBoxSettings {
    const char *errorCaption = "KELP Error";      // severity 1, and the unknown kind
    const char *messageCaption = "KELP Message";  // any other severity
    uint16_t helpFile = 3;                        // the help file Yes opens ...
    uint16_t helpTopic = 3;                       // ... at this topic
    plat::HINSTANCE strings = 0;                  // the module whose VEL_STRINGS hold the DOS texts
    void (*closeTable)() = nullptr;               // what close 1 runs after the box
};

// The settings start as the forms catalogue's (captions "KELP Error" and "KELP Message", help
// file 3 at topic 3, no string module, nothing to close).
void SetErrorBoxSettings(const ErrorBoxSettings &settings);
const ErrorBoxSettings &CurrentErrorBoxSettings();

// Remembers the path a following DOS error concerns (a copy is kept); it captions kind 7 boxes
// until another is recorded. nullptr forgets it.
void RecordErrorPath(const char *path);

// Shows the box. code: the failure code, engine code or DOS error number, by kind. severity 1
// gives the error caption, any other the message caption. close 1 runs the close action after
// the box (not for an unknown kind).
void ShowCatalogueError(plat::HWND window, uint16_t code, int16_t kind, int16_t severity, int16_t close);

// The answer the last kind 0 or 6 box was given (kIdYes, kIdNo), 0 before any.
int16_t ErrorBoxAnswer();

// Loads "VELHELP.SYS", calls its "VelHelp" with (window, type, topic, file) and frees it again.
// Gives 1 when the help library ran; when it does not load or has no "VelHelp", shows "Help
// Library Did Not Load" (caption "Help Error") and gives 0.
int16_t ShowHelp(plat::HWND window, uint16_t type, uint16_t topic, int32_t file);

}  // namespace errorbox
