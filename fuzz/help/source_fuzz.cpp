// Compiles random text as help source with hlxc: the compiler refuses it with a message, or it
// writes a help file whose dump compiles back to the very same bytes and dumps to the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/hlxc/hlxc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!hlxc::CompileHelpSource(text, &bytes, &error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string dumped;
    if (!hlxc::DumpHelpFile(bytes, &dumped, &error)) __builtin_trap();
    std::vector<uint8_t> again;
    if (!hlxc::CompileHelpSource(dumped, &again, &error) || again != bytes) __builtin_trap();
    std::string redumped;
    if (!hlxc::DumpHelpFile(again, &redumped, &error) || redumped != dumped) __builtin_trap();
    return 0;
}
