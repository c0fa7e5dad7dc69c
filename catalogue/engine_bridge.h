// The bridge to the table command engine: VELDB3.SYS is loaded by name and a channel taken for
// one operation, then given back and the library freed. Nothing of the engine is linked.
#pragma once
#include <cstdint>
#include <string>

#include "jax/jaxapi.h"
#include "platform/platform.h"

namespace catalogue {

class EngineBridge {
public:
    EngineBridge() = default;
    EngineBridge(const EngineBridge &) = delete;
    EngineBridge &operator=(const EngineBridge &) = delete;
    ~EngineBridge() { Detach(); }

    // Loads "VELDB3.SYS" and takes a channel; reports 0x3070 (no library) or 0x3075 (no channel)
    // through the error box and gives false. A KELP directory that no command can name is
    // refused first (KelpDirTakesCommands): nothing is sent.
    bool Attach(plat::HWND window);
    // Gives the channel back and frees the library; nothing when not attached.
    void Detach();
    bool attached() const { return channel_ != 0; }

    // Mode 0: the command text itself. Gives the engine's code, 0 for success.
    int16_t Run(const std::string &command);
    // Mode 1: a result block naming the text; status and foundRecord are cleared first.
    int16_t RunWithBlock(const std::string &command, JaxResultBlock *block);
    // The commands every bridge of the process has sent, so that the engine calls of a dialog can
    // be counted (the search display's benchmark).
    static uint64_t CommandsSent();

private:
    plat::HINSTANCE library_ = 0;
    JaxRunProc run_ = nullptr;
    int16_t channel_ = 0;
};

}  // namespace catalogue
