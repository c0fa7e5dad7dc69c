// The verbs that work on the open file a call handed back, as a host does with the file the
// object library returns: `handle read NAME SIZE`, `handle write "TEXT"`, `handle close`, and the
// check `handle mode N`. The file is the low word of the last call's result, the mode its high
// word.
#include <cstdio>

#include "script_runner.h"

using namespace plat;

namespace velhost {

bool ScriptRunner::Handle(const std::vector<Word> &w) {
    auto need = [&](size_t n, const char *usage) {
        if (w.size() < n) Fail(std::string("usage: handle ") + usage);
    };
    need(2, "read NAME SIZE | write \"TEXT\" | close | mode N");
    if (!lastResult.present || lastResult.type == "void") Fail("no call has handed back a file");
    const HFILE file = static_cast<HFILE>(static_cast<uint64_t>(lastResult.value) & 0xFFFF);
    const std::string shown = "handle " + std::to_string(file);
    const std::string &what = w[1].text;
    if (what == "read") {
        need(4, "read NAME SIZE");
        long long size = Number(w[3].text);
        if (size < 0 || size > (1 << 20)) Fail("a read takes 0 to 1048576 bytes");
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        int32_t n = ReadFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (n < 0) Fail(shown + " cannot be read (DOS error " + std::to_string(DosLastError()) + ")");
        bytes.resize(static_cast<size_t>(n));
        std::printf("%s read %d bytes into %s\n", shown.c_str(), n, w[2].text.c_str());
        buffers[w[2].text] = std::move(bytes);
    } else if (what == "write") {
        need(3, "write \"TEXT\"");
        const std::string &text = w[2].text;
        int32_t n = WriteFile(file, text.data(), static_cast<uint32_t>(text.size()));
        if (n != static_cast<int32_t>(text.size()))
            Fail(shown + " took " + std::to_string(n) + " of " + std::to_string(text.size()) + " bytes");
        std::printf("%s wrote %d bytes\n", shown.c_str(), n);
    } else if (what == "mode") {
        need(3, "mode N");
        const long long mode = (static_cast<uint64_t>(lastResult.value) >> 16) & 0xFFFF;
        if (lastResult.value == 0) Fail("the last call handed back no file (its result is 0)");
        if (mode != Number(w[2].text))
            Fail("the last call's mode is " + std::to_string(mode) + ", expected " + w[2].text);
    } else if (what == "close") {
        if (!CloseFile(file)) Fail(shown + " is not open");
        std::printf("%s closed\n", shown.c_str());
    } else {
        Fail("not a handle verb: " + what + " (read, write, close or mode)");
    }
    return false;
}

}  // namespace velhost
