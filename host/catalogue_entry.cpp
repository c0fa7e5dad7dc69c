/*
 * Loads VELZEB.SYS, resolves its entry and calls it with the shipped help directory in force for
 * the call; Enter calls through entry_ directly, so Loaded() must have returned true first.
 */
#include "catalogue_entry.h"

#include <cstdio>

#include "shipped_help.h"

using namespace plat;

namespace velhost {

CatalogueLibrary::CatalogueLibrary() {
    module_ = LoadModule("VELZEB.SYS");
    // Values below 32 are error codes, not handles; zeroing module_ keeps the destructor from
    // freeing one.
    if (module_ < 32) {
        std::fprintf(stderr, "velhost: cannot load VELZEB.SYS (error %d)\n", module_);
        module_ = 0;
        return;
    }
    entry_ = reinterpret_cast<Entry>(GetModuleProc(module_, "VELKELPSYS"));
    if (!entry_) std::fprintf(stderr, "velhost: VELZEB.SYS has no export VELKELPSYS\n");
}

CatalogueLibrary::~CatalogueLibrary() {
    if (module_) FreeModule(module_);
}

int32_t CatalogueLibrary::Enter(HWND window, int16_t kind, intptr_t argument) const {
    ShippedHelpDirectory help(module_, "VelKelp.hlx");
    return entry_(window, kind, 0, argument);
}

}  // namespace velhost
