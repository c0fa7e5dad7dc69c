/*
 * Fills a category list from the icon table, building it in a local copy that reaches the caller
 * only after the last record has been read.
 */
#include "catalogue/category_list.h"

#include <algorithm>
#include <cstring>

#include "catalogue/catalogue_codes.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/table_access.h"

namespace catalogue {

bool ReadCategoryList(CategoryList *list) {
    if (!OpenTable(kOpenRead, 1, kSeekRecord, 0, State().iconPath, kIconLayout)) return false;
    CategoryList read;
    int count = int(std::min<uint32_t>(RecordCount(), kMaxCategories));
    for (int i = 0; i < count; ++i) {
        if (!ReadRecordAt(i)) {
            errorbox::ShowCatalogueError(ReportWindow(), kCodeIconRead, errorbox::kFailureCode, 1, 1);
            return false;
        }
        std::memcpy(read.entries[i], OpenTableNow().record + offsetof(IconRecord, category), 30);
        read.entries[i][30] = '\0';
    }
    // This is an index, not a count: 26 records give 25, and an empty table gives -1.
    read.last = count - 1;
    CloseTable();
    *list = read;
    return true;
}

}  // namespace catalogue
