// jax: runs JAX command lines through VELDB3.SYS, for people and scripts.
//
// The engine is loaded by name, as any host loads it; each line runs on one channel and its
// result code is printed with plain words, with the record LOCATE found and COUNT's count.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "jax/jaxapi.h"
#include "platform/platform.h"
#include "outputprint.h"
#include "progressbar.h"
#include "resultcodes.h"

namespace {

// jax's own failures count down from 255, the highest status a POSIX process can report; a failed
// command line reports the engine's result code instead.
constexpr int kExitNoEngine = 255;
constexpr int kExitUsage = 254;
constexpr int kExitTableUnreadable = 253;  // a --table file that cannot be read or is no table

const char kHelp[] =
    "usage: jax [options] 'COMMAND LINE' ...\n"
    "       jax [options] -f FILE\n"
    "\n"
    "Runs JAX command lines (LOCATE, COUNT, DELETE, UNDELETE, PACK, INDEX, REINDEX, SORT, ...)\n"
    "through the table engine VELDB3.SYS, one after another, and prints for each its result\n"
    "code with a short text; for LOCATE also the record found, for COUNT the count, for SUM,\n"
    "AVG and PCT the total, for FIELD READ the text read and for FIELD LIST the fields.\n"
    "\n"
    "  -f FILE      read the command lines from FILE, one a line (empty lines and lines\n"
    "               starting with # are skipped)\n"
    "  --yes, --no  answer INDEX's question (index only the first 100 characters of a longer\n"
    "               field?) when there is no terminal to ask; without either the answer is No\n"
    "  --progress   draw a progress bar on standard error while a command walks a table\n"
    "               (only when standard error is a terminal)\n"
    "  --table FILE print the header, the fields and every record (live and marked) of a\n"
    "               table file, after the command lines have run (may be given alone)\n"
    "  --help       this text\n"
    "\n"
    "Words are separated by blanks; a stretch in single quotes keeps its blanks:\n"
    "  jax \"COUNT KELP2 TITLE='Lease form' AND CATEGORY=Legal\"\n"
    "  jax \"LOCATE KELP2 TITLE=Lea... 1 999999 1\" \"INDEX KELP2 TITLE KELP2T\"\n"
    "\n"
    "Exit status: the result code of the last line that failed (every code is below 256),\n"
    "0 when every line succeeded; 253 when a --table file cannot be read or is not a table,\n"
    "254 for a bad command line of jax itself, 255 when the engine could not be loaded or\n"
    "gave no channel. The engine is found next to jax, in the directories of VEL_PATH, or in\n"
    "the current directory.\n";

enum class Answer { Ask, Yes, No };

struct Options {
    std::vector<std::string> lines;
    std::vector<std::string> tables;  // --table files, printed after the lines
    Answer answer = Answer::Ask;
    bool progress = false;
};

// Asks the INDEX question on the terminal, or answers it as the options say.
int16_t AnswerBox(const plat::ShownMessageBox &box, Answer answer) {
    // The options are looked at before the terminal, so --yes and --no suppress the question even
    // in an interactive run.
    if (answer == Answer::Yes) return plat::kIdYes;
    if (answer == Answer::No || !isatty(STDIN_FILENO)) return plat::kIdNo;
    std::fprintf(stderr, "%s: %s [y/n] ", box.caption.c_str(), box.text.c_str());
    std::string reply;
    // End of input counts as No, the same answer as without a terminal.
    if (!std::getline(std::cin, reply)) return plat::kIdNo;
    // Only the first character matters: "yes" and "Y" agree, while an empty reply or one that
    // starts with a blank means No.
    return (!reply.empty() && (reply[0] == 'y' || reply[0] == 'Y')) ? plat::kIdYes : plat::kIdNo;
}

bool ReadLines(const char *path, std::vector<std::string> *lines) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the line feed. In a file with CRLF ends the carriage return would
        // stay on the command, and an empty line would no longer look empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // The line is stored with its leading blanks; start serves only to tell empty lines and
        // comments apart.
        lines->push_back(line);
    }
    return !in.bad();  // a folder opens, then fails at its first read
}

// Parses the options; gives -1 to go on, else the exit status.
int ParseOptions(int argc, char **argv, Options *options) {
    // Arguments take effect from left to right: of --yes and --no the last one wins, and -f
    // inserts its lines between the commands given before and after it.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Ends the parse at once, so arguments after --help are not checked; an error in an
        // earlier argument has already returned.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--yes") {
            options->answer = Answer::Yes;
        } else if (arg == "--no") {
            options->answer = Answer::No;
        } else if (arg == "--progress") {
            options->progress = true;
        } else if (arg == "--table") {
            if (i + 1 >= argc) {
                std::fputs("jax: --table needs a file name\n", stderr);
                return kExitUsage;
            }
            options->tables.push_back(argv[++i]);
        } else if (arg == "-f") {
            if (i + 1 >= argc) {
                std::fputs("jax: -f needs a file name\n", stderr);
                return kExitUsage;
            }
            if (!ReadLines(argv[++i], &options->lines)) {
                std::fprintf(stderr, "jax: cannot read %s\n", argv[i]);
                return kExitUsage;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "jax: unknown option %s (see jax --help)\n", arg.c_str());
            return kExitUsage;
        } else {
            // Anything else is a command line, even a word with one leading dash such as -x; only
            // two dashes make an unknown option.
            options->lines.push_back(arg);
        }
    }
    // A --table file alone is enough to go on; with neither tables nor lines the help goes to
    // standard error as a usage error.
    if (options->lines.empty() && options->tables.empty()) {
        std::fputs(kHelp, stderr);
        return kExitUsage;
    }
    return -1;
}

// The command word of a line, upper-cased, as the engine reads it.
std::string CommandWord(const std::string &line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    // For "  count KELP2" start is 2 and the next blank is at 7, so five characters are taken and
    // the result is COUNT. Without a further blank, find gives npos and substr simply runs to the
    // end.
    std::string word = line.substr(start, line.find(' ', start) - start);
    for (char &c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return word;
}

// The entry points of the loaded module, usable only until the module is freed. getId, retId and
// run are required; setHooks and output may be null and are tested before use.
struct Engine {
    plat::HINSTANCE module = 0;
    JaxGetIdProc getId = nullptr;
    JaxRetIdProc retId = nullptr;
    JaxRunProc run = nullptr;
    JaxSetHooksProc setHooks = nullptr;
    JaxOutputProc output = nullptr;
};

bool LoadEngine(Engine *engine) {
    engine->module = plat::LoadModule("VELDB3.SYS");
    // A value below 32 is an error code and not a handle, as with LoadLibrary in 16-bit Windows.
    if (engine->module < 32) {
        std::fprintf(stderr, "jax: cannot load VELDB3.SYS (error %u)\n", engine->module);
        return false;
    }
    engine->getId = reinterpret_cast<JaxGetIdProc>(plat::GetModuleProc(engine->module, JAX_EXPORT_GETID));
    engine->retId = reinterpret_cast<JaxRetIdProc>(plat::GetModuleProc(engine->module, JAX_EXPORT_RETID));
    engine->run = reinterpret_cast<JaxRunProc>(plat::GetModuleProc(engine->module, JAX_EXPORT_RUN));
    engine->setHooks =
        reinterpret_cast<JaxSetHooksProc>(plat::GetModuleProc(engine->module, JAX_EXPORT_SETHOOKS));
    engine->output = reinterpret_cast<JaxOutputProc>(plat::GetModuleProc(engine->module, JAX_EXPORT_OUTPUT));
    // On this failure the module is freed here, so a caller that gets false has nothing to
    // release.
    if (!engine->getId || !engine->retId || !engine->run) {
        std::fputs("jax: VELDB3.SYS lacks the JAX exports\n", stderr);
        plat::FreeModule(engine->module);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    if (int status = ParseOptions(argc, argv, &options); status >= 0) return status;
    // With tables alone the engine is not loaded, so --table works without VELDB3.SYS. A table
    // that cannot be read changes the status, but the rest are still printed.
    if (options.lines.empty()) {
        int status = 0;
        for (const std::string &t : options.tables)
            if (!jaxtool::DumpTable(t.c_str(), stdout, stderr)) status = kExitTableUnreadable;
        return status;
    }

    Answer answer = options.answer;
    // Installed before the engine is loaded, so that its message boxes already reach AnswerBox.
    // The answer is captured by value, leaving the handler independent of this function's locals.
    plat::SetMessageBoxHandler([answer](const plat::ShownMessageBox &box) {
        return AnswerBox(box, answer);
    });
    Engine engine;
    if (!LoadEngine(&engine)) return kExitNoEngine;
    int16_t channel = engine.getId(0);
    // Channel 0 means that none was given, so only the module has to be released here and no
    // channel is handed back.
    if (channel == 0) {
        std::fputs("jax: the engine gave no channel\n", stderr);
        plat::FreeModule(engine.module);
        return kExitNoEngine;
    }
    // Both the option and a terminal are needed, which keeps progress drawing out of a redirected
    // error stream.
    jaxtool::ProgressBar bar(options.progress && isatty(STDERR_FILENO));
    // The engine keeps the address of bar, a local object, so the hooks must be withdrawn before
    // bar goes out of scope.
    if (engine.setHooks != nullptr && bar.enabled())
        engine.setHooks(&jaxtool::ProgressBar::Status, &jaxtool::ProgressBar::Progress, &bar);

    int exitStatus = 0;
    for (const std::string &line : options.lines) {
        // A fresh block for each line keeps the record or count of one command from showing up in
        // the next. commandText borrows the string's memory, which stays unchanged during the
        // call.
        JaxResultBlock block{};
        block.commandText = line.c_str();
        block.foundRecord = 0;
        block.matchCount = 0;
        int16_t code = engine.run(channel, 0, 1, &block);
        bar.Finish();
        std::string command = CommandWord(line);
        std::printf("%s\n  => %d: %s", line.c_str(), code, jaxtool::ResultText(code));
        // Code 0 alone does not mean a hit: LOCATE can succeed with foundRecord 0, which is
        // reported as no record.
        if (code == 0 && command == "LOCATE") {
            if (block.foundRecord == 0) std::printf("; no record found");
            else std::printf("; record %d", static_cast<int>(block.foundRecord));
        }
        if (code == 0 && command == "COUNT")
            std::printf("; count %d", static_cast<int>(block.matchCount));
        std::string block2;
        // Fetched straight after the run and only on success, so that the output belongs to this
        // line. The tail continues the result line, while the block is held back until the line
        // break is printed.
        if (code == 0 && engine.output != nullptr) {
            JaxCommandOutput output;
            engine.output(&output);
            std::printf("%s", jaxtool::OutputTail(command, output).c_str());
            block2 = jaxtool::OutputBlock(output);
        }
        std::printf("\n%s", block2.c_str());
        // Standard output is fully buffered when it goes to a pipe or a file; flushing shows each
        // result as soon as its command is done.
        std::fflush(stdout);
        // A failure does not stop the lines after it, and the last one decides the status: codes
        // 0, 5, 0 exit with 5. The mask keeps the value in the eight bits of an exit status.
        if (code != 0) exitStatus = code & 0xFF;
    }
    // The order matters: the hooks go first, then the channel is returned while retId's code is
    // still loaded, and the module is freed last.
    if (engine.setHooks != nullptr) engine.setHooks(nullptr, nullptr, nullptr);
    engine.retId(channel);
    plat::FreeModule(engine.module);
    // Printed after the engine is released, so the dump shows what the commands left on disk. An
    // unreadable table replaces the status of a failed line.
    for (const std::string &t : options.tables)
        if (!jaxtool::DumpTable(t.c_str(), stdout, stderr)) exitStatus = kExitTableUnreadable;
    return exitStatus;
}
