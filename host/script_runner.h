// The scenario script runner: it takes the user's part while the libraries run.
//
// The runner reads the script line by line. Set-up verbs and checks run at once; a verb that acts
// as the user (press, key, select, ...) gives its input and lets the waiting message loop handle
// it before the next line is read. `call` runs an export; while it is inside a modal loop, that
// loop asks the runner for the user's next input, so the lines after the `call` answer the dialogs
// it opens, and when it returns the runner prints its result and goes on.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "script_words.h"

namespace velhost {

struct CallResult {
    bool present = false;
    std::string type;  // "w", "i", "l", "atom", "void"
    long long value = 0;
    std::string atomText;
};

class ScriptRunner {
public:
    explicit ScriptRunner(plat::HWND hostWindow) : host_(hostWindow) {}
    bool Load(const std::string &path, std::string *error);
    // Runs the script to its end (after `first`, which the script's lines play the user of, when
    // given); gives the exit status.
    int Run(const std::function<void()> &first = {});

    // Ends the run with a failure: the message goes to both outputs, the status is 1.
    [[noreturn]] void Fail(const std::string &message);
    plat::HWND Host() const { return host_; }
    // The folder of the script, with its closing slash ("" for the current one).
    std::string ScriptFolder() const { return path_.substr(0, path_.find_last_of('/') + 1); }

    // What the verbs share.
    plat::HWND ActiveWindow();
    plat::HWND Control(const std::string &idWord);
    uint16_t Id(const std::string &word);
    long long Number(const std::string &word);
    bool Flag(const std::string &word);  // yes/no, on/off, 1/0
    std::map<std::string, std::vector<uint8_t>> buffers;
    CallResult lastResult;
    int beepsChecked = 0;

    // Verb groups; each gives whether the verb was input from the user.
    bool Act(const std::vector<Word> &words);    // script_actions.cpp
    bool Check(const std::vector<Word> &words);  // script_checks.cpp
    bool CheckDrawn(const std::vector<Word> &words);  // script_drawn.cpp: pixel, drawn, like
    bool CheckBytes(const std::vector<Word> &words);  // script_bytes.cpp: bytes, filebytes, size
    bool Setup(const std::vector<Word> &words);  // script_runner.cpp
    bool Handle(const std::vector<Word> &words);  // script_handles.cpp

private:
    enum class Step { Done, Input, Ended };
    // Runs the next line; Input when it was the user's input.
    Step RunLine();
    bool Provide();
    std::string path_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    size_t current_ = 0;
    plat::HWND host_ = 0;
    std::vector<plat::HINSTANCE> modules_;
};

}  // namespace velhost
