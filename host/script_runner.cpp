/*
 * Works through a script's lines, sending each to a verb group by its first word. Run and Provide
 * share the next_ cursor: Run reads from the top level, Provide when something running inside a
 * line asks for user input, so a line is consumed once whichever loop takes it. The handler's bool
 * becomes a Step, which tells those loops whether input was given. Load must fill lines_
 * beforehand, or Run ends at once. Errors in a script do not travel back up, since Fail ends the
 * process.
 */
#include "script_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "export_call.h"
#include "shipped_help.h"
#include "demo_dialog.h"

using namespace plat;

namespace velhost {

// Blank and comment lines are kept too, so an index in lines_ plus one is the line number in the
// file.
bool ScriptRunner::Load(const std::string &path, std::string *error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    path_ = path;
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
    if (in.bad()) {  // a folder opens, then fails at its first read
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

void ScriptRunner::Fail(const std::string &message) {
    std::string text = "FAILED " + path_ + " line " + std::to_string(current_ + 1) + ": " + message;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // Windows and modules may be in the middle of anything: leave at once, leaving WIN.INI as
    // the run found it.
    ShippedHelpDirectory::TakeBackNow();
    // _exit runs no destructors or atexit handlers and does not flush stdio, hence the explicit
    // flushes above.
    _exit(1);
}

HWND ScriptRunner::ActiveWindow() {
    HWND active = GetActiveWindow();
    if (!active) Fail("no window is active");
    return active;
}

// Both the signed and unsigned spelling of a 16-bit id are taken: -1 and 65535 give the same id.
uint16_t ScriptRunner::Id(const std::string &word) {
    auto n = ParseNumber(word);
    if (!n || *n < -32768 || *n > 65535) Fail("not a control id: " + word);
    return static_cast<uint16_t>(*n);
}

HWND ScriptRunner::Control(const std::string &idWord) {
    HWND active = ActiveWindow();
    uint16_t id = Id(idWord);
    HWND control = GetDlgItem(active, id);
    if (!control) Fail("the active window " + Quote(WindowText(active)) + " has no control " + idWord);
    return control;
}

long long ScriptRunner::Number(const std::string &word) {
    if (word == "$host") return host_;
    if (word == "$result") return lastResult.value;
    auto n = ParseNumber(word);
    if (!n) Fail("not a number: " + word);
    return *n;
}

bool ScriptRunner::Flag(const std::string &word) {
    if (word == "yes" || word == "on" || word == "1" || word == "true") return true;
    if (word == "no" || word == "off" || word == "0" || word == "false") return false;
    Fail("not yes or no: " + word);
}

bool ScriptRunner::Setup(const std::vector<Word> &w) {
    const std::string &verb = w[0].text;
    // The count includes the verb itself, so `ini` with three arguments needs 4.
    auto need = [&](size_t n, const char *usage) {
        if (w.size() < n) Fail(std::string("usage: ") + usage);
    };
    if (verb == "ini") {
        need(4, "ini SECTION KEY VALUE");
        if (!WriteProfileString(w[1].text.c_str(), w[2].text.c_str(), w[3].text.c_str()))
            Fail("cannot write WIN.INI " + WinIniPath());
    } else if (verb == "cd") {
        need(2, "cd DIRECTORY");
        if (chdir(w[1].text.c_str()) != 0) Fail("cannot change to " + w[1].text);
    } else if (verb == "mkdir") {
        need(2, "mkdir DIRECTORY");
        if (mkdir(w[1].text.c_str(), 0777) != 0 && errno != EEXIST) Fail("cannot make " + w[1].text);
    } else if (verb == "file") {
        need(3, "file NAME \"TEXT\" | file NAME <<END");
        std::string content;
        // Only an unquoted << starts a text block; "<<END" in quotes is written as it stands.
        if (!w[2].quoted && w[2].text.rfind("<<", 0) == 0) {
            std::string end = w[2].text.substr(2);
            bool closed = false;
            while (next_ < lines_.size()) {
                // Advancing next_ keeps RunLine from later running the text as verbs.
                std::string line = lines_[next_++];
                if (line == end) {
                    closed = true;
                    break;
                }
                content += line + "\r\n";  // DOS text files
            }
            if (!closed) Fail("no line " + end + " ends the file text");
        } else {
            // The words are joined with nothing between them: "one" "two" gives onetwo.
            for (size_t i = 2; i < w.size(); ++i) content += w[i].text;
        }
        std::ofstream out(w[1].text, std::ios::binary);
        out << content;
        if (!out) Fail("cannot write " + w[1].text);
    } else if (verb == "echo") {
        std::string line;
        for (size_t i = 1; i < w.size(); ++i) line += (i > 1 ? " " : "") + w[i].text;
        std::printf("%s\n", line.c_str());
    } else if (verb == "call") {
        need(3, "call LIBRARY EXPORT [ARGUMENT...] [-> TYPE]");
        std::string error;
        CallResult result;
        std::string shown;
        // While the export waits for input, Provide may run later lines that set lastResult
        // themselves. Storing the local result afterwards makes $result this call's value.
        if (!CallExport(*this, w, &modules_, &result, &shown, &error)) Fail(error);
        lastResult = result;
        std::printf("%s\n", shown.c_str());
        std::fflush(stdout);
    } else if (verb == "demo") {
        int16_t result = RunDemoDialog(host_);
        lastResult = CallResult{true, "i", result, {}};
        std::printf("demo -> %d\n", result);
    } else {
        Fail("unknown verb: " + verb);
    }
    return false;
}

ScriptRunner::Step ScriptRunner::RunLine() {
    if (next_ >= lines_.size()) return Step::Ended;
    // Both move before the line runs: a failure then names this line, and a nested RunLine starts
    // at the following one.
    current_ = next_++;
    std::string error;
    auto words = SplitWords(lines_[current_], &error);
    if (!words) Fail(error);
    if (words->empty()) return Step::Done;
    std::string verb = (*words)[0].text;
    bool input;
    // A new set-up verb must be added to this list as well as to Setup, or it goes to Act.
    if (verb == "expect" || verb == "dump" || verb == "shot") input = Check(*words);
    else if (verb == "handle") input = Handle(*words);
    else if (verb == "ini" || verb == "cd" || verb == "mkdir" || verb == "file" || verb == "echo" || verb == "call" ||
             verb == "demo")
        input = Setup(*words);
    else input = Act(*words);
    std::fflush(stdout);
    return input ? Step::Input : Step::Done;
}

// Lines that give no input are run through until one does; false means the script ended with no
// input awaited.
bool ScriptRunner::Provide() {
    for (;;) {
        Step step = RunLine();
        if (step == Step::Input) return true;
        if (step == Step::Ended) {
            if (!InputIsAwaited()) return false;
            HWND active = GetActiveWindow();
            Fail("the script ended while " + Quote(active ? WindowText(active) : std::string("a window")) +
                 " waits for input");
        }
    }
}

int ScriptRunner::Run(const std::function<void()> &first) {
    // Installed before first runs, because first may already wait for input. It holds this, so the
    // runner must outlive it.
    SetInputProvider([this] { return Provide(); });
    if (first) first();
    for (;;) {
        Step step = RunLine();
        if (step == Step::Ended) break;
        // No outer loop is waiting here, so the input is pumped now; under Provide the waiting
        // loop takes it.
        if (step == Step::Input) PumpPendingMessages();
    }
    SetInputProvider(nullptr);
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) FreeModule(*it);
    return 0;
}

}  // namespace velhost
