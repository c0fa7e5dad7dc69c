// Reads random bytes as a form file's information: the items into a catalogue record, and the
// record appended to a fresh work table. Failures are fine; crashes, hangs and writes past a
// field are not.
#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "fuzz/catalogue/catalogue_fuzz_setup.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    catfuzz::SetUpOnce();
    catalogue::MemoryItemSource source(data, size);
    catalogue::CatalogueRecord record;
    catalogue::ParseFormInfo(source, &record);
    std::string work = catalogue::State().kelpDir + "_KELP2.DBF";
    velfuzz::WriteInputFile("KELP/FORM.VOR", data, size);
    if (catalogue::WriteEmptyTable(0, work, catalogue::kCatalogueLayout))
        catalogue::ReadFormInfo(0, "FORM.VOR", work);
    catalogue::CloseTable();
    plat::ClearMessageBoxLog();
    return 0;
}
