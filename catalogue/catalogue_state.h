// What the library keeps for as long as it stays loaded: its instance, the host window, the
// in-use flag, the KELP directory and its paths, the chosen form and the category list.
#pragma once
#include <cstdint>
#include <string>

#include "catalogue/catalogue_layout.h"
#include "platform/platform.h"

namespace catalogue {

// The categories of the icon table in window order: 30 blank-padded characters and a NUL each.
struct CategoryList {
    char entries[kMaxCategories][31] = {};
    int last = -1;  // index of the last entry, -1 when the table is empty
};

struct LibraryState {
    plat::HINSTANCE instance = 0;
    plat::HWND hostWindow = 0;
    bool inUse = false;
    std::string kelpDir = "KELP\\";
    std::string cataloguePath, iconPath;
    char chosenFormName[9] = {};
    CategoryList categories;
    // The command the last dialog built (the search query); the next one overwrites it.
    std::string command;
    // The field the catalogue was last sorted on, empty until one is chosen.
    std::string sortField;
};

LibraryState &State();

}  // namespace catalogue
