// Reads random bytes as both catalogue tables: the category list from the icon table, then for
// the first category (and one the input names) a page of titles forward, the next page, and the
// page before. Failures are fine; crashes, hangs and reads outside a record are not.
#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/category_list.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "catalogue/title_page.h"
#include "fuzz/catalogue/catalogue_fuzz_setup.h"
#include "platform/platform.h"

namespace {

void Pages(const char (&category)[30]) {
    using namespace catalogue;
    if (!OpenTable(kOpenRead, 1, kSeekStay, 0, State().cataloguePath, kCatalogueLayout)) return;
    TitlePage page;
    if (ReadPageForward(category, 1, 1, &page) && ReadPageForward(category, page.first, page.last, &page))
        ReadPageBackward(category, page.first, &page);
    CloseTable();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    catfuzz::SetUpOnce();
    velfuzz::WriteInputFile("KELP/KELP2.DBF", data, size);
    velfuzz::WriteInputFile("KELP/KELP2ICN.DBF", data, size);
    catalogue::CategoryList list;
    if (catalogue::ReadCategoryList(&list) && list.last >= 0) {
        char category[30];
        std::memcpy(category, list.entries[0], 30);
        Pages(category);
    }
    char named[30];
    std::memset(named, ' ', sizeof named);
    if (size > 81 + 30) std::memcpy(named, data + size - 30, 30);
    Pages(named);
    catalogue::CloseTable();
    plat::ClearMessageBoxLog();
    return 0;
}
