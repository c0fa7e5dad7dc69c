// velhost help [FILE.hlx] [TOPIC] [--script FILE] [--headless]: the help viewer as a person uses
// it. VELHELP.SYS shows FILE (a path; without one the shipped catalogue help VelKelp.hlx beside
// the library) on the Contents, or on the Description of topic id TOPIC; the transcript gets
// "help -> RESULT".
#include <cstdio>
#include <cstdlib>

#include "help/velhelp.h"
#include "catalogue_entry.h"
#include "host_session.h"
#include "subcommands.h"

using namespace plat;

namespace velhost {
namespace {

constexpr int16_t kFullPath = 3;  // VELHELP's request type for a path

bool ParseTopic(const std::string &text, int16_t *topic) {
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || value < -32768 || value > 65535) return false;
    *topic = static_cast<int16_t>(value);
    return true;
}

// Shows the file; false when VELHELP.SYS cannot be loaded or lacks its entry (said on standard
// error).
bool ShowHelpFile(HWND host, std::string path, int16_t topic, ScriptRunner *runner) {
    HINSTANCE module = LoadModule("VELHELP.SYS");
    if (module < 32) {
        std::fprintf(stderr, "velhost: VELHELP.SYS cannot be loaded (error %u)\n", module);
        return false;
    }
    auto entry = reinterpret_cast<VelHelpProc>(GetModuleProc(module, "VelHelp"));
    if (!entry) {
        std::fprintf(stderr, "velhost: VELHELP.SYS has no entry VelHelp\n");
        FreeModule(module);
        return false;
    }
    if (path.empty()) {
        // The shipped help files are built beside the library.
        std::string library = ModulePath(module);
        path = library.substr(0, library.find_last_of('/') + 1) + "VelKelp.hlx";
    }
    int16_t result = entry(host, kFullPath, topic, reinterpret_cast<intptr_t>(path.c_str()));
    Transcript("help -> " + std::to_string(result));
    if (runner) runner->lastResult = CallResult{true, "i", result, {}};
    FreeModule(module);
    return true;
}

}  // namespace

int HelpCommand(const Args &args) {
    static const char kUsage[] = "help [FILE.hlx] [TOPIC] [--script FILE] [--headless]";
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(args, &o, &error) || o.words.size() > 2) return UsageError(error, kUsage);
    std::string file = o.words.empty() ? std::string() : o.words[0];
    int16_t topic = 0;
    if (o.words.size() == 2 && !ParseTopic(o.words[1], &topic))
        return UsageError("not a topic id: " + o.words[1], kUsage);
    return RunAsHost(o, !o.headless, [file, topic](HWND host, ScriptRunner *runner) {
        return ShowHelpFile(host, file, topic, runner) ? 0 : kNoLibrary;
    });
}

}  // namespace velhost
