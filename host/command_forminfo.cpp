// velhost forminfo FILE.VOR [--script FILE] [--headless]: asks the user for a form's information
// as a host does (VELKELPSYS kind 2, which runs KELPSERV with a buffer of 1822 bytes), prints the
// block item by item after OK and stores it into the form file. A script finds the block as the
// buffer `block` (expect bytes block ...).
#include <cstdio>
#include <filesystem>

#include "catalogue_entry.h"
#include "form_block.h"
#include "host_session.h"
#include "script_words.h"
#include "subcommands.h"

using namespace plat;

namespace velhost {
namespace {

void PrintBlock(const FormInfoBlock &block, size_t bytes) {
    std::printf("block %zu bytes: version %u, %u text items, tags 0x%04X to 0x%04X\n", bytes, block.version,
                block.count, block.smallest, block.largest);
    for (const FormInfoItem &item : block.texts) {
        const char *field = FormInfoField(item.tag);
        std::printf("  0x%04X %-10s %s\n", item.tag, *field ? field : "?", Quote(item.Text()).c_str());
    }
}

// The bytes the dialog wrote: its head, then each item's 4 + L bytes.
size_t BlockSize(const FormInfoBlock &block) {
    size_t n = 16;
    for (const FormInfoItem &item : block.texts) n += 4 + item.data.size();
    return n;
}

}  // namespace

int FormInfoCommand(const Args &args) {
    static const char kUsage[] = "forminfo FILE.VOR [--script FILE] [--headless]";
    HostOptions o;
    std::string error;
    if (!ParseHostOptions(args, &o, &error) || o.words.size() != 1) return UsageError(error, kUsage);
    // Taken before a script may change the current directory.
    std::string formFile = std::filesystem::absolute(o.words[0]).string();
    return RunAsHost(o, !o.headless, [formFile](HWND host, ScriptRunner *runner) {
        CatalogueLibrary catalogue;
        if (!catalogue.Loaded()) return kNoLibrary;
        std::vector<uint8_t> own(kFormInfoBuffer, 0);
        // With a script, the buffer is the script's, so that its checks see the block.
        std::vector<uint8_t> &buffer = runner ? runner->buffers["block"] : own;
        buffer.assign(kFormInfoBuffer, 0);
        int32_t result = catalogue.Enter(host, 2, reinterpret_cast<intptr_t>(buffer.data()));
        std::printf("forminfo -> %d\n", static_cast<int>(result));
        if (runner) runner->lastResult = CallResult{true, "l", result, {}};
        if (result != 1) {
            std::printf("no information was given\n");
            return 0;
        }
        std::string problem;
        auto block = ParseFormInfoBlock(buffer, &problem);
        if (!block) {
            std::fprintf(stderr, "velhost: %s\n", problem.c_str());
            return 1;
        }
        PrintBlock(*block, BlockSize(*block));
        if (!StoreFormInfo(formFile, *block, &problem)) {
            std::fprintf(stderr, "velhost: %s\n", problem.c_str());
            return 1;
        }
        std::printf("stored in %s\n", formFile.c_str());
        return 0;
    });
}

}  // namespace velhost
