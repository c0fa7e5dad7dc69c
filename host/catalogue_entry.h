// The forms catalogue's entry as a host calls it: VELKELPSYS of VELZEB.SYS, loaded by file name.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velhost {

// The catalogue library, loaded for one subcommand and freed with the object.
class CatalogueLibrary {
public:
    CatalogueLibrary();
    ~CatalogueLibrary();
    CatalogueLibrary(const CatalogueLibrary &) = delete;
    CatalogueLibrary &operator=(const CatalogueLibrary &) = delete;
    // False (with the reason printed to standard error) when VELZEB.SYS or its entry is missing.
    bool Loaded() const { return entry_ != nullptr; }
    // VELKELPSYS (window, kind, reserved 0, argument). The catalogue's Help asks for VelKelp.hlx
    // in the help directory; when WIN.INI names none, it is the folder of VELZEB.SYS for the call
    // (shipped_help.h).
    int32_t Enter(plat::HWND window, int16_t kind, intptr_t argument) const;

private:
    using Entry = int32_t (*)(uint16_t window, int16_t kind, int16_t reserved, intptr_t argument);
    plat::HINSTANCE module_ = 0;
    Entry entry_ = nullptr;
};

// Exit status of a subcommand whose library cannot be loaded.
inline constexpr int kNoLibrary = 4;

}  // namespace velhost
