// Reading the category list from the icon table: the first 26 records' CATEGORY, in table order.
#pragma once
#include "catalogue/catalogue_state.h"

namespace catalogue {

// Reads the icon table at the library's path into `list`. Reports a failure itself (the open's
// code, or 0x3110 for a record that cannot be read) and gives false; the list is then unchanged.
// Records past the 26th are not read: the window shows 26 categories at most.
bool ReadCategoryList(CategoryList *list);

}  // namespace catalogue
