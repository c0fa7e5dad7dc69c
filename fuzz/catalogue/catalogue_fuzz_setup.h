// What the catalogue's fuzz targets share: a working directory with a KELP directory, boxes
// answered No (so that no help is asked for), and the catalogue's paths.
#pragma once
#include <filesystem>

#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "fuzz/support/work_dir.h"
#include "platform/platform.h"

namespace catfuzz {

inline void SetUpOnce() {
    static bool done = false;
    if (done) return;
    velfuzz::EnterWorkDir();
    std::filesystem::create_directory("KELP");
    plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) -> int16_t { return plat::kIdNo; });
    errorbox::ErrorBoxSettings settings;
    settings.closeTable = catalogue::CloseTable;
    errorbox::SetErrorBoxSettings(settings);
    catalogue::BuildKelpDir();
    done = true;
}

}  // namespace catfuzz
