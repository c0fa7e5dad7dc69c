// velhost: the stand-in host application.
//
//   velhost --script FILE [--screen] [--size WxH]   plays a scenario script (headless by default)
//   velhost SUBCOMMAND ...                          one of the table below (velhost --help)
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_session.h"
#include "subcommands.h"

using namespace velhost;

namespace {

// A row of the command table, used both for dispatch and for the usage text. The run function gets
// the words after the subcommand's name, and what it returns is the program's exit status.
struct Subcommand {
    const char *name;
    const char *arguments;  // after the name
    const char *summary;
    int (*run)(const Args &args);
};

// One line a subcommand.
const Subcommand kSubcommands[] = {
    {"demo", "[--script FILE] [--headless]", "the platform's demonstration dialog", DemoCommand},
    {"kelp", "[--script FILE] [--headless]", "the forms catalogue; prints the form opened", KelpCommand},
    {"forminfo", "FILE.VOR [--script FILE] [--headless]", "asks for a form's information, stores it", FormInfoCommand},
    {"msgshow", "ID [--script FILE] [--headless]", "shows message ID of VELMSG.SYS", MsgShowCommand},
    {"help", "[FILE.hlx] [TOPIC] [--script FILE] [--headless]", "shows a help file in VELHELP.SYS", HelpCommand},
    {"objlib", "[LIBRARY] [--data FILE] [--script FILE] [--headless]", "the object library; prints the object opened", ObjlibCommand},
    {"print", "FILE [--script FILE] [--screen]", "sends a file through VELPRN.DRV to the default printer", PrintCommand},
};

// The stream also decides the status: help that was asked for goes to stdout and gives 0, help
// after a mistake goes to stderr and gives 2.
int Help(FILE *out) {
    std::fprintf(out, "usage: velhost %-48s %s\n", "--script FILE [--screen] [--size WxH]", "plays a scenario script");
    for (const Subcommand &s : kSubcommands)
        std::fprintf(out, "       velhost %-48s %s\n", (std::string(s.name) + " " + s.arguments).c_str(), s.summary);
    std::fprintf(out,
                 "Every subcommand but print runs on the screen unless --headless (print runs headless\n"
                 "unless --screen); --script FILE plays its user.\n"
                 "Exit status: 0 done; 1 a check failed, or the work could not be done (a form not\n"
                 "stored, a print job failed); 2 bad usage, or a file or printer that cannot be had;\n"
                 "3 no display; 4 a library is missing.\n");
    return out == stdout ? 0 : 2;
}

// The libraries are found beside velhost as well as on VEL_PATH.
void AddOwnDirectoryToModulePath() {
    char self[PATH_MAX];
    // readlink writes no NUL, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // When the link cannot be read, VEL_PATH stays as it was.
    if (n <= 0) return;
    std::string dir(self, static_cast<size_t>(n));
    // "/opt/vel/velhost" leaves "/opt/vel".
    dir = dir.substr(0, dir.find_last_of('/'));
    const char *path = std::getenv("VEL_PATH");
    // The program's own directory goes behind the entries already set. An empty VEL_PATH counts as
    // unset, so the result never starts with a colon.
    std::string joined = path && *path ? std::string(path) + ":" + dir : dir;
    setenv("VEL_PATH", joined.c_str(), 1);
}

}  // namespace

// The first word decides the path: a help option, a subcommand, or options for a script run alone.
// The module path is extended before any of them, so that it is in place when a library is loaded.
int main(int argc, char **argv) {
    Args args(argv + 1, argv + argc);
    AddOwnDirectoryToModulePath();
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Help(stdout);
    // A first word with a leading dash is an option and skips the table.
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        for (const Subcommand &s : kSubcommands) {
            if (args[0] != s.name) continue;
            // Only a help option standing alone is answered here; among other words it is passed
            // on to the subcommand.
            if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {  // velhost kelp --help
                std::printf("usage: velhost %s %s\n       %s\n", s.name, s.arguments, s.summary);
                return 0;
            }
            return s.run(Args(args.begin() + 1, args.end()));
        }
        // Reached only when no row matched, because a match returns from inside the loop.
        std::fprintf(stderr, "velhost: no subcommand %s\n", args[0].c_str());
        return Help(stderr);
    }
    // No subcommand: the script alone, headless unless --screen.
    HostOptions o;
    std::string error;
    // Without a subcommand a script is required and stray words are refused, so a bare velhost
    // prints the usage and gives 2.
    if (!ParseHostOptions(args, &o, &error) || o.script.empty() || !o.words.empty()) {
        if (!error.empty()) std::fprintf(stderr, "velhost: %s\n", error.c_str());
        return Help(stderr);
    }
    // The null action means that the script alone drives the run and sets its status.
    return RunAsHost(o, o.screen, nullptr);
}
