// The exports of VELDB3.SYS that belong to the command engine. This file is compiled into the
// module itself (symbols of the linked archives stay hidden) and into the engine's tests.
#include <cstring>

#include "jax/channel_pool.h"
#include "jax/command_output.h"
#include "jax/jaxapi.h"
#include "jax/jax_entry.h"
#include "jax/reports.h"
#include "platform/api.h"

// No export lets an exception out to its C caller: the command entry and the record interface
// catch their own; the channel pool answers as when start-up failed.
VEL_EXPORT int16_t VELDB3JAXGETID(int16_t) {
    try {
        return jax::TakeChannel();
    } catch (...) {
        if (jax::ChannelsInUse() == 0) jax::ReleaseEngine();
        return 0;
    }
}

VEL_EXPORT void VELDB3JAXRETID(int16_t channel) {
    try {
        jax::GiveBackChannel(channel);
    } catch (...) {
        if (jax::ChannelsInUse() == 0) jax::ReleaseEngine();
    }
}

VEL_EXPORT int16_t VELDB3JAX(int16_t channel, int16_t reserved, int16_t useBlock, void *text) {
    // A null block is taken as a line of its own, which is empty.
    if (useBlock != 0 && text == nullptr) useBlock = 0;
    return jax::RunJax(channel, reserved, useBlock, text);
}

VEL_EXPORT char *DB3GETJAXVERSION(char *buffer) {
    if (buffer != nullptr) std::memcpy(buffer, "1.41", 5);
    return buffer;
}

VEL_EXPORT void VELDB3JAXSETHOOKS(JaxStatusHook status, JaxProgressHook progress, void *context) {
    jax::SetReportHooks(status, progress, context);
}

VEL_EXPORT int16_t VELDB3JAXOUTPUT(JaxCommandOutput *out) {
    const JaxCommandOutput &o = jax::CommandOutput();
    if (out != nullptr) *out = o;
    return o.kind;
}
