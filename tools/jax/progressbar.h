// A progress bar on standard error, fed by the engine's progress and status hooks.
#pragma once
#include <cstdint>

namespace jaxtool {

class ProgressBar {
public:
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }

    // The engine's hooks; context is the bar.
    static void Status(void *context, const char *text);
    static void Progress(void *context, int32_t done, int32_t total);
    // Ends the bar's line after a command.
    void Finish();

private:
    bool enabled_;
    bool drawn_ = false;
    int lastPercent_ = -1;
};

}  // namespace jaxtool
