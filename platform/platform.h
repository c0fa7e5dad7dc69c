// The platform layer: the only door from the system's libraries to the operating system.
//
//   api.h      visibility macros, 16-bit handle types
//   errors.h   DOS and C runtime error numbers of the last failure
//   files.h    files by handle with access and sharing modes
//   fileview.h read-only views of open files, for many small reads at scattered places
//   dospath.h  DOS paths, drive letters, case-insensitive resolution
//   dosdir.h   attributes, find first/next, delete, rename
//   clock.h    date, time, free disk space
//   memory.h   movable global memory blocks
//   profile.h  WIN.INI profile strings
//   modules.h  loading modules by file name, exports by name and ordinal
//   atoms.h    global atoms
//   msgbox.h   message boxes and the beep
//   endian.h   little-endian loads and stores for file formats
//   record_fields.h  little-endian number and fixed text fields of packed records
//   fault.h    fault injection for tests
//   ui/user.h, ui/dialogs.h, ui/controls.h, ui/menus.h, ui/gdi.h, ui/screen.h
//              windows, dialogs, controls, menus, drawing, the virtual screen and backends
#pragma once
#include "platform/api.h"
#include "platform/atoms.h"
#include "platform/clock.h"
#include "platform/dosdir.h"
#include "platform/dospath.h"
#include "platform/endian.h"
#include "platform/errors.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/fileview.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/record_fields.h"
#include "platform/replace.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/gdi.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/user.h"
