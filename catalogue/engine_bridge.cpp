/*
 * Loads the table command engine by name, takes a channel from it and sends command text over that
 * channel. Attach has to succeed before a run call reaches the engine; until then both run calls
 * answer 48 and count nothing. The library handle, run procedure and channel are set together at
 * the end of Attach and cleared together in Detach, so a failed Attach leaves the bridge
 * unattached.
 */
#include "catalogue/engine_bridge.h"

#include "catalogue/catalogue_codes.h"
#include "catalogue/command_text.h"
#include "catalogue/errorbox/errorbox.h"

using namespace plat;

namespace catalogue {

namespace {
constexpr const char *kEngineLibrary = "VELDB3.SYS";
// A run of an engine that is not attached: the engine's "cannot start" answer.
constexpr int16_t kNotAttached = 48;
uint64_t gCommandsSent = 0;
}  // namespace

uint64_t EngineBridge::CommandsSent() { return gCommandsSent; }

bool EngineBridge::Attach(HWND window) {
    Detach();
    if (!KelpDirTakesCommands(window)) return false;
    HINSTANCE library = LoadModule(kEngineLibrary);
    // A handle below 32 is a load error, so there is nothing to free.
    if (library < 32) {
        errorbox::ShowCatalogueError(window, kCodeEngineLoad, errorbox::kFailureCode, 1, 0);
        return false;
    }
    auto run = reinterpret_cast<JaxRunProc>(GetModuleProc(library, JAX_EXPORT_RUN));
    auto getId = reinterpret_cast<JaxGetIdProc>(GetModuleProc(library, JAX_EXPORT_GETID));
    int16_t id = run && getId ? getId(static_cast<int16_t>(window)) : 0;
    if (id == 0) {
        FreeModule(library);
        errorbox::ShowCatalogueError(window, kCodeEngineChannel, errorbox::kFailureCode, 1, 0);
        return false;
    }
    library_ = library;
    run_ = run;
    channel_ = id;
    return true;
}

void EngineBridge::Detach() {
    if (library_ == 0) return;
    // The channel goes back while the library is still loaded, because the procedure that takes it
    // lives there.
    auto retId = reinterpret_cast<JaxRetIdProc>(GetModuleProc(library_, JAX_EXPORT_RETID));
    if (retId && channel_) retId(channel_);
    FreeModule(library_);
    library_ = 0;
    run_ = nullptr;
    channel_ = 0;
}

int16_t EngineBridge::Run(const std::string &command) {
    if (!run_) return kNotAttached;
    ++gCommandsSent;
    return run_(channel_, 0, 0, const_cast<char *>(command.c_str()));
}

int16_t EngineBridge::RunWithBlock(const std::string &command, JaxResultBlock *block) {
    if (!run_) return kNotAttached;
    block->status = 0;
    block->foundRecord = 0;
    // The block only borrows the text, so it must not be read through after the command string is
    // gone.
    block->commandText = command.c_str();
    ++gCommandsSent;
    return run_(channel_, 0, 1, block);
}

}  // namespace catalogue
