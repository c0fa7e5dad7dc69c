// velhost demo [--script FILE] [--headless]: the platform's demonstration dialog, on the screen
// unless headless; a script plays its user.
#include <cstdio>

#include "demo_dialog.h"
#include "host_session.h"
#include "subcommands.h"

namespace velhost {

int DemoCommand(const Args &args) {
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(args, &o, &error) || !o.words.empty())
        return UsageError(error, "demo [--script FILE] [--headless]");
    return RunAsHost(o, !o.headless, [](plat::HWND host, ScriptRunner *) {
        std::printf("demo -> %d\n", RunDemoDialog(host));
        return 0;
    });
}

}  // namespace velhost
