// Reads random bytes as a form file's information: the items into a catalogue record, and the
// record appended to a fresh work table. Failures are fine; crashes, hangs and writes past a
// field are not.
#include <cstring>

#include "catalogue/catalogue_state.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "fuzz/support/work_dir.h"
#include "platform/platform.h"

namespace {

class MemoryItems : public catalogue::ItemSource {
public:
    MemoryItems(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    size_t Read(void *buffer, size_t n) override {
        size_t take = std::min(n, size_ - at_);
        if (take) std::memcpy(buffer, data_ + at_, take);
        at_ += take;
        return take;
    }
    bool Skip(size_t n) override {
        if (n > size_ - at_) return false;
        at_ += n;
        return true;
    }

private:
    const uint8_t *data_;
    size_t size_, at_ = 0;
};

void SetUpOnce() {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    SetUpOnce();
    MemoryItems source(data, size);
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
