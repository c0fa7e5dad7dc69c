// velhost kelp [--script FILE] [--headless]: opens the forms catalogue (VELKELPSYS kind 1) over
// the host window, on the screen unless headless, and prints the name of the form the user
// opened. The atom the catalogue returns is the host's: it is read and deleted here.
#include <cstdio>

#include "catalogue_entry.h"
#include "host_session.h"
#include "subcommands.h"
#include "script_words.h"

using namespace plat;

namespace velhost {

int KelpCommand(const Args &args) {
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(args, &o, &error) || !o.words.empty())
        return UsageError(error, "kelp [--script FILE] [--headless]");
    return RunAsHost(o, !o.headless, [](HWND host, ScriptRunner *runner) {
        CatalogueLibrary catalogue;
        if (!catalogue.Loaded()) return kNoLibrary;
        int32_t result = catalogue.Enter(host, 1, 0);
        // An atom in the lower half; 0 when nothing was chosen, -1 when the catalogue could not run.
        auto atom = static_cast<ATOM>(result > 0 && result <= 0xFFFF ? result : 0);
        char name[256] = {};
        if (atom) {
            GlobalGetAtomName(atom, name, sizeof name);
            GlobalDeleteAtom(atom);
        }
        std::printf("kelp -> %d%s\n", static_cast<int>(result), atom ? (" " + Quote(name)).c_str() : "");
        if (atom) std::printf("form %s\n", name);
        else std::printf("no form was chosen\n");
        if (runner) runner->lastResult = CallResult{true, "atom", result, name};
        return 0;
    });
}

}  // namespace velhost
