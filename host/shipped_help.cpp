#include "shipped_help.h"

#include <cstdio>
#include <filesystem>

using namespace plat;

namespace velhost {
namespace {

// The longest directory key Path2 can hold: read into 80 bytes, with a backslash appended.
constexpr size_t kMaxDirectory = 78;

// The one that has written Path2, while it lives (calls do not nest).
ShippedHelpDirectory *gWritten = nullptr;

}  // namespace

ShippedHelpDirectory::ShippedHelpDirectory(HINSTANCE module, const char *helpFile) {
    constexpr char kAbsent[] = "\x01";  // no value WIN.INI can hold
    if (ProfileString("ArdVel", "Path2", kAbsent) != kAbsent) return;
    const std::string library = ModulePath(module);
    const std::string folder = library.substr(0, library.find_last_of('/'));
    if (folder.empty() || !std::filesystem::exists(folder + "/" + helpFile)) return;
    if (folder.size() > kMaxDirectory || folder.find_first_of("\r\n") != std::string::npos) {
        std::fprintf(stderr, "velhost: the help folder %s does not fit key Path2 of WIN.INI: Help finds no help file\n",
                     folder.c_str());
        return;
    }
    if (!WriteProfileString("ArdVel", "Path2", folder.c_str())) return;
    folder_ = folder;
    gWritten = this;
}

ShippedHelpDirectory::~ShippedHelpDirectory() { TakeBack(); }

void ShippedHelpDirectory::TakeBack() {
    if (gWritten == this) gWritten = nullptr;
    if (!folder_.empty() && ProfileString("ArdVel", "Path2") == folder_) WriteProfileString("ArdVel", "Path2", nullptr);
    folder_.clear();
}

void ShippedHelpDirectory::TakeBackNow() {
    if (gWritten) gWritten->TakeBack();
}

}  // namespace velhost
