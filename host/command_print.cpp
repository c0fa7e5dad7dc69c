// velhost print FILE [--script FILE] [--screen]: sends the file through the pass-through driver
// to the default printer. There is nothing to look at, so it runs headless unless --screen.
#include "host_session.h"
#include "print_command.h"
#include "subcommands.h"

namespace velhost {

int PrintCommand(const Args &args) {
    static const char kUsage[] = "print FILE [--script FILE] [--screen]";
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(args, &o, &error) || o.words.size() != 1) return UsageError(error, kUsage);
    std::string path = o.words[0];
    return RunAsHost(o, o.screen, [path](plat::HWND, ScriptRunner *) { return PrintThroughPassThrough(path); });
}

}  // namespace velhost
