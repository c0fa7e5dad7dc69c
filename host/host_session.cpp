#include "host_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host_window.h"

using namespace plat;

namespace velhost {

bool ParseHostOptions(const std::vector<std::string> &args, HostOptions *o, std::string *error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--script" && i + 1 < args.size()) {
            o->script = args[++i];
        } else if (a == "--headless") {
            o->headless = true;
        } else if (a == "--screen") {
            o->screen = true;
        } else if (a == "--size" && i + 1 < args.size()) {
            int end = 0;
            const std::string &size = args[++i];
            if (std::sscanf(size.c_str(), "%dx%d%n", &o->width, &o->height, &end) != 2 ||
                end != static_cast<int>(size.size()) || o->width <= 0 || o->height <= 0) {
                *error = "not a size WxH: " + args[i];
                return false;
            }
        } else if (a.rfind("--", 0) == 0) {
            *error = "unknown option " + a;
            return false;
        } else {
            o->words.push_back(a);
        }
    }
    return true;
}

int UsageError(const std::string &message, const char *usage) {
    if (!message.empty()) std::fprintf(stderr, "velhost: %s\n", message.c_str());
    std::fprintf(stderr, "usage: velhost %s\n", usage);
    return 2;
}

namespace {

// SDL falls back to its offscreen driver when no display opens: a window nobody sees, waiting
// for input that never comes. Unless SDL_VIDEODRIVER says otherwise, the screen is the display
// the session names, or none.
bool DisplayDriverChosen() {
    const char *chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return true;
    const char *wayland = std::getenv("WAYLAND_DISPLAY"), *x11 = std::getenv("DISPLAY");
    bool hasWayland = wayland && *wayland, hasX11 = x11 && *x11;
    if (!hasWayland && !hasX11) return false;
    setenv("SDL_VIDEODRIVER", hasWayland && hasX11 ? "wayland,x11" : hasWayland ? "wayland" : "x11", 1);
    return true;
}

}  // namespace

int RunAsHost(const HostOptions &o, bool onScreen, const HostAction &action) {
    if (o.width && !SetScreenSize(o.width, o.height)) {
        std::fprintf(stderr, "velhost: a screen of %dx%d cannot be made\n", o.width, o.height);
        return 2;
    }
    SetTranscriptSink([](const std::string &line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (onScreen) {
        bool tried = DisplayDriverChosen();
        std::string why;
        if (!tried || !UseScreenBackend("velhost", &why)) {
            // One line: the display library's reason, when it gave one, goes into it.
            std::fprintf(stderr, "velhost: no screen can be opened%s%s (is DISPLAY set?)\n", why.empty() ? "" : ": ",
                         why.c_str());
            std::fflush(stderr);
            // What the display libraries loaded for the attempt keep is theirs (see below).
            if (tried) _exit(3);
            return 3;
        }
    }
    HWND host = CreateHostWindow();
    int status = 0;
    if (!o.script.empty()) {
        ScriptRunner runner(host);
        std::string error;
        if (!runner.Load(o.script, &error)) {
            std::fprintf(stderr, "velhost: %s\n", error.c_str());
            return 2;
        }
        int actionStatus = 0;
        // With an action, the script plays its user from its first line on.
        status = runner.Run(action ? [&] { actionStatus = action(host, &runner); } : std::function<void()>());
        if (status == 0) status = actionStatus;
    } else if (action) {
        status = action(host, nullptr);
    }
    std::fflush(stdout);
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

}  // namespace velhost
