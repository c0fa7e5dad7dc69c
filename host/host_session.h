// What every subcommand of velhost shares: the options --script FILE, --headless, --screen and
// --size WxH, and a run as the host: the transcript on standard output, the backend, the host
// window, and the script (when one is given) playing the user of the subcommand's action.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "script_runner.h"

namespace velhost {

struct HostOptions {
    std::string script;
    bool headless = false, screen = false;
    int width = 0, height = 0;
    std::vector<std::string> words;  // what is not an option, in order
};

// Parses the words after the subcommand's name; false (with *error set) for an unknown option.
bool ParseHostOptions(const std::vector<std::string> &args, HostOptions *options, std::string *error);

// The action runs over the host window; `runner` is the script playing its user, or null. It
// gives its exit status, which is the run's unless a check of the script failed.
using HostAction = std::function<int(plat::HWND host, ScriptRunner *runner)>;

// Runs the action as the host, on the screen when onScreen (status 3 when no display opens),
// with the script when the options name one; without an action only the script runs. Gives the
// exit status.
int RunAsHost(const HostOptions &options, bool onScreen, const HostAction &action);

// Prints a usage line to standard error and gives status 2.
int UsageError(const std::string &message, const char *usage);

}  // namespace velhost
