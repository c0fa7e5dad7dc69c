// Modules: the system's libraries, loaded by file name at run time.
//
// A module is an ELF shared object whatever its name ("VELDB3.SYS"). LoadModule searches, in
// order: a path given with a directory as it stands; the directory of the module that calls
// LoadModule; each directory of VEL_PATH (':'-separated); the current directory. Names match
// without regard to case. Loading the same file again gives the same instance and counts one
// more reference.
//
// Start-up: when a module is first loaded the platform calls its export LIBMAIN, if it has one,
// with the module's instance handle; the module keeps it and sets up its state, which lives as
// long as the module stays loaded. A nonzero return from LIBMAIN means the start-up failed and
// the load fails.
//
// Ordinals: a module may export VEL_ORDINALS, an array of ModuleOrdinal ended by {0, nullptr},
// naming the export behind each ordinal.
#pragma once
#include <cstdint>
#include <string>

#include "platform/api.h"

namespace plat {

struct ModuleOrdinal {
    uint16_t ordinal;
    const char *exportName;
};

using ModuleStartup = int (*)(HINSTANCE instance);

// Errors below 32, as the original loader gave them.
enum ModuleLoadError : HINSTANCE {
    kLoadOutOfMemory = 0,
    kLoadFileNotFound = 2,
    kLoadPathNotFound = 3,
    kLoadInvalidFormat = 11,
    kLoadStartupFailed = 20,
};

// Loads a module; an instance handle of 32 or more, or an error below 32.
VELPLAT_API HINSTANCE LoadModule(const char *fileName);
// Finds an export by name without regard to case; nullptr when absent.
VELPLAT_API void *GetModuleProc(HINSTANCE module, const char *exportName);
// Finds an export by ordinal through the module's VEL_ORDINALS; nullptr when absent.
VELPLAT_API void *GetModuleProcByOrdinal(HINSTANCE module, uint16_t ordinal);
// Drops one reference; the module is unloaded when the last goes.
VELPLAT_API bool FreeModule(HINSTANCE module);
// The instance of an already loaded module by file name (no reference taken), or 0.
VELPLAT_API HINSTANCE FindLoadedModule(const char *fileName);
// The host path a module was loaded from, or empty.
VELPLAT_API std::string ModulePath(HINSTANCE module);
// The number of references a module holds (0 when not loaded).
VELPLAT_API int ModuleReferenceCount(HINSTANCE module);

}  // namespace plat
