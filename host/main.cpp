// velhost: the stand-in host application.
//
//   velhost --script FILE [--screen] [--size WxH]   plays a scenario script (headless by default)
//   velhost demo [--script FILE] [--headless]        shows the platform's demo on the screen
//   velhost msgshow ID [--script FILE] [--headless]  shows message ID of VELMSG.SYS
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "demo_dialog.h"
#include "host_window.h"
#include "msgshow_command.h"
#include "platform/platform.h"
#include "script_runner.h"

using namespace plat;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: velhost --script FILE [--screen] [--size WxH]\n"
                 "       velhost demo [--script FILE] [--headless]\n"
                 "       velhost msgshow ID [--script FILE] [--headless]\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::string script;
    bool demo = false, screen = false, headless = false;
    int width = 0, height = 0;
    int messageId = -1;  // velhost msgshow ID
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "demo") demo = true;
        else if (a == "msgshow" && i + 1 < argc) {
            uint16_t id;
            if (!velhost::ParseMessageId(argv[++i], &id)) return Usage();
            messageId = id;
        }
        else if (a == "--script" && i + 1 < argc) script = argv[++i];
        else if (a == "--screen") screen = true;
        else if (a == "--headless") headless = true;
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
        } else {
            return Usage();
        }
    }
    if (!demo && messageId < 0 && script.empty()) return Usage();
    if (width && !SetScreenSize(width, height)) {
        std::fprintf(stderr, "velhost: a screen of %dx%d cannot be made\n", width, height);
        return 2;
    }
    SetTranscriptSink([](const std::string &line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (((demo || messageId >= 0) && !headless) || screen) {
        if (!UseScreenBackend("velhost")) {
            std::fprintf(stderr, "velhost: no screen can be opened (is DISPLAY set?)\n");
            return 3;
        }
    }
    HWND host = velhost::CreateHostWindow();
    int status = 0;
    if (!script.empty()) {
        velhost::ScriptRunner runner(host);
        std::string error;
        if (!runner.Load(script, &error)) {
            std::fprintf(stderr, "velhost: %s\n", error.c_str());
            return 2;
        }
        // With the demo, the script plays the user of the demo from its first line on.
        std::function<void()> first;
        if (demo) first = [host] { std::printf("demo -> %d\n", velhost::RunDemoDialog(host)); };
        if (messageId >= 0)
            first = [&runner, host, messageId] {
                if (velhost::RunMessageShow(host, static_cast<uint16_t>(messageId)) < 0)
                    runner.Fail("VELMSG.SYS cannot show a message");
            };
        status = runner.Run(first);
    } else if (messageId >= 0) {
        if (velhost::RunMessageShow(host, static_cast<uint16_t>(messageId)) < 0) status = 2;
    } else {
        int16_t result = velhost::RunDemoDialog(host);
        std::printf("demo -> %d\n", result);
    }
    DestroyWindow(host);
    bool screenUsed = ScreenBackendActive();
    UseHeadlessBackend();  // closes the screen
    if (screenUsed) {
        // The display libraries SDL loads keep allocations of their own past their unloading;
        // leave without the exit handlers that would report them as this program's.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }
    return status;
}
