// The update in create mode on a KELP directory of 2,000 form files, against reading those
// files' information blocks alone; and the engine commands the search display sends while it
// steps through its matches.
//
// Create mode is the update's work without its dialog: an empty work table, one record from
// each form file's information block in the order the directory lists them (ReadFormInfo), and
// the work table taking the catalogue's name. The baseline opens each file, parses its block
// into a record and closes it, writing nothing.
//
// The search display runs in-process over the same catalogue with the category term matching
// every record; Next is pressed until "No more files". Its counters: engine commands per record
// shown (one LOCATE for each, plus the COUNT, and at the end of the matches one LOCATE that
// finds none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_layout.h"
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/engine_bridge.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/kelp_paths.h"
#include "catalogue/table_access.h"
#include "platform/platform.h"

namespace {

using namespace catalogue;

constexpr int kForms = 2000;

struct Kelp {
    std::string dir;
    std::vector<std::string> names;  // the form files, as the directory lists them
};

std::string WorkPath() { return State().kelpDir + "_KELP2.DBF"; }

const Kelp &Built() {
    static Kelp built = [] {
        Kelp k;
        k.dir = std::filesystem::temp_directory_path() / "vel-update-bench";
        std::filesystem::remove_all(k.dir);
        std::filesystem::create_directories(k.dir);
        std::string list = k.dir + "/forms.list";
        FILE *f = std::fopen(list.c_str(), "w");
        for (int n = 1; n <= kForms; ++n)
            std::fprintf(f, "record|Category %c|Form %04d of the bench|F%04d||F-%04d|19960514|Accounts|Osei|A form\n",
                         'A' + n % 26, n, n, n);
        std::fprintf(f, "without|catalogue\n");
        std::fclose(f);
        std::string command = "'" VEL_KELPSAMPLE "' '" + k.dir + "' --from '" + list + "' >/dev/null";
        if (std::system(command.c_str()) != 0) std::abort();
        setenv("VEL_WININI", (k.dir + "/WIN.INI").c_str(), 1);
        setenv("VEL_PATH", VEL_MODULE_DIR, 1);
        plat::SetMessageBoxHandler([](const plat::ShownMessageBox &) -> int16_t { return plat::kIdOk; });
        if (!BuildKelpDir()) std::abort();
        errorbox::ErrorBoxSettings settings;
        settings.closeTable = CloseTable;
        errorbox::SetErrorBoxSettings(settings);
        plat::FindData found;
        for (bool more = plat::FindFirstFile(State().kelpDir + kFormPattern, plat::kAttrNormal | plat::kAttrReadOnly |
                                                                                  plat::kAttrArchive, &found);
             more; more = plat::FindNextFile(&found))
            k.names.push_back(found.name);
        if (k.names.size() != size_t(kForms)) std::abort();
        return k;
    }();
    return built;
}

void BM_UpdateCreateMode(benchmark::State &state) {
    Built();
    int read = 0;
    for (auto _ : state) {
        if (!WriteEmptyTable(0, WorkPath(), kCatalogueLayout)) std::abort();
        plat::FindData found;
        read = 0;
        for (bool more = plat::FindFirstFile(State().kelpDir + kFormPattern, plat::kAttrNormal | plat::kAttrReadOnly |
                                                                                  plat::kAttrArchive, &found);
             more; more = plat::FindNextFile(&found))
            read += ReadFormInfo(0, found.name, WorkPath());
        if (!ReplaceCatalogue(0, WorkPath())) std::abort();
    }
    if (read != kForms) state.SkipWithError("a form file was not read");
    state.counters["forms"] = read;
}

// A form file read through the platform, as the update reads it.
class PlatformFileItems : public ItemSource {
public:
    explicit PlatformFileItems(plat::HFILE file) : file_(file) {}
    size_t Read(void *buffer, size_t n) override {
        int32_t got = plat::ReadFile(file_, buffer, uint32_t(n));
        return got > 0 ? size_t(got) : 0;
    }
    bool Skip(size_t n) override { return plat::SeekFile(file_, int64_t(n), plat::SeekFrom::Current) >= 0; }

private:
    plat::HFILE file_;
};

void BM_ReadInformationBlocksAlone(benchmark::State &state) {
    const Kelp &k = Built();
    int complete = 0;
    for (auto _ : state) {
        complete = 0;
        for (const std::string &name : k.names) {
            plat::HFILE file = plat::OpenFile(State().kelpDir + name, plat::Access::Read, plat::Share::DenyWrite);
            PlatformFileItems items(file);
            CatalogueRecord record;
            complete += ParseFormInfo(items, &record) == FormInfoResult::Complete;
            plat::CloseFile(file);
            benchmark::DoNotOptimize(record);
        }
    }
    if (complete != kForms) state.SkipWithError("a block was not read");
    state.counters["forms"] = complete;
}

// Steps the search display through state.range(0) matches (every record of its categories).
void BM_SearchDisplayEngineCommands(benchmark::State &state) {
    Built();
    // The catalogue the update writes, so that the display has records to find.
    if (!WriteEmptyTable(0, WorkPath(), kCatalogueLayout)) std::abort();
    for (const std::string &name : Built().names) ReadFormInfo(0, name, WorkPath());
    if (!ReplaceCatalogue(0, WorkPath())) std::abort();
    const int wanted = int(state.range(0));
    // Category A holds every 26th form, 76 of them.
    std::string query = "LOCATE " + State().cataloguePath + " CATEGORY='Category A' and DISPLAY=";
    uint64_t commands = 0;
    int shown = 0;
    for (auto _ : state) {
        State().command = query;
        uint64_t before = EngineBridge::CommandsSent();
        plat::HWND dialog = plat::CreateDialogIndirectParam(0, &kSearchDisplayTemplate, 0, SearchDisplayProc, 0);
        if (dialog == 0) std::abort();
        shown = 1;
        // Next until the display says there is no more (it disables Next) or enough were shown.
        while (shown < wanted && plat::IsWindowEnabled(plat::GetDlgItem(dialog, 600))) {
            plat::SendMessage(dialog, plat::WM_COMMAND, 600, 0);
            if (plat::IsWindowEnabled(plat::GetDlgItem(dialog, 600))) ++shown;
        }
        commands = EngineBridge::CommandsSent() - before;
        plat::DestroyWindow(dialog);
    }
    state.counters["shown"] = shown;
    state.counters["engine_commands"] = double(commands);
    state.counters["commands_per_shown"] = double(commands) / shown;
}

BENCHMARK(BM_UpdateCreateMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadInformationBlocksAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDisplayEngineCommands)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
